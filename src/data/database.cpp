#include "data/database.h"

#include "data/dataset.h"
#include "data/errors.h"
#include "data/exactsum.h"
#include "data/filecheck.h"
#include "data/gbk.h"
#include "data/rounding.h"
#include "data/schemaupgrade.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace
{

QString sqliteMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

void sqlRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    int n = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    sqlite3_result_double(ctx, roundToDecimals(n, sqlite3_value_double(argv[0])));
}

// ASCII folded to lower case, then GBK byte order: pinyin order for the common characters.
int pinyinCollation(void *, int len1, const void *s1, int len2, const void *s2)
{
    thread_local std::string a, b;
    gbkSortKeyUtf8(static_cast<const char *>(s1), len1, a);
    gbkSortKeyUtf8(static_cast<const char *>(s2), len2, b);
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

} // namespace

Database::~Database()
{
    close();
    for (RowChangeWatcher *w : watchers_)
        w->detached();
}

void Database::watch(RowChangeWatcher *w)
{
    watchers_.push_back(w);
}

void Database::unwatch(RowChangeWatcher *w)
{
    std::erase(watchers_, w);
}

void Database::resetWatchers()
{
    for (RowChangeWatcher *w : watchers_)
        w->reset();
}

void Database::installHooks()
{
    sqlite3_update_hook(
        db_,
        [](void *self, int, const char *, const char *table, sqlite3_int64 rowid) {
            for (RowChangeWatcher *w : static_cast<Database *>(self)->watchers_)
                w->rowChanged(table, rowid);
        },
        this);
    sqlite3_commit_hook(
        db_,
        [](void *self) {
            for (RowChangeWatcher *w : static_cast<Database *>(self)->watchers_)
                w->committed();
            return 0;
        },
        this);
    sqlite3_rollback_hook(
        db_,
        [](void *self) {
            for (RowChangeWatcher *w : static_cast<Database *>(self)->watchers_)
                w->rolledBack();
        },
        this);
    // A DELETE without WHERE empties a table without reporting its rows; on a watched table
    // the rows are deleted one by one instead.
    sqlite3_set_authorizer(
        db_,
        [](void *self, int action, const char *table, const char *, const char *, const char *) {
            if (action == SQLITE_DELETE && table)
                for (RowChangeWatcher *w : static_cast<Database *>(self)->watchers_)
                    if (w->watches(table))
                        return SQLITE_IGNORE;
            return SQLITE_OK;
        },
        this);
}

void Database::registerFunctions(sqlite3 *db)
{
    sqlite3_create_function(db, "round", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlRound,
                            nullptr, nullptr);
    sqlite3_create_function(db, "round", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlRound,
                            nullptr, nullptr);
    sqlite3_create_collation(db, "pinyin", SQLITE_UTF8, nullptr, pinyinCollation);
    registerExactSum(db);
}

void Database::open(const QString &path)
{
    close();
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("数据库文件不存在: %1").arg(path));
    // Nothing is written into a file before it passed the header and structure checks.
    {
        QFile readable(path);
        if (!readable.open(QIODevice::ReadOnly))
            throw DbError(readable.errorString());
    }
    try {
        checkFileHeader(path);
    } catch (const UnusableDatabase &) {
        throw;
    } catch (const DbError &e) {
        // A file we can read but that does not start as a database is still the file the
        // settings name as ours: it is damaged, not someone else's.
        throw UnusableDatabase(QStringLiteral("文件已损坏（%1）").arg(e.text()));
    }
    sqlite3 *db = nullptr;
    // Only the program's one thread uses the connection: no lock around every call (a long
    // list reads each of its cells through one).
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = sqliteMessage(db);
        sqlite3_close(db);
        throw DbError(msg);
    }
    db_ = db;
    path_ = path;
    resetWatchers();
    installHooks();
    try {
        execScript(QStringLiteral("PRAGMA foreign_keys=OFF; PRAGMA journal_mode=DELETE; "
                                  "PRAGMA synchronous=FULL;"));
        waitWhenBusy(db_);
        registerFunctions(db_);
        checkAndUpgrade(db_, notice_, tick_);
    } catch (const UnusableDatabase &) {
        close();
        throw;
    } catch (const DbError &e) {
        const int code = sqlite3_errcode(db_) & 0xff;
        close();
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            throw UnusableDatabase(QStringLiteral("文件已损坏（%1）").arg(e.text()));
        throw;
    } catch (...) {
        close();
        throw;
    }
}

void Database::waitWhenBusy(sqlite3 *db)
{
    sqlite3_busy_handler(
        db,
        [](void *, int count) {
            // A check reading the file in the background steps aside for this one.
            if (count == 0)
                BackgroundFileCheck::writerWaiting();
            // Five seconds in steps of 10 ms, as a busy timeout would wait.
            if (count >= 500)
                return 0;
            sqlite3_sleep(10);
            return 1;
        },
        nullptr);
}

void Database::beforeWrite()
{
    if (sequenceChecked_ || !db_)
        return;
    // Lines travel between the working and saved tables with their iid, so the working
    // table's sequence must stay above every saved line's iid.
    execScript(QStringLiteral(
        "UPDATE sqlite_sequence SET seq=(SELECT max(iid) FROM x_djmxb) "
        "WHERE name='x_djmxlsb' AND seq<(SELECT ifnull(max(iid),0) FROM x_djmxb);"
        "INSERT INTO sqlite_sequence(name,seq) SELECT 'x_djmxlsb', (SELECT max(iid) FROM x_djmxb) "
        "WHERE (SELECT max(iid) FROM x_djmxb) IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM sqlite_sequence WHERE name='x_djmxlsb');"));
    sequenceChecked_ = true;
}

void Database::addLoading(Dataset *ds)
{
    if (std::find(loading_.begin(), loading_.end(), ds) == loading_.end())
        loading_.push_back(ds);
}

void Database::forgetLoading(Dataset *ds)
{
    std::erase(loading_, ds);
}

void Database::settleLoading()
{
    // Each one leaves the list when its result ends.
    while (!loading_.empty()) {
        Dataset *ds = loading_.back();
        ds->fetchAll();
        forgetLoading(ds);
    }
}

void Database::close()
{
    // A list still being read is read to its end: no statement may outlive the connection.
    for (Dataset *ds : std::vector<Dataset *>(loading_)) {
        try {
            ds->fetchAll();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    loading_.clear();
    sequenceChecked_ = false;
    finalizeStatements();
    if (db_) {
        resetWatchers();
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Database::execScript(const QString &sql)
{
    if (!db_)
        throw DbError(QStringLiteral("数据库未连接"));
    settleLoading();
    char *err = nullptr;
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = err ? QString::fromUtf8(err) : sqliteMessage(db_);
        sqlite3_free(err);
        throw DbError(sqlite3_extended_errcode(db_), msg + QLatin1Char('\n') + sql);
    }
}

sqlite3_stmt *Database::preparedStatement(const QByteArray &sql)
{
    if (!db_)
        throw DbError(QStringLiteral("数据库未连接"));
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it) {
        if (it->sql == sql) {
            const Prepared found = *it;
            prepared_.erase(it);
            prepared_.push_back(found);
            return found.stmt;
        }
    }
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, &tail) != SQLITE_OK)
        throw DbError(sqlite3_extended_errcode(db_),
                      sqliteMessage(db_) + QLatin1Char('\n') + QString::fromUtf8(sql));
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("一次只能执行一条语句: %1").arg(QString::fromUtf8(sql)));
    }
    if (!stmt)
        return nullptr;
    constexpr size_t Kept = 32;
    if (prepared_.size() >= Kept) {
        sqlite3_finalize(prepared_.front().stmt);
        prepared_.erase(prepared_.begin());
    }
    prepared_.push_back({sql, stmt});
    return stmt;
}

void Database::finalizeStatements()
{
    for (const Prepared &p : prepared_)
        sqlite3_finalize(p.stmt);
    prepared_.clear();
}

qint64 Database::lastInsertId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

Transaction::Transaction(Database &db) : db_(db)
{
    db_.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        db_.beforeWrite();
    } catch (...) {
        db_.sequenceChecked_ = false;
        db_.execScript(QStringLiteral("ROLLBACK"));
        throw;
    }
}

Transaction::~Transaction()
{
    if (!done_) {
        db_.sequenceChecked_ = false;
        try {
            db_.execScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    db_.execScript(QStringLiteral("COMMIT"));
    done_ = true;
}
