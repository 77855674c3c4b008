#include "app/application.h"

#include "app/session.h"
#include "app/tformdl.h"
#include "app/tformmain.h"
#include "data/database.h"
#include "data/tdemodm.h"
#include "platform/keyboard.h"
#include "platform/programfont.h"
#include "platform/prompter.h"
#include "settings/tglobal.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <cstdio>

int runApplication(int argc, char **argv)
{
    QApplication app(argc, argv);
    applyProgramLook(app);
    installKeyboardRules();

    Session session;
    session.programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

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
