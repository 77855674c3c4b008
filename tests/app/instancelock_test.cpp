// One running copy of the program per database: real copies of the built program, started side
// by side in program folders of their own.
#include "app/instancelock.h"
#include "programcopy.h"

#include <QTemporaryDir>
#include <memory>
#include <sys/mount.h>

namespace
{

const QString Refusal = QStringLiteral("程序已经在运行，不能同时打开同一个数据文件！");

class InstanceLockTest : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString path(const QString &name) const { return tmp.path() + QLatin1Char('/') + name; }
};

// A folder mounted a second time at another path; undone at the end.
struct BindMount {
    BindMount(const QString &from, const QString &to) : at(QFile::encodeName(to))
    {
        QDir().mkpath(to);
        done = ::mount(QFile::encodeName(from).constData(), at.constData(), nullptr, MS_BIND,
                       nullptr) == 0;
    }
    ~BindMount()
    {
        if (done)
            ::umount2(at.constData(), MNT_DETACH);
    }
    QByteArray at;
    bool done;
};

} // namespace

TEST_F(InstanceLockTest, ASecondCopyOnTheSameDatabaseIsTurnedAwayBeforeItsLogin)
{
    const QString program = install(path("shop"));
    const QString database = path("shop/qmrDemo.mdb");
    Copy first(program);
    ASSERT_TRUE(first.holds(database)) << first.errorText().toStdString();
    const QByteArray before = fileHash(database);

    // The same file however it is reached: the folder through a symbolic link, other program
    // folders whose database is a symbolic or a hard link to it, the folder mounted again.
    ASSERT_TRUE(QFile::link(path("shop"), path("shortcut")));
    const QString symlinked = install(path("symlinked"), false);
    ASSERT_TRUE(QFile::link(database, path("symlinked/qmrDemo.mdb")));
    const QString hardLinked = install(path("hardlinked"), false);
    ASSERT_EQ(::link(QFile::encodeName(database).constData(),
                     QFile::encodeName(path("hardlinked/qmrDemo.mdb")).constData()),
              0);
    QStringList starts{program, path("shortcut/orvane"), symlinked, hardLinked};
    BindMount mounted(path("shop"), path("mounted"));
    if (mounted.done)
        starts << path("mounted/orvane");
    else
        std::fprintf(stderr, "no bind mount here (needs root): that path is not tried\n");
    for (const QString &start : starts) {
        SCOPED_TRACE(start.toStdString());
        Copy second(start);
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_TRUE(second.errorText().contains(Refusal));
    }

    // The running copy goes on untouched, and the refused ones wrote no settings.
    EXPECT_TRUE(first.holds(database));
    EXPECT_EQ(fileHash(database), before);
    EXPECT_FALSE(QFile::exists(path("symlinked/orvane.ini")));
    EXPECT_FALSE(QFile::exists(path("hardlinked/orvane.ini")));
    // The lock is the database file's own: no lock file beside it.
    EXPECT_EQ(QDir(path("shop")).entryList(QDir::Files, QDir::Name),
              QStringList({"orvane", "qmrDemo.mdb"}));

    // A copy on a database of its own starts beside it.
    Copy elsewhere(install(path("branch")));
    EXPECT_TRUE(elsewhere.holds(path("branch/qmrDemo.mdb"))) << elsewhere.errorText().toStdString();
}

TEST_F(InstanceLockTest, AKilledCopyNeverBlocksTheNextStart)
{
    const QString program = install(path("shop"));
    const QString database = path("shop/qmrDemo.mdb");
    // A lock file an earlier build left beside the database stands in nobody's way.
    writeFileBytes(database + ".lock", "12345\n");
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

TEST_F(InstanceLockTest, TheLockIsKeptUntilItsOwnerEndsAndMovesWithARenamedFile)
{
    makeTestDatabase(path("qmrDemo.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(path("qmrDemo.mdb")).constData(),
                     QFile::encodeName(path("link.mdb")).constData()),
              0);
    auto owner = std::make_unique<InstanceLock>(path("qmrDemo.mdb"));
    EXPECT_TRUE(owner->held());
    {
        InstanceLock again(path("link.mdb"));
        EXPECT_TRUE(again.heldElsewhere());
        EXPECT_FALSE(again.held());
    }
    // A refused try takes nothing away from the owner.
    EXPECT_TRUE(InstanceLock(path("qmrDemo.mdb")).heldElsewhere());

    // A new file renamed over the database takes the lock with it; the old file's is let go.
    makeTestDatabase(path("new.mdb"));
    EXPECT_TRUE(owner->moveTo(path("new.mdb"), [&] {
        EXPECT_EQ(flockHolder(path("new.mdb")), ::getpid()); // locked before it is the database
        return ::rename(QFile::encodeName(path("new.mdb")).constData(),
                        QFile::encodeName(path("qmrDemo.mdb")).constData()) == 0;
    }));
    EXPECT_EQ(flockHolder(path("qmrDemo.mdb")), ::getpid());
    EXPECT_EQ(flockHolder(path("link.mdb")), 0); // the former file, reached by its other name
    // A swap that fails leaves the lock where it was.
    makeTestDatabase(path("other.mdb"));
    EXPECT_FALSE(owner->moveTo(path("other.mdb"), [] { return false; }));
    EXPECT_EQ(flockHolder(path("qmrDemo.mdb")), ::getpid());
    EXPECT_EQ(flockHolder(path("other.mdb")), 0);

    owner.reset();
    InstanceLock after(path("qmrDemo.mdb"));
    EXPECT_TRUE(after.held());
    EXPECT_FALSE(after.heldElsewhere());

    // No database: nothing to lock and nothing made; opening the database reports the file.
    InstanceLock none(path("missing.mdb"));
    EXPECT_FALSE(none.held() || none.heldElsewhere() || none.failure() != 0);
    EXPECT_FALSE(QFile::exists(path("missing.mdb")));
}
