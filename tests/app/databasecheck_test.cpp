#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "data/filecheck.h"
#include "data/schemaupgrade.h"
#include "domain/admin/backup.h"
#include "fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <sqlite3.h>

namespace
{

// The program started on a database file that the test prepares in place of the fresh one.
class DatabaseCheckTest : public ProgramTest
{
protected:
    DatabaseCheckTest()
    {
        p.dm->closeAll();
        p.db.close();
        QFile::remove(file);
    }
    // The login dialog's show step: it opens the database; false ends the program.
    bool start()
    {
        LoginDialog login(p.session);
        return login.onShow();
    }

    const QString file = p.session.databasePath();
};

// A file of the earlier schema, with a batch whose stock row the old goods save doubled
// (rows 1 and 3) and a second batch doubled the same way (rows 2 and 4).
void makeFileWithDoubledStockRows(const QString &file)
{
    makeDatabaseFromFixture(file, "schema-version0.sql");
    sqlOnFile(
        file,
        "insert into x_jxcb(spmc,xhgg,ph,sl,je) values('阿莫西林','0.25g','B1',7,56),"
        "('布洛芬','0.3g','',-2,-10),('阿莫西林','0.25g','B1',3,24),('布洛芬','0.3G','',-2,-10);"
        "insert into x_spmcb(spmc,xhgg,ph,jhdj) values('阿莫西林','0.25g','B1',8),"
        "('布洛芬','0.3g','',5);"
        "insert into x_jxcb(spmc,xhgg,ph,sl,je) values('头孢','1g','C1',1,1)");
}

// A fresh file with saved lines over several pages of x_djmxb and of its indexes.
void makeFileWithManyLines(const QString &file)
{
    makeTestDatabase(file);
    sqlOnFile(file, "insert into x_djmxb(djh,khmc,spmc,xhgg,ph,drq) select 'XS' || (100000 + i), "
                    "'客户' || (i % 37), '商品' || (i % 101), hex(randomblob(40)), 'P' || i, "
                    "'2024-01-01' from (with recursive n(i) as (select 1 union all select i+1 "
                    "from n where i<3000) select i from n)");
}

// The page a b-tree starts at (its root, an interior page once it has grown past one page).
int rootPageOf(const QString &file, const char *name)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "select rootpage from sqlite_master where name=?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    const int page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return page;
}

// Flips the bits of the page header and first cell pointers of a page, as a bad sector would.
void flipPageStart(const QString &file, int page)
{
    QByteArray bytes = fileBytes(file);
    const qsizetype at = qsizetype(page - 1) * 4096;
    for (qsizetype i = at; i < at + 16; ++i)
        bytes[i] = char(~bytes[i]);
    writeFileBytes(file, bytes);
}

} // namespace

TEST_F(DatabaseCheckTest, ADamagedPageOrHeaderIsFoundAtTheLoginAndNothingIsWritten)
{
    p.settings->autoBackupFolder = "/media/usb/auto";
    struct Case {
        const char *name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"a data page of the saved lines",
         [&] { flipPageStart(file, rootPageOf(file, "x_djmxb")); }},
        {"an index page", [&] { flipPageStart(file, rootPageOf(file, "x_djmxb_batch")); }},
        {"the header destroyed",
         [&] {
             QByteArray bytes = fileBytes(file);
             bytes.replace(0, 100, QByteArray(100, '\0'));
             writeFileBytes(file, bytes);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        p.prompter.clear();
        makeFileWithManyLines(file);
        c.damage();
        const QByteArray before = fileBytes(file);
        LoginDialog login(p.session);
        MainWindow main(p.session, login);
        p.answerLoginAs005();
        EXPECT_FALSE(main.onShow());
        EXPECT_FALSE(p.session.LoginSucceeded);
        ASSERT_EQ(p.prompter.messages().size(), 1);
        const QString text = p.prompter.messages()[0];
        EXPECT_TRUE(text.startsWith("数据文件 " + file + " 不能使用：文件已损坏（"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("自动备份目录 /media/usb/auto ")) << text.toStdString();
        p.prompter.dialogs.clear();
        p.db.close();
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_FALSE(QFile::exists(file + "-journal"));
    }
}

TEST_F(DatabaseCheckTest, TheDaysWholeCheckRunsAfterTheLoginAndItsFindingsStopTheDaysCopy)
{
    // A line whose goods name no longer matches its index entry: every page is sound, so the
    // check before the login passes; only the whole check sees it.
    makeTestDatabase(file);
    sqlOnFile(file, "insert into x_djmxb(djh,spmc,xhgg,ph) values('XS1','QQZZMARK','1g','B')");
    {
        QByteArray bytes = fileBytes(file);
        const qsizetype page = rootPageOf(file, "x_djmxb");
        const qsizetype at = bytes.indexOf("QQZZMARK", (page - 1) * 4096);
        ASSERT_TRUE(at >= 0 && at < page * 4096);
        bytes[at] = 'X';
        writeFileBytes(file, bytes);
    }
    const QString folder = p.dir() + "data";
    MainWindow::setDailyCheckDelay(0);
    struct Case {
        const char *name;
        bool copyOfToday;
        bool restoredBeforeExit = false;
    };
    const QString sound = p.dir() + "sound.mdb";
    makeTestDatabase(sound);
    for (const Case c :
         {Case{"the day's first start", false}, Case{"a later start", true},
          Case{"the file restored from a sound copy after the check", false, true}}) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (c.copyOfToday)
            writeFileBytes(folder + "/2025010508qmrdemo.mdb", "this morning's copy");
        p.prompter.clear();
        LoginDialog login(p.session);
        MainWindow main(p.session, login);
        p.answerLoginAs005();
        ASSERT_TRUE(main.onShow());
        EXPECT_TRUE(p.prompter.messages().isEmpty());
        // A save while the check may be reading: it does not wait for the check.
        p.sql("insert into x_zyb(zymc) values('货款')");
        if (c.copyOfToday) {
            QCoreApplication::processEvents();
            EXPECT_FALSE(main.dailyCheck().started());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(main.dailyCheck().finished(), 30000);
        }
        if (c.restoredBeforeExit) {
            ASSERT_EQ(restoreDatabase(p.session, sound), RestoreResult::Restored);
            main.onClose();
            // What the check found was in the file replaced: the restored one's copy is made
            // after its own check.
            EXPECT_TRUE(p.prompter.messages().isEmpty()) << p.prompter.messages()[0].toStdString();
            EXPECT_TRUE(QFile::exists(folder + "/2025010510qmrdemo.mdb"));
            continue;
        }
        main.onClose();
        if (c.copyOfToday) {
            // Not the day's first copy: made without a check, as every later copy of the day.
            EXPECT_TRUE(p.prompter.messages().isEmpty());
            EXPECT_TRUE(QFile::exists(folder + "/2025010510qmrdemo.mdb"));
            continue;
        }
        ASSERT_EQ(p.prompter.messages().size(), 1);
        EXPECT_TRUE(p.prompter.messages()[0].startsWith(
            "自动备份时检查发现数据文件可能已经损坏！这次的备份没有保存，以前的备份没有被替换。"))
            << p.prompter.messages()[0].toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
    MainWindow::setDailyCheckDelay(30000);
}

TEST(BackgroundFileCheck, AFullCheckThatStepsAsideForAWriterStartsAgainAndEnds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("qmrDemo.mdb");
    makeFileWithManyLines(file);
    BackgroundFileCheck::setRetryPause(0);
    BackgroundFileCheck check;
    check.start(file, BackgroundFileCheck::Depth::Full);
    for (int i = 0; i < 5; ++i)
        check.yieldToWriter();
    QTRY_VERIFY_WITH_TIMEOUT(check.finished(), 30000);
    EXPECT_EQ(check.outcome(), BackgroundFileCheck::Outcome::Sound)
        << check.problems().toStdString();
    BackgroundFileCheck::setRetryPause(30000);

    // Cancelled while it runs, or ended before: never left running.
    check.start(file, BackgroundFileCheck::Depth::Quick);
    check.cancel();
    EXPECT_FALSE(check.started());
    EXPECT_NE(check.outcome(), BackgroundFileCheck::Outcome::Running);
}

TEST_F(DatabaseCheckTest, AnEarlierFilesDoubledStockRowsGoAfterAMessageThatListsThem)
{
    makeFileWithDoubledStockRows(file);
    ASSERT_TRUE(start());
    ASSERT_EQ(p.prompter.messages().size(), 1);
    const QString text = p.prompter.messages()[0];
    EXPECT_TRUE(text.contains("阿莫西林，规格 0.25g，批号 B1：数量 3，金额 24"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("布洛芬，规格 0.3G：数量 -2，金额 -10")) << text.toStdString();
    EXPECT_FALSE(text.contains("头孢"));
    // The oldest row of each batch stays, with every movement it carried.
    EXPECT_EQ(p.scalar("select group_concat(iid || ':' || cast(sl as int), ' ') from x_jxcb"),
              "1:7 2:-2 5:1");
    EXPECT_EQ(p.scalar("pragma user_version"), QString::number(shippedSchemaVersion()));
    EXPECT_EQ(schemaDifference(p.db.handle()), "");
}

TEST_F(DatabaseCheckTest, FilesThatFailTheChecksAreNamedWithTheBackupFolderAndLeftUntouched)
{
    p.settings->autoBackupFolder = "/media/usb/auto";
    struct Case {
        const char *name;
        std::function<void()> make;
        QString reason;
    };
    auto fresh = [&] { makeTestDatabase(file); };
    const Case cases[] = {
        {"two goods rows of one batch",
         [&] {
             makeDatabaseFromFixture(file, "schema-version0.sql");
             sqlOnFile(file, "insert into x_spmcb(spmc,xhgg,ph) values('阿莫西林','0.25g','B1'),"
                             "('阿莫西林','0.25g','B1')");
         },
         "以下商品批次在商品信息中重复，程序不能判断该保留哪一行：\n阿莫西林，规格 0.25g，批号 "
         "B1：2 行"},
        {"a later version",
         [&] {
             fresh();
             sqlOnFile(file, "pragma user_version=99");
         },
         "数据文件由较新版本的程序建立（数据版本 99，本程序只能使用到版本"},
        {"a trigger of its own",
         [&] {
             fresh();
             sqlOnFile(file,
                       "create trigger t after insert on x_djmxb begin delete from x_jxcb; end");
         },
         "数据库结构与本程序不符：多出触发器 t"},
        {"cut off",
         [&] {
             fresh();
             sqlOnFile(file, "insert into x_zyb(zymc) select hex(randomblob(200)) from x_djmxb "
                             "union all select hex(randomblob(200)) from tb_khb union all "
                             "select hex(randomblob(2000)) from (with recursive n(i) as (select 1 "
                             "union all select i+1 from n where i<100) select i from n)");
             const QByteArray whole = fileBytes(file);
             writeFileBytes(file, whole.left(whole.size() / 2));
         },
         "文件已损坏（文件不完整）"},
        {"the table list damaged",
         [&] {
             fresh();
             QByteArray bytes = fileBytes(file);
             bytes.replace(100, 3000, QByteArray(3000, '\xa5'));
             writeFileBytes(file, bytes);
         },
         "文件已损坏（"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        p.prompter.clear();
        c.make();
        const QByteArray before = fileBytes(file);
        EXPECT_FALSE(start());
        ASSERT_EQ(p.prompter.messages().size(), 1);
        const QString text = p.prompter.messages()[0];
        EXPECT_TRUE(text.startsWith("数据文件 " + file + " 不能使用：" + c.reason))
            << text.toStdString();
        EXPECT_TRUE(text.contains("自动备份目录 /media/usb/auto ")) << text.toStdString();
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_FALSE(QFile::exists(file + "-journal"));
        EXPECT_FALSE(p.db.isOpen());
    }
}

TEST_F(DatabaseCheckTest, ADamagedPageInTheMiddleIsNotWrittenToByTheStart)
{
    makeTestDatabase(file);
    sqlOnFile(file,
              "insert into x_djmxb(iid,djh) values(900,'XS1');"
              "insert into x_hkb(bz) select hex(randomblob(3000)) from (with recursive n(i) as "
              "(select 1 union all select i+1 from n where i<60) select i from n)");
    damageMiddlePage(file);
    const QByteArray bytes = fileBytes(file);
    // The start checks the header and the structure only (a whole check is too slow for it);
    // it writes nothing, so the sequence is not raised into the damaged file.
    ASSERT_TRUE(start());
    EXPECT_TRUE(p.prompter.messages().isEmpty());
    p.dm->closeAll();
    p.db.close();
    EXPECT_EQ(fileBytes(file), bytes);
    EXPECT_NE(copyProblems(file), "");
}

TEST_F(DatabaseCheckTest, TheDaysFirstAutomaticCopyIsCheckedAndAFailedOneReplacesNothing)
{
    makeTestDatabase(file);
    const QString folder = p.dir() + "data";
    QDir().mkpath(folder);
    writeFileBytes(folder + "/2025010410qmrdemo.mdb", "yesterday's copy");
    LoginDialog login(p.session);
    MainWindow main(p.session, login);
    p.answerLoginAs005();
    ASSERT_TRUE(main.onShow());
    // The file goes bad while the program runs.
    p.dm->closeAll();
    p.db.close();
    damageMiddlePage(file);
    main.onClose();
    ASSERT_EQ(p.prompter.messages().size(), 1);
    EXPECT_TRUE(p.prompter.messages()[0].startsWith(
        "自动备份时检查发现数据文件可能已经损坏！这次的备份没有保存，以前的备份没有被替换。请尽快"
        "用自动备份目录 " +
        folder + " 中以前的备份恢复数据。\n原因：完整性检查未通过："))
        << p.prompter.messages()[0].toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"2025010410qmrdemo.mdb"});
    EXPECT_EQ(fileBytes(folder + "/2025010410qmrdemo.mdb"), "yesterday's copy");
}
