#include "app/application.h"

#include "app/instancelock.h"
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "data/database.h"
#include "data/datamodule.h"
#include "data/errors.h"
#include "data/schemaupgrade.h"
#include "data/session.h"
#include "data/settings.h"
#include "domain/admin/backup.h"
#include "platform/filechooser.h"
#include "platform/keyboard.h"
#include "platform/programfont.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <unistd.h>

namespace
{

// "--help" and "--version" are answered before any other start-up work and touch no file: the
// exit code then, nothing for an ordinary start.
std::optional<int> answerCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("orvane %s\n", ORVANE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "用法：%s [--help | --version]；不带参数时启动进销存程序，使用程序所在文件夹"
                "中的数据文件 qmrDemo.mdb 和与程序同名的设置文件（.ini）\n",
                QFileInfo(QFile::decodeName(argv[0])).fileName().toUtf8().constData());
            return 0;
        }
    }
    return std::nullopt;
}

// A box where a user can see one (a copy run without a screen would wait on the box for ever).
void showOnScreen(const QString &text)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    WidgetPrompter prompter;
    prompter.message(text);
}

// What start-up has to say: on standard error, and in a box.
void tellAtStart(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    showOnScreen(text);
}

// What keeps the program from writing in its folder: the folder itself (the database's journal,
// the settings file's replacement, a restore's files are made there) and the files of it that
// exist. Empty when nothing does. Only looks; nothing is created.
QStringList unwritableInFolder(const QString &folder, const QStringList &files)
{
    QStringList found;
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        found << QStringLiteral("文件夹本身：%1").arg(fileErrorReason(errno));
    for (const QString &file : files) {
        const QByteArray name = QFile::encodeName(folder + file);
        if (::access(name.constData(), F_OK) == 0 && ::access(name.constData(), R_OK | W_OK) != 0)
            found << QStringLiteral("%1：%2").arg(file, fileErrorReason(errno));
    }
    return found;
}

// The folders where a killed backup may have left its unfinished copy.
QStringList backupFolders(const Session &session)
{
    QString automatic = session.settings->autoBackupFolder.trimmed();
    if (automatic.isEmpty())
        automatic = session.programDir + QStringLiteral("data");
    return {session.programDir + QLatin1String(DefaultBackupFolderName), automatic};
}

// Resolves what a killed restore or backup left behind; false when the start cannot go on.
bool resolveLeftovers(Session &session)
{
    QString why;
    switch (resolveInterruptedCopies(session, backupFolders(session), &why)) {
    case LeftoverResult::Nothing:
    case LeftoverResult::Removed:
        return true;
    case LeftoverResult::LiveFilePutBack:
        tellAtStart(QStringLiteral("上次的数据恢复没有完成（程序在恢复途中被中断），数据文件仍是"
                                   "恢复以前的数据。如仍要恢复，请登录后重新进行数据恢复。"));
        return true;
    case LeftoverResult::PutBackFailed:
        break;
    }
    const QString kept = session.databasePath() + QStringLiteral(".before-restore");
    tellAtStart(
        QStringLiteral("上次的数据恢复没有完成，恢复以前的数据文件 %1 不能放回原处（%2）。"
                       "程序现在退出。请把它改名为 %3 后再启动程序。")
            .arg(QDir::toNativeSeparators(kept), why, QLatin1String(Session::DatabaseFileName)));
    return false;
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

std::unique_ptr<MainWindow> logInToMainWindow(Session &session, LoginDialog &login)
{
    std::unique_ptr<MainWindow> main;
    auto build = [&] {
        if (!main)
            main = std::make_unique<MainWindow>(session, login);
    };
    login.runAfterFirstPaint(build);
    const auto forget = qScopeGuard([&login] { login.runAfterFirstPaint({}); });
    const bool shown = login.onShow();
    if (shown)
        session.prompter->execDialog(login);
    if (!shown || !session.LoginSucceeded)
        return nullptr;
    build(); // when "确定" came before the dialog's first paint had passed
    session.prompter->setParentWidget(main.get());
    if (!main->openAfterLogin()) {
        session.prompter->setParentWidget(nullptr); // the window goes now
        return nullptr;
    }
    return main;
}

int runApplication(int argc, char **argv)
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    // The file's structure is compared with the shipped one before the login lists the
    // operators; the shipped side is laid out meanwhile, on a core of its own, touching no file.
    // Started only now: the first thread to use Qt would be taken for the program's main thread.
    const std::jthread schemaComparison(prepareSchemaComparison);
    installQtTranslations(app);
    applyProgramLook(app);
    installKeyboardRules();

    Session session;
    session.programDir =
        QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    const QString iniFile = Settings::iniFileNameFor(QCoreApplication::applicationFilePath());

    // A folder the program cannot write in is said before anything is written there: otherwise
    // every login would fail on the settings file.
    const QStringList unwritable =
        unwritableInFolder(session.programDir, {QLatin1String(Session::DatabaseFileName),
                                                QFileInfo(iniFile).fileName()});
    if (!unwritable.isEmpty()) {
        tellAtStart(
            QStringLiteral("程序文件夹 %1 不能写入（%2）。\n程序要在这个文件夹中写入数据文件 %3 "
                           "和设置文件 %4，现在退出，没有做任何改动。请让系统管理员给您这个文件夹"
                           "和其中这两个文件的读写权限，或者把整个程序文件夹复制到您可以写入的地方"
                           "后再启动。")
                .arg(QDir::toNativeSeparators(session.programDir),
                     unwritable.join(QStringLiteral("；")),
                     QLatin1String(Session::DatabaseFileName), QFileInfo(iniFile).fileName()));
        return 1;
    }

    // Taken before the settings are read and the login opens the database, and held until the
    // backup copy at the close is made; a refused copy touches neither the database nor the ini.
    InstanceLock lock(session.databasePath());
    if (lock.heldElsewhere()) {
        tellAtStart(QStringLiteral("程序已经在运行，不能同时打开同一个数据文件！"));
        return 1;
    }
    if (lock.failure() != 0) {
        std::fprintf(stderr, "cannot lock %s: %s\n", qPrintable(session.databasePath()),
                     std::strerror(lock.failure()));
        tellAtStart(QStringLiteral("不能锁定数据文件 %1（%2），无法确保只有一个程序在使用它。程序"
                                   "现在退出，没有做任何改动。请检查数据文件的读取权限；数据文件"
                                   "在网络磁盘上时，请把程序文件夹复制到本机磁盘上再启动。")
                        .arg(QDir::toNativeSeparators(session.databasePath()),
                             fileErrorReason(lock.failure())));
        return 1;
    }
    session.passInstanceLock = [&lock](const QString &path, const std::function<bool()> &swap) {
        return lock.moveTo(path, swap);
    };

    int rc = 0;
    {
        // Created before any window; its destructor writes the ini file at every end of the
        // program, also when the login is left without success.
        std::unique_ptr<Settings> settings;
        try {
            settings = std::make_unique<Settings>(iniFile);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        // The save at the end runs after every window has closed.
        settings->whenFinalSaveFails = showOnScreen;
        session.settings = settings.get();
        // Before the database is opened: a killed restore may have left the wrong file in place.
        if (lock.held() && !resolveLeftovers(session))
            return 1;
        WidgetPrompter prompter;
        Database db;
        DataModule dm(db);
        session.prompter = &prompter;
        session.db = &db;
        session.dm = &dm;

        LoginDialog login(session);
        const std::unique_ptr<MainWindow> main = logInToMainWindow(session, login);
        if (main) {
            main->move(main->screen()->availableGeometry().center() - main->rect().center());
            main->show();
            rc = app.exec();
        } else {
            rc = 1;
        }
        dm.closeAll();
        db.close();
    }
    return rc;
}
