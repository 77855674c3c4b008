#include "fixture.h"

#include "data/schemasetup.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

void makeTestDatabase(const QString &path)
{
    QFile schema(QStringLiteral(ORVANE_SOURCE_DIR "/db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("no schema.sql");
    createDatabaseFile(path, QString::fromUtf8(schema.readAll()), QString::fromLatin1(TestProgram::password));
}

TestProgram::TestProgram()
{
    session.programDir = tmp.path() + QLatin1Char('/');
    QDir(tmp.path()).mkpath(QStringLiteral("report"));
    for (const QString &f : QDir(QStringLiteral(ORVANE_SOURCE_DIR "/report")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(ORVANE_SOURCE_DIR "/report/") + f, tmp.path() + "/report/" + f);
    makeTestDatabase(session.databasePath());
    db.open(session.databasePath());
    settings = std::make_unique<TGlobal>(tmp.path() + QStringLiteral("/orvane.ini"));
    dm = std::make_unique<TDemoDM>(db);
    session.db = &db;
    session.dm = dm.get();
    session.settings = settings.get();
    session.prompter = &prompter;
    session.clock = [] { return QDateTime(QDate(2025, 1, 5), QTime(10, 30)); };
}

TestProgram::~TestProgram()
{
    dm.reset();
    db.close();
}

void TestProgram::sql(const QString &statement) { db.execScript(statement); }

QString TestProgram::scalar(const QString &query)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), query.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db.handle()));
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}
