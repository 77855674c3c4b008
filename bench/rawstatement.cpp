/*
 * Wraps one SQLite prepared statement. The constructor prepares it and throws std::runtime_error
 * with the SQL and SQLite's message on failure, and the destructor finalizes it. Binding calls
 * return *this so they can be chained; step, run and reset drive the statement, and the column
 * readers read the current row. rawExec, rawScalar, readAll and readFirst build on it for
 * statements run once or read to the end.
 */
#include "rawstatement.h"

#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace
{

[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

} // namespace

RawStatement::RawStatement(sqlite3 *db, const char *sql) : db_(db)
{
    // A length of -1 reads the SQL up to its terminating zero; only the first statement is
    // prepared and any tail is ignored.
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
        fail(db, sql);
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(st_);
}

RawStatement &RawStatement::text(int i, const QByteArray &utf8)
{
    // SQLite keeps the pointer and bindings survive reset, so the bytes must stay alive until the
    // parameter is bound again or the statement is finalized.
    sqlite3_bind_text(st_, i, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    return *this;
}

RawStatement &RawStatement::real(int i, double v)
{
    sqlite3_bind_double(st_, i, v);
    return *this;
}

RawStatement &RawStatement::integer(int i, qint64 v)
{
    sqlite3_bind_int64(st_, i, v);
    return *this;
}

RawStatement &RawStatement::null(int i)
{
    sqlite3_bind_null(st_, i);
    return *this;
}

bool RawStatement::step()
{
    // Only SQLITE_ROW and SQLITE_DONE are normal results; any other code throws with the
    // statement's SQL.
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(db_, sqlite3_sql(st_));
    return false;
}

void RawStatement::run()
{
    // Rows are stepped over and dropped; the reset keeps the bindings, so a caller need rebind
    // only what changes.
    while (step()) {
    }
    reset();
}

void RawStatement::reset()
{
    sqlite3_reset(st_);
}

int RawStatement::columns() const
{
    return sqlite3_column_count(st_);
}

double RawStatement::real(int column) const
{
    return sqlite3_column_double(st_, column);
}

qint64 RawStatement::integer(int column) const
{
    return sqlite3_column_int64(st_, column);
}

QByteArray RawStatement::text(int column) const
{
    return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st_, column)),
                      sqlite3_column_bytes(st_, column));
}

QByteArrayView RawStatement::view(int column) const
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st_, column));
    return QByteArrayView(t, sqlite3_column_bytes(st_, column));
}

// Example: a row (7, 2.9, 'ab') adds 7, then 2, then 2 plus the byte 'a' (97), giving 108; a NULL
// adds nothing.
quint64 RawStatement::readRow() const
{
    quint64 sum = 0;
    const int n = sqlite3_column_count(st_);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st_, c)) {
        case SQLITE_INTEGER:
            sum += quint64(sqlite3_column_int64(st_, c));
            break;
        case SQLITE_FLOAT:
            sum += quint64(sqlite3_column_double(st_, c));
            break;
        case SQLITE_NULL:
            break;
        default: {
            const unsigned char *t = sqlite3_column_text(st_, c);
            sum += quint64(sqlite3_column_bytes(st_, c)) + (t ? t[0] : 0);
        }
        }
    }
    return sum;
}

// Numbers are written in host byte order; the text 'ab', for example, appends its type byte, 2 in
// four bytes, then 'a' and 'b', seven bytes in all.
void RawStatement::appendRow(std::string &out) const
{
    const int n = sqlite3_column_count(st_);
    for (int c = 0; c < n; ++c) {
        const int type = sqlite3_column_type(st_, c);
        out.push_back(char(type));
        switch (type) {
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(st_, c);
            out.append(reinterpret_cast<const char *>(&v), sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(st_, c);
            out.append(reinterpret_cast<const char *>(&v), sizeof v);
            break;
        }
        case SQLITE_NULL:
            break;
        default: {
            const auto *t = static_cast<const char *>(sqlite3_column_blob(st_, c));
            const quint32 bytes = quint32(sqlite3_column_bytes(st_, c));
            out.append(reinterpret_cast<const char *>(&bytes), sizeof bytes);
            out.append(t, bytes);
        }
        }
    }
}

void rawExec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // SQLite's own message is freed before throwing; when there is none, the connection's
        // message is used.
        const std::string msg = std::string(sql) + ": " + (err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

QString rawScalar(sqlite3 *db, const char *sql)
{
    RawStatement q(db, sql);
    // No row and a NULL first column both give an empty string.
    return q.step() ? QString::fromUtf8(q.text(0)) : QString();
}

qint64 readAll(RawStatement &q)
{
    return readFirst(q, std::numeric_limits<qint64>::max());
}

qint64 readFirst(RawStatement &q, qint64 limit)
{
    qint64 rows = 0;
    quint64 sum = 0;
    // The limit is tested before stepping, so no row past it is stepped; a limit of 0 reads
    // nothing but still resets.
    while (rows < limit && q.step()) {
        sum += q.readRow();
        ++rows;
    }
    q.reset();
    // The checksum only keeps the reads from being optimised away.
    static volatile quint64 sink;
    sink = sink + sum;
    return rows;
}
