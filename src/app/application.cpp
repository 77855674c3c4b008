#include "app/application.h"

#include "app/instancelock.h"
#include "app/tformdl.h"
#include "app/tformmain.h"
#include "data/database.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/tglobal.h"
#include "platform/filechooser.h"
#include "platform/keyboard.h"
#include "platform/programfont.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdio>

namespace
{

// A start that cannot go on: the reason on standard error, and in a box where a user can see
// one (a copy run without a screen would wait on the box for ever).
void refuseStart(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    WidgetPrompter prompter;
    prompter.message(text);
}

} // namespace

bool installQtTranslations(QCoreApplication &app)
{
    // Once per application: a second translator would only shadow the first.
    if (app.findChild<QTranslator *>(QStringLiteral("qtTranslations")))
        return true;
    auto *translator = new QTranslator(&app);
    translator->setObjectName(QStringLiteral("qtTranslations"));
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    // Qt translates no file type, size or date: the choosers get them from the program.
    showFileDetailsInChineseEverywhere(app);
    return true;
}

int runApplication(int argc, char **argv)
{
    QApplication app(argc, argv);
    installQtTranslations(app);
    applyProgramLook(app);
    installKeyboardRules();

    Session session;
    session.programDir =
        QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

    // Taken before the settings are read and the login opens the database, and held until the
    // backup copy at the close is made; a refused copy touches neither the database nor the ini.
    InstanceLock lock(session.databasePath());
    if (lock.heldElsewhere()) {
        refuseStart(QStringLiteral("程序已经在运行，不能同时打开同一个数据文件！"));
        return 1;
    }

    int rc = 0;
    {
        // Created before any window; its destructor writes the ini file at every end of the
        // program, also when the login is left without success.
        std::unique_ptr<TGlobal> settings;
        try {
            settings = std::make_unique<TGlobal>(
                TGlobal::iniFileNameFor(QCoreApplication::applicationFilePath()));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        WidgetPrompter prompter;
        Database db;
        TDemoDM dm(db);
        session.settings = settings.get();
        session.prompter = &prompter;
        session.db = &db;
        session.dm = &dm;

        TFormdl login(session);
        TFormmain main(session, login);
        prompter.setParentWidget(&main);
        if (main.FormShow()) {
            main.move(main.screen()->availableGeometry().center() - main.rect().center());
            main.show();
            rc = app.exec();
        } else {
            rc = 1;
        }
        dm.closeAll();
        db.close();
    }
    return rc;
}
