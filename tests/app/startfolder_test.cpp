// What the built program does with its folder before the login: the command-line answers, a
// folder it cannot write, what a killed restore or backup left there. Real copies of the
// program, started as a user starts them.
#include "programcopy.h"
#include "smalldisk.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace
{

class StartFolderTest : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString path(const QString &name) const { return tmp.path() + QLatin1Char('/') + name; }
};

} // namespace

TEST_F(StartFolderTest, HelpAndVersionAnswerOneLineAndTouchNothing)
{
    const QString program = install(path("shop"));
    const QString before = folderState(path("shop"));
    struct Case {
        const char *argument;
        QString line;
    };
    const Case cases[] = {
        {"--version", QStringLiteral("orvane " ORVANE_VERSION "\n")},
        {"--help", QStringLiteral("用法：orvane [--help | --version]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        Copy copy(program, {QString::fromLatin1(c.argument)});
        ASSERT_EQ(copy.exitCode(), 0);
        const QString out = QString::fromUtf8(copy.process.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(c.line)) << out.toStdString();
        EXPECT_EQ(out.count('\n'), 1);
        EXPECT_TRUE(out.endsWith('\n'));
        EXPECT_EQ(copy.errorText(), "");
    }
    // No settings, lock, backup or journal: the folder is as it was.
    EXPECT_EQ(folderState(path("shop")), before);
}

TEST_F(StartFolderTest, AFolderThatCannotBeWrittenIsSaidBeforeTheLoginAndNothingChanges)
{
    // Root writes wherever the permissions say no: as root the program runs as "nobody".
    QStringList asUser;
    const bool root = ::geteuid() == 0;
    if (root) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            GTEST_SKIP() << "running as root without setpriv: permissions cannot be tried";
        asUser = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    }
    // The program's user owns the folder and its files, as an installation it may write to.
    auto own = [&](const QString &file) {
        if (root) {
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        }
    };
    auto mode = [](const QString &file, mode_t m) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), m), 0);
    };
    struct Case {
        const char *name;
        std::function<void(const QString &)> spoil;
        QString reason;
    };
    const Case cases[] = {
        {"folder read-only", [&](const QString &dir) { mode(dir, 0555); }, "文件夹本身：没有权限"},
        {"database read-only", [&](const QString &dir) { mode(dir + "/qmrDemo.mdb", 0400); },
         "qmrDemo.mdb：没有权限"},
        {"settings read-only",
         [&](const QString &dir) {
             writeFileBytes(dir + "/orvane.ini", "[Judge]\r\nstrjczy=005\r\n");
             own(dir + "/orvane.ini");
             mode(dir + "/orvane.ini", 0444);
         },
         "orvane.ini：没有权限"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = path(c.name);
        const QString program = install(dir);
        own(dir);
        own(dir + "/qmrDemo.mdb");
        c.spoil(dir);
        const QString before = folderState(dir);
        Copy copy(program, {}, asUser);
        EXPECT_EQ(copy.exitCode(), 1);
        const QString said = copy.errorText();
        EXPECT_TRUE(said.contains("程序文件夹 " + dir + "/ 不能写入（" + c.reason))
            << said.toStdString();
        EXPECT_TRUE(said.contains("现在退出，没有做任何改动")) << said.toStdString();
        EXPECT_EQ(folderState(dir), before);
        mode(dir, 0755); // the temporary folder can go again
    }

    // The same user in a folder it may write to starts and takes the database's lock.
    const QString dir = path("writable");
    const QString program = install(dir);
    own(dir);
    own(dir + "/qmrDemo.mdb");
    Copy copy(program, {}, asUser);
    EXPECT_TRUE(copy.holds(dir + "/qmrDemo.mdb")) << copy.errorText().toStdString();
}

TEST_F(StartFolderTest, AReadOnlyDiskIsSaidEvenToRoot)
{
    const QString program = install(path("shop"));
    ReadOnlyFolder readOnly(path("shop"));
    if (!readOnly.mounted)
        GTEST_SKIP() << "a read-only mount needs root";
    const QString before = folderState(path("shop"));
    Copy copy(program);
    EXPECT_EQ(copy.exitCode(), 1);
    EXPECT_TRUE(copy.errorText().contains("程序文件夹 " + path("shop") +
                                          "/ 不能写入（文件夹本身：磁盘是只读的"))
        << copy.errorText().toStdString();
    EXPECT_EQ(folderState(path("shop")), before);
}

TEST_F(StartFolderTest, WhatAKilledRestoreOrBackupLeftIsResolvedBeforeTheLogin)
{
    const QString program = install(path("shop"));
    const QString live = path("shop/qmrDemo.mdb");
    sqlOnFile(live, "insert into x_khmcb(khmc) values('恢复以前')");
    const QByteArray former = fileBytes(live);
    const QString restored = path("restored.mdb");
    makeTestDatabase(restored);
    sqlOnFile(restored, "insert into x_khmcb(khmc) values('恢复的')");
    // Files the program does not own, and backups that were finished: left as they are.
    QDir().mkpath(path("shop/data"));
    QDir().mkpath(path("shop/backup"));
    const QStringList others{"shop/qmrDemo.mdb.lock", "shop/notes.part",
                             "shop/data/2025010409qmrdemo.mdb", "shop/backup/qmrdemo.mdb"};
    for (const QString &name : others)
        writeFileBytes(path(name), name.toUtf8());

    // Killed after the restored file was renamed over the live one, before the restore ended:
    // the former file is still kept aside, a journal of the restored file beside it; killed
    // backups left their unfinished copies.
    writeFileBytes(live + ".before-restore", former);
    writeFileBytes(live, fileBytes(restored));
    writeFileBytes(live + "-journal", QByteArray(512, 'j'));
    writeFileBytes(path("shop/data/2025010510qmrdemo.mdb.part"), "half an hourly copy");
    writeFileBytes(path("shop/backup/qmrdemo.mdb.part"), "half a manual copy");
    {
        Copy copy(program);
        ASSERT_TRUE(copy.says("上次的数据恢复没有完成")) << copy.errorText().toStdString();
        EXPECT_TRUE(copy.holds(live)); // on the file put back
        EXPECT_EQ(fileBytes(live), former);
        EXPECT_EQ(QDir(path("shop")).entryList({"qmrDemo.mdb*"}, QDir::Files, QDir::Name),
                  QStringList({"qmrDemo.mdb", "qmrDemo.mdb.lock"}));
        EXPECT_EQ(QDir(path("shop/data")).entryList(QDir::Files),
                  QStringList{"2025010409qmrdemo.mdb"});
        EXPECT_EQ(QDir(path("shop/backup")).entryList(QDir::Files), QStringList{"qmrdemo.mdb"});
        for (const QString &name : others)
            EXPECT_EQ(fileBytes(path(name)), name.toUtf8());
    }

    // Killed while the restored copy was made and checked, before the swap: the live file was
    // never touched, and only the temporary files go.
    writeFileBytes(live + ".restore", fileBytes(restored));
    writeFileBytes(live + ".restore-journal", QByteArray(512, 'j'));
    writeFileBytes(live + ".restore.part", "half a copy");
    writeFileBytes(live + ".before-restore", former);
    Copy copy(program);
    ASSERT_TRUE(copy.holds(live)) << copy.errorText().toStdString();
    QDeadlineTimer deadline(20000);
    while (QFile::exists(live + ".before-restore") && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(QDir(path("shop")).entryList({"qmrDemo.mdb*"}, QDir::Files, QDir::Name),
              QStringList({"qmrDemo.mdb", "qmrDemo.mdb.lock"}));
    EXPECT_EQ(fileBytes(live), former);
    EXPECT_FALSE(copy.errorText().contains("上次的数据恢复没有完成"));
}
