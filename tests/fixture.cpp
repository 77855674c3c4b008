/*
 * Builds throwaway program folders and databases for tests, and turns databases into text that
 * tests can compare. TestProgram's constructor creates the database file from the shipped schema
 * and opens it. It then creates the Settings and DataModule, and hands them, the prompter and a
 * fixed clock to one Session. The destructor undoes this in reverse order: the test's datasets,
 * then the data module, then the connection. The free helpers open their own sqlite3 connections
 * on a file path. allRows works through the fixture's open connection instead.
 */
#include "fixture.h"

#include "app/logindialog.h"
#include "data/schemasetup.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <sqlite3.h>

void makeTestDatabase(const QString &path)
{
    // The source directory macro is pasted onto the literal at compile time, so the source tree
    // must still be present when the tests run.
    QFile schema(QStringLiteral(ORVANE_SOURCE_DIR "/db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("no schema.sql");
    // Every test database gets TestProgram::password, which is also the password answerLoginAs005
    // types into the login dialog.
    createDatabaseFile(path, QString::fromUtf8(schema.readAll()),
                       QString::fromLatin1(TestProgram::password));
}

void makeDatabaseFromFixture(const QString &path, const QString &fixtureSchema)
{
    // fixtureSchema is a file name relative to tests/fixtures/, read whole and run as the schema
    // script.
    QFile schema(QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/") + fixtureSchema);
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("no fixture schema");
    createDatabaseFile(path, QString::fromUtf8(schema.readAll()),
                       QString::fromLatin1(TestProgram::password));
}

void sqlOnFile(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    // The file is opened read-write without the create flag, so a missing file makes the exec fail
    // and throw instead of leaving a new empty database behind.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The message is copied before sqlite3_free, and the handle is closed before any throw, so a
    // failing statement leaks neither.
    const std::string why = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(why);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, not as an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write fails just like a failed open; Truncate makes the file exactly as long as
    // bytes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the fixture file");
}

void damageMiddlePage(const QString &path)
{
    QByteArray bytes = fileBytes(path);
    // The page size is taken as 4096. For a 40960-byte file, middle = 10 / 2 = 5, so bytes 20480
    // to 24575 are overwritten and the length stays the same.
    const int page = 4096, middle = int(bytes.size() / page / 2);
    bytes.replace(middle * page, page, QByteArray(page, '\x5a'));
    writeFileBytes(path, bytes);
}

QString databaseSnapshot(const QString &path)
{
    sqlite3 *db = nullptr;
    // On a failed open, sqlite may still return a handle, so it is closed here; the whole snapshot
    // is then just "cannot open".
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot open");
    }
    QStringList out;
    // A statement that fails to prepare adds its error text to the output and yields no rows, so
    // the snapshot differs instead of throwing. NULL and empty text both print as nothing.
    auto rows = [&](const QString &sql) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            out << QString::fromUtf8(sqlite3_errmsg(db));
            return QStringList();
        }
        QStringList got;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                cells << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            got << cells.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        return got;
    };
    // The integrity check comes first, so damage shows at the top of the text.
    out << rows(QStringLiteral("pragma integrity_check"));
    // Tables in name order and rows in rowid order keep the text the same from run to run. The
    // name list is fully read and finalized before the per-table queries start.
    for (const QString &table :
         rows(QStringLiteral("select name from sqlite_master where type='table' order by name"))) {
        out << QStringLiteral("[%1]").arg(table);
        out << rows(QStringLiteral("select * from \"%1\" order by rowid").arg(table));
    }
    out << QStringLiteral("[schema]");
    // Schema text and user_version are included, so a changed index, trigger or version differs
    // even when the rows match.
    out << rows(QStringLiteral("select type, name, sql from sqlite_master order by name"));
    out << rows(QStringLiteral("pragma user_version"));
    sqlite3_close(db);
    return out.join(QLatin1Char('\n'));
}

TestProgram::TestProgram()
{
    session.programDir = tmp.path() + QLatin1Char('/');
    QDir(tmp.path()).mkpath(QStringLiteral("report"));
    // Only plain files of the report folder are copied, not subfolders, and a failed copy is
    // ignored.
    for (const QString &f :
         QDir(QStringLiteral(ORVANE_SOURCE_DIR "/report")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/report/") + f, tmp.path() + "/report/" + f);
    // Order matters: the file must exist before db.open, and the DataModule is built on the opened
    // db. The session pointers are set only once every object exists.
    makeTestDatabase(session.databasePath());
    db.open(session.databasePath());
    settings = std::make_unique<Settings>(tmp.path() + QStringLiteral("/orvane.ini"));
    dm = std::make_unique<DataModule>(db);
    session.db = &db;
    session.dm = dm.get();
    session.settings = settings.get();
    session.prompter = &prompter;
    // Every call returns the same instant, so anything that reads the session clock gives the same
    // result on every run.
    session.clock = [] { return QDateTime(QDate(2025, 1, 5), QTime(10, 30)); };
}

TestProgram::~TestProgram()
{
    // The test's datasets and then the data module go before the connection closes, since both
    // work through db.
    for (Dataset *q : {&qcx, &qy, &qin})
        q->close();
    dm.reset();
    db.close();
}

void TestProgram::sql(const QString &statement)
{
    db.execScript(statement);
}

QString TestProgram::scalar(const QString &query)
{
    sqlite3_stmt *st = nullptr;
    // A statement that does not prepare throws with sqlite's message. No row, or a NULL first
    // cell, gives an empty string, which count() turns into 0.
    if (sqlite3_prepare_v2(db.handle(), query.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db.handle()));
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

QStringList TestProgram::rowsOf(const QString &query, const QStringList &fields)
{
    Dataset q(db, "check");
    q.sql({query});
    q.open();
    // fieldRows walks the dataset from its first record, so the cursor ends past the last row.
    return fieldRows(q, fields);
}

QStringList fieldRows(Dataset &q, const QStringList &fields)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        // With no field names, every column is read by position. With names given, the first loop
        // is skipped and only those fields are read, in the order given.
        if (fields.isEmpty()) {
            for (int c = 0; c < q.fieldNames().size(); ++c)
                cells << q.value(q.recNo(), c).asString();
        }
        for (const QString &f : fields)
            cells << q.field(f).asString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString TestProgram::allRows()
{
    // The layout is the same as databaseSnapshot, but this runs on the fixture's connection,
    // throws on bad SQL and has no schema section, so schema-only changes do not show.
    QStringList out{scalar(QStringLiteral("pragma integrity_check"))};
    sqlite3 *h = db.handle();
    auto each = [h](const QString &query, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, query.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
        while (sqlite3_step(st) == SQLITE_ROW)
            row(st);
        sqlite3_finalize(st);
    };
    // All table names are collected before any table is queried, so only one statement steps at a
    // time.
    QStringList tables;
    each(QStringLiteral("select name from sqlite_master where type='table' order by name"),
         [&tables](sqlite3_stmt *st) {
             tables << QString::fromUtf8(
                 reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
         });
    for (const QString &t : tables) {
        out << QStringLiteral("[%1]").arg(t);
        each(QStringLiteral("select * from \"%1\" order by rowid").arg(t),
             [&out](sqlite3_stmt *st) {
                 QStringList cells;
                 for (int c = 0; c < sqlite3_column_count(st); ++c)
                     cells << QString::fromUtf8(
                         reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
                 out << cells.join(QLatin1Char('|'));
             });
    }
    return out.join(QLatin1Char('\n'));
}

void TestProgram::answerLoginAs005()
{
    // The handler is queued on the prompter. It fills Edit1 and clicks BitBtn1 as a user would,
    // then returns the dialog's own result, so the login code itself decides whether the login
    // succeeds.
    prompter.dialogs.push_back([](QDialog &d) {
        auto &dl = static_cast<LoginDialog &>(d);
        named<QLineEdit>(&dl, "Edit1")->setText(TestProgram::password);
        QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
        return dl.result();
    });
}
