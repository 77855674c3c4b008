// The database file failing under a real save: locked by another program, disk full, read-only,
// a failing disk, a damaged page. The operator reads what happened and what to do, nothing is
// reported as done, the rows stay as they were, and SQLite's own text goes to standard error.
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "data/errors.h"
#include "documents/documentlines.h"
#include "platform/pickdialog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <cstring>
#include <sqlite3.h>

namespace
{

// A disk that fails on command: the default SQLite file system with writes to a rollback journal
// refused while failJournalWrites is set. It is the default only while a test holds it.
class FailingDisk
{
public:
    static inline bool failJournalWrites = false;

    FailingDisk()
    {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "failing-disk";
        vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FailingDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingDisk()
    {
        failJournalWrites = false;
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }

private:
    struct File {
        sqlite3_file head;
        sqlite3_file *real;
        bool journal;
    };
    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

    static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *f, int flags, int *out)
    {
        auto *self = static_cast<FailingDisk *>(vfs->pAppData);
        auto *file = reinterpret_cast<File *>(f);
        file->real = reinterpret_cast<sqlite3_file *>(file + 1);
        file->journal = flags & SQLITE_OPEN_MAIN_JOURNAL;
        const int rc = self->base_->xOpen(self->base_, name, file->real, flags, out);
        file->head.pMethods = file->real->pMethods ? &methods : nullptr;
        return rc;
    }
    static int write(sqlite3_file *f, const void *data, int n, sqlite3_int64 at)
    {
        if (failJournalWrites && reinterpret_cast<File *>(f)->journal)
            return SQLITE_IOERR_WRITE;
        return real(f)->pMethods->xWrite(real(f), data, n, at);
    }

    static inline const sqlite3_io_methods methods = {
        1,
        [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file *f, void *d, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), d, n, at);
        },
        &FailingDisk::write,
        [](sqlite3_file *f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); },
        [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file *f, sqlite3_int64 *n) { return real(f)->pMethods->xFileSize(real(f), n); },
        [](sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); },
        [](sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); },
        [](sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); },
        [](sqlite3_file *f, int op, void *a) {
            return real(f)->pMethods->xFileControl(real(f), op, a);
        },
        [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        // Version 1 of the methods: no shared memory, no memory mapping.
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };

    sqlite3_vfs *base_ = nullptr;
    sqlite3_vfs vfs_{};
};

// The program logged in as "005" on its sales tab, over a disk that can be made to fail.
class StorageFaultTest : public ::testing::Test
{
protected:
    StorageFaultTest()
    {
        p.prompter.dialogs.push_back([](QDialog &d) {
            d.findChild<QComboBox *>("ComboBox1")->setEditText("005");
            d.findChild<QLineEdit *>("Edit1")->setText(TestProgram::password);
            click(d, "BitBtn1");
            return d.result();
        });
        EXPECT_TRUE(main.onShow());
        p.prompter.clear();
    }

    QLineEdit *edit(const char *name)
    {
        return main.salesEntryTab->findChild<QLineEdit *>(QString::fromLatin1(name));
    }

    // A document of many long lines (so that saving it needs new pages of the file): one picked
    // and typed on the tab, the others as the tab leaves them in the working table.
    void enterDocument()
    {
        const DocLine first;
        addBatch(p, first, 12.5, 10, 100);
        edit("Edit3")->setText("华东医院");
        p.prompter.dialogs.push_back([](QDialog &d) {
            static_cast<PickDialog &>(d).dataset().setRecNo(0);
            click(d, "BitBtn1");
            return d.result();
        });
        edit("Edit6")->setText(first.xhgg);
        click(*main.salesEntryTab, "BitBtn8");
        edit("Edit9")->setText("4");
        click(*main.salesEntryTab, "BitBtn5");
        for (int i = 0; i < 40; ++i) {
            DocLine l;
            l.spmc = QString(60, QChar(0x836F)) + QString::number(i); // 60 × "药"
            l.ph = QStringLiteral("B%1").arg(i);
            addLine(p, l);
        }
        openWorkingLines(p);
        ASSERT_TRUE(p.prompter.messages().isEmpty() && p.prompter.errors().isEmpty());
        p.prompter.clear();
    }

    // Every row of every table, for the tables that can be read.
    QStringList allRows(const QString &except = {})
    {
        QStringList out;
        Dataset tables(p.db, "tables");
        tables.sql({"select name from sqlite_master where type= :t order by name"});
        tables.param("t").setString("table");
        tables.open();
        for (tables.first(); !tables.eof(); tables.next()) {
            const QString name = tables.field("name").asString();
            if (name == except)
                continue;
            Dataset q(p.db, "rows");
            q.sql({"select * from " + name});
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                QStringList cols{name};
                for (const QString &f : q.fieldNames())
                    cols << q.field(f).asString();
                out << cols.join('|');
            }
        }
        return out;
    }

    void save() { click(*main.salesEntryTab, "BitBtn2"); }

    FailingDisk disk; // before the program, which opens its database through it
    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
};

// Makes the root page of a table unreadable, as a damaged disk sector would, and lets the
// connection see the change (the file change counter moves, as any other writer's would).
void damageTable(TestProgram &p, const QString &table)
{
    const qint64 page = p.scalar("pragma page_size").toLongLong();
    const qint64 root =
        p.scalar("select rootpage from sqlite_master where name='" + table + "'").toLongLong();
    QFile f(p.session.databasePath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((root - 1) * page);
    f.write(QByteArray(16, '\x7f'));
    f.seek(24);
    QByteArray counter = f.read(4);
    counter[3] = char(counter[3] + 1);
    f.seek(24);
    f.write(counter);
}

} // namespace

TEST_F(StorageFaultTest, ASaveThatTheFileRefusesSaysWhyAndChangesNothing)
{
    sqlite3 *other = nullptr;
    struct Case {
        const char *name;
        std::function<void()> fail, mend;
        QString message;
        std::string technical; // SQLite's message, then the statement that failed
    };
    const Case cases[] = {
        {"locked by another program",
         [&] {
             // Another program in the middle of writing; the wait for it is kept short.
             ASSERT_EQ(sqlite3_open(p.session.databasePath().toUtf8().constData(), &other),
                       SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_busy_timeout(p.db.handle(), 100);
         },
         [&] {
             sqlite3_close(other);
             sqlite3_busy_timeout(p.db.handle(), 5000);
         },
         "数据文件正被其他程序使用（已锁定），本次操作没有完成。请关闭其他使用该数据文件的程序后再"
         "试。",
         "database is locked\nBEGIN IMMEDIATE"},
        {"disk full",
         [&] {
             // Room for a few pages: the save fails part-way.
             p.sql("pragma max_page_count=" +
                   QString::number(p.scalar("pragma page_count").toInt() + 4));
         },
         [&] { p.sql("pragma max_page_count=1073741823"); },
         "磁盘已满，数据写不进去，本次操作没有完成。请清理出磁盘空间后再试。",
         "database or disk is full\ninsert into x_"},
        {"read-only", [&] { p.sql("pragma query_only=1"); }, [&] { p.sql("pragma query_only=0"); },
         "数据文件是只读的，不能写入，本次操作没有完成。请检查数据文件和它所在文件夹的写入权限后再"
         "试。",
         "attempt to write a readonly database\nBEGIN IMMEDIATE"},
        {"failing disk", [] { FailingDisk::failJournalWrites = true; },
         [] { FailingDisk::failJournalWrites = false; },
         "读写数据文件时出错，本次操作没有完成。请检查磁盘或存储设备是否正常，然后再试。",
         "disk I/O error\nupdate x_djmxlsb"},
    };
    enterDocument();
    const QString number = edit("Edit2")->text();
    const QStringList before = allRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.prompter.clear();
        c.fail();
        testing::internal::CaptureStderr();
        save();
        const std::string stderrText = testing::internal::GetCapturedStderr();
        c.mend();
        ASSERT_EQ(p.prompter.records.size(), 1u);
        EXPECT_EQ(p.prompter.records[0].kind, "error");
        EXPECT_EQ(p.prompter.records[0].text, c.message);
        EXPECT_NE(stderrText.find(c.technical), std::string::npos) << stderrText;
        // The document is still on the tab and nothing of it reached the file.
        EXPECT_EQ(edit("Edit2")->text(), number);
        EXPECT_EQ(p.dm->qsplsb.recordCount(), 41);
        EXPECT_EQ(allRows(), before);
        EXPECT_EQ(p.scalar("pragma integrity_check"), "ok");
    }

    // Once the file is sound again, the same document saves.
    p.prompter.clear();
    save();
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
    EXPECT_EQ(p.count("x_djhzb"), 1);
    EXPECT_EQ(p.count("x_djmxb"), 41);
}

TEST_F(StorageFaultTest, ADamagedFileIsReportedAndLeftAlone)
{
    enterDocument();
    const QStringList before = allRows("x_djhzb");
    damageTable(p, "x_djhzb");
    testing::internal::CaptureStderr();
    save();
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_EQ(p.prompter.records.size(), 1u);
    EXPECT_EQ(p.prompter.records[0].kind, "error");
    EXPECT_EQ(p.prompter.records[0].text,
              "数据文件已经损坏，本次操作没有完成。请退出程序，用备份的数据文件恢复数据。");
    EXPECT_NE(stderrText.find("database disk image is malformed"), std::string::npos) << stderrText;
    EXPECT_EQ(edit("Edit2")->text(), "XS250105000001");
    EXPECT_EQ(allRows("x_djhzb"), before);
}

TEST(StorageFaultMessage, EachFaultOfTheFileHasItsMessageAndOtherFailuresKeepTheirText)
{
    for (int code : {SQLITE_BUSY, SQLITE_BUSY_SNAPSHOT, SQLITE_LOCKED, SQLITE_FULL, SQLITE_READONLY,
                     SQLITE_READONLY_DIRECTORY, SQLITE_PERM, SQLITE_IOERR_FSYNC, SQLITE_CANTOPEN,
                     SQLITE_CORRUPT, SQLITE_NOTADB}) {
        const DbError e(code, "technical\nstatement");
        EXPECT_TRUE(e.storageFault()) << code;
        EXPECT_TRUE(e.text().contains("本次操作没有完成")) << code;
        EXPECT_EQ(e.technical(), "technical\nstatement");
    }
    EXPECT_TRUE(DbError(SQLITE_READONLY_DBMOVED, "x").text().contains("重新启动"));
    for (int code : {SQLITE_ERROR, SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_TRIGGER, SQLITE_MISMATCH}) {
        const DbError e(code, "no such table: x_abc\nselect * from x_abc");
        EXPECT_FALSE(e.storageFault()) << code;
        EXPECT_EQ(e.text(), "no such table: x_abc\nselect * from x_abc");
    }
}
