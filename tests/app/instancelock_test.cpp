// One running copy of the program per database: real copies of the built program, started side
// by side in program folders of their own.
#include "app/instancelock.h"
#include "fixture.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <unistd.h>

namespace
{

const QString Refusal = QStringLiteral("程序已经在运行，不能同时打开同一个数据文件！");

// A program folder as installed: the program and, unless told otherwise, a database made from
// the shipped schema.
QString install(const QString &dir, bool withDatabase = true)
{
    QDir().mkpath(dir);
    const QString program = dir + QStringLiteral("/orvane");
    // A hard link starts as fast as the built program; a copy where links are not possible.
    if (::link(ORVANE_PROGRAM, QFile::encodeName(program).constData()) != 0) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORVANE_PROGRAM), program));
    }
    if (withDatabase)
        makeTestDatabase(dir + QStringLiteral("/qmrDemo.mdb"));
    return program;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One started copy of the program; killed at the end of the test if it still runs.
class Copy
{
public:
    explicit Copy(const QString &program)
    {
        process.setProgram(program);
        process.start();
        EXPECT_TRUE(process.waitForStarted(10000));
    }
    ~Copy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    qint64 pid() const { return process.processId(); }
    bool running() const { return process.state() == QProcess::Running; }
    // Waits until the copy has taken the database's lock (it then waits in its login dialog).
    bool holds(const QString &database)
    {
        const QByteArray mine = QByteArray::number(pid()) + '\n';
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QFile f(InstanceLock::lockFilePath(database));
            if (f.open(QIODevice::ReadOnly) && f.readAll() == mine)
                return running();
            if (!running())
                return false;
            QThread::msleep(20);
        }
        return false;
    }
    // Waits for a refused copy to end; its exit code, -1 when it did not end.
    int exitCode()
    {
        if (!process.waitForFinished(20000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }
    QString errorText() { return QString::fromUtf8(process.readAllStandardError()); }

    QProcess process;
};

class InstanceLockTest : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString path(const QString &name) const { return tmp.path() + QLatin1Char('/') + name; }
};

} // namespace

TEST_F(InstanceLockTest, ASecondCopyOnTheSameDatabaseIsTurnedAwayBeforeItsLogin)
{
    const QString program = install(path("shop"));
    const QString database = path("shop/qmrDemo.mdb");
    Copy first(program);
    ASSERT_TRUE(first.holds(database)) << first.errorText().toStdString();
    const QByteArray before = fileHash(database);

    // The same folder, the folder through a symbolic link, and another program folder whose
    // database is a symbolic link to this one: each is the same file.
    ASSERT_TRUE(QFile::link(path("shop"), path("shortcut")));
    const QString other = install(path("other"), false);
    ASSERT_TRUE(QFile::link(database, path("other/qmrDemo.mdb")));
    for (const QString &start : {program, path("shortcut/orvane"), other}) {
        SCOPED_TRACE(start.toStdString());
        Copy second(start);
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_TRUE(second.errorText().contains(Refusal));
    }

    // The running copy goes on untouched, and the refused ones wrote no settings.
    EXPECT_TRUE(first.holds(database));
    EXPECT_EQ(fileHash(database), before);
    EXPECT_FALSE(QFile::exists(path("other/orvane.ini")));

    // A copy on a database of its own starts beside it.
    Copy elsewhere(install(path("branch")));
    EXPECT_TRUE(elsewhere.holds(path("branch/qmrDemo.mdb"))) << elsewhere.errorText().toStdString();
}

TEST_F(InstanceLockTest, AKilledCopyNeverBlocksTheNextStart)
{
    const QString program = install(path("shop"));
    const QString database = path("shop/qmrDemo.mdb");
    {
        Copy crashed(program);
        ASSERT_TRUE(crashed.holds(database));
        crashed.process.kill(); // SIGKILL: nothing of the program runs any more
        ASSERT_TRUE(crashed.process.waitForFinished(10000));
    }
    Copy next(program);
    EXPECT_TRUE(next.holds(database)) << next.errorText().toStdString();
    EXPECT_FALSE(next.errorText().contains(Refusal));
}

TEST_F(InstanceLockTest, TheLockIsKeptUntilItsOwnerEnds)
{
    makeTestDatabase(path("qmrDemo.mdb"));
    ASSERT_TRUE(QFile::link(path("qmrDemo.mdb"), path("link.mdb")));
    EXPECT_EQ(InstanceLock::lockFilePath(path("link.mdb")), path("qmrDemo.mdb.lock"));
    auto owner = std::make_unique<InstanceLock>(path("qmrDemo.mdb"));
    EXPECT_TRUE(owner->held());
    {
        InstanceLock again(path("link.mdb"));
        EXPECT_TRUE(again.heldElsewhere());
        EXPECT_FALSE(again.held());
    }
    // A refused try takes nothing away from the owner.
    EXPECT_TRUE(InstanceLock(path("qmrDemo.mdb")).heldElsewhere());
    owner.reset();
    InstanceLock after(path("qmrDemo.mdb"));
    EXPECT_TRUE(after.held());
    EXPECT_FALSE(after.heldElsewhere());

    // No database, no lock file: opening the database reports the missing file.
    InstanceLock none(path("missing.mdb"));
    EXPECT_FALSE(none.held() || none.heldElsewhere());
    EXPECT_FALSE(QFile::exists(path("missing.mdb.lock")));
}
