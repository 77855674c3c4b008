#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Dataset;

// Told of the rows changed on a connection as SQLite reports them (per row, then the commit or
// rollback), for a cache that follows the program's own writes. A DELETE without WHERE on a
// watched table reports each of its rows too.
class RowChangeWatcher
{
public:
    virtual ~RowChangeWatcher() = default;
    virtual bool watches(const char *table) const = 0;
    virtual void rowChanged(const char *table, qint64 rowid) = 0;
    virtual void committed() {}
    virtual void rolledBack() {}
    // The connection opened or closed: any row may differ.
    virtual void reset() {}
    // The database goes away before the watcher.
    virtual void detached() {}
};

// The one connection to the program's database file.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file read-write (never creates one) and checks that it is a database of
    // this program; a file of an earlier schema version is upgraded first (see schemaupgrade.h).
    // Nothing else is written. Throws DbError when the file is missing, unreadable or not ours,
    // UnusableDatabase when it must not be used.
    void open(const QString &path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }
    sqlite3 *handle() const { return db_; }

    // Runs statements without parameters (schema creation, pragmas). Not for outside text.
    void execScript(const QString &sql);
    qint64 lastInsertId() const;

    // Registers our SQL functions and collations on a raw connection (also used by tools).
    static void registerFunctions(sqlite3 *db);
    // A busy connection waits up to five seconds, and a check reading the file in the
    // background steps aside for its write.
    static void waitWhenBusy(sqlite3 *db);

    // Shown what an upgrade at open removes, before it is committed.
    void setUpgradeNotice(std::function<void(const QString &)> notice)
    {
        notice_ = std::move(notice);
    }
    // Called now and then while an open checks a whole file before its upgrade.
    void setProgressTick(std::function<void()> tick) { tick_ = std::move(tick); }

    // Called before the first statement that writes, inside its transaction when there is one:
    // the writes that keep the file consistent are made there, never by the open.
    void beforeWrite();
    // A prepared statement for sql, kept for the next run of the same text: a statement run once
    // per row is prepared once per loop. The caller resets it after each run; the connection
    // finalizes them when it closes. Null for text without a statement; throws DbError.
    sqlite3_stmt *preparedStatement(const QByteArray &sql);

    // Datasets whose result is still being read. Every write, and the close, first reads the
    // rest of them, so a list never mixes rows from before and after a change.
    void addLoading(Dataset *ds);
    void forgetLoading(Dataset *ds);
    void settleLoading();
    // The list the idle slices read now: the last opened, which is what the operator asked for.
    Dataset *loadingNow() const { return loading_.empty() ? nullptr : loading_.back(); }

    void watch(RowChangeWatcher *w);
    void unwatch(RowChangeWatcher *w);

private:
    void finalizeStatements();
    void installHooks();
    void resetWatchers();
    std::vector<RowChangeWatcher *> watchers_;

    sqlite3 *db_ = nullptr;
    QString path_;
    bool sequenceChecked_ = false;
    friend class Transaction; // a rollback takes the sequence raise back with it
    std::function<void(const QString &)> notice_;
    struct Prepared {
        QByteArray sql;
        sqlite3_stmt *stmt;
    };
    std::vector<Prepared> prepared_; // most recently used last
    std::vector<Dataset *> loading_;
    std::function<void()> tick_;
};

// BEGIN IMMEDIATE on construction, ROLLBACK on destruction unless commit() was called.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &db_;
    bool done_ = false;
};
