/*
 * Runs SQL assembled from text lines and named parameters, and keeps the result rows in memory.
 * open() prepares its own statement, reads the first 100 rows at once and registers with the
 * Database as loading. A single-shot zero timer then reads the rest in short idle slices. Any read
 * of a row not yet loaded (value, setRecNo, recordCount) pulls rows synchronously through
 * fetchUntil. When the result ends, the statement is finalized and the dataset leaves the loading
 * list. exec() runs non-query statements through the connection's statement cache, and Field
 * converts the stored cell values for display and arithmetic.
 */
#include "data/dataset.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/rowstore.h"
#include "data/values.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <utility>

namespace
{
// Rows read by open() itself: more than a grid shows at once, and no more, as each one is
// measured by the grid before the first screen paints.
constexpr int FirstRows = 100;
// How long one idle slice reads, so the window still answers at once while a long list loads
// (the grid's measuring of the new rows comes on top of it, at a fraction of their reading).
// Each slice ends in a relayout and repaint of the grid, so a slice reads as many rows as fit
// the time: the rest of a list of a few thousand rows comes in one or two turns.
constexpr int SliceMs = 8;
// And at most this many rows: a slice of a fast long result still ends in time for a key.
constexpr int SliceRows = 8192;
} // namespace

// Doubles go through generalFormat and integers print plainly. For a DATETIME column, a stored
// value whose time is 0:00 shows as the date alone; otherwise the date is followed by the time as
// H:mm:ss.
QString Field::asString() const
{
    if (isNull())
        return {};
    switch (value_.typeId()) {
    case QMetaType::Double:
        return generalFormat(value_.toDouble());
    case QMetaType::LongLong:
        return QString::number(value_.toLongLong());
    default:
        break;
    }
    const QString s = value_.toString();
    if (dateTime_) {
        // The stored form is shown without a time-zone conversion.
        if (const auto parts = storedParts(s))
            return parts->second == QTime(0, 0)
                       ? dateText(parts->first)
                       : dateText(parts->first) + QLatin1Char(' ') +
                             parts->second.toString(QStringLiteral("H:mm:ss"));
        const QDateTime dt = dateTimeFromStored(s);
        if (dt.isValid())
            return dt.time() == QTime(0, 0) ? dateText(dt.date())
                                            : dt.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
    }
    return s;
}

double Field::asFloat() const
{
    if (isNull())
        return 0;
    if (value_.typeId() == QMetaType::Double || value_.typeId() == QMetaType::LongLong)
        return value_.toDouble();
    const QString s = value_.toString();
    // Null or blank text counts as 0 rather than failing in the text parser.
    return s.trimmed().isEmpty() ? 0 : floatFromText(s);
}

qint64 Field::asInt() const
{
    if (isNull())
        return 0;
    if (value_.typeId() == QMetaType::LongLong)
        return value_.toLongLong();
    // Non-integer values go through asFloat and the cast truncates toward zero, so 2.7 gives 2 and
    // -2.7 gives -2.
    return qint64(asFloat());
}

// Unlike asString, which falls back to the raw text, an unparsable stored value throws here.
QDateTime Field::asDateTime() const
{
    if (isNull())
        return {};
    const QString s = value_.toString();
    QDateTime dt = dateTimeFromStored(s);
    if (!dt.isValid())
        throw AppError(QStringLiteral("“%1”不是有效的日期").arg(s));
    return dt;
}

void Param::setDate(const QDate &v)
{
    // Stored with a midnight time, which asString later shows as the date alone.
    setDateTime(v.startOfDay());
}

void Param::setDateTime(const QDateTime &v)
{
    if (!v.isValid())
        throw AppError(QStringLiteral("无效的日期"));
    set(Type::DateTime, storedDateTime(v));
}

Dataset::Dataset(Database &db, const QString &name, QObject *parent)
    : QObject(parent), db_(db), rows_(std::make_unique<RowStore>())
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    // The statement is finalized and the dataset leaves the loading list, so the Database never
    // reads through a pointer to a destroyed dataset.
    if (pending_) {
        sqlite3_finalize(pending_);
        db_.forgetLoading(this);
    }
}

// The statement is finalized before the timer stops, so a slice that is already queued finds
// nothing pending. An inactive, empty dataset returns early without emitting reset.
void Dataset::close()
{
    if (pending_) {
        sqlite3_finalize(pending_);
        pending_ = nullptr;
        db_.forgetLoading(this);
    }
    if (slices_)
        slices_->stop();
    if (!active_ && rows_->empty())
        return;
    active_ = false;
    rows_->clear();
    names_.clear();
    dateTime_.clear();
    declared_.clear();
    current_ = -1;
    eof_ = true;
    Q_EMIT reset();
}

// Replaces both the text and the parameters; parameters set before this call are gone.
void Dataset::sql(const QStringList &lines)
{
    close();
    lines_.clear();
    params_.clear();
    for (const QString &l : lines)
        addSql(l);
}

void Dataset::addSql(const QString &line)
{
    // Any quote is rejected, so literal values cannot be written into the text and must be bound
    // as parameters.
    if (line.contains(QLatin1Char('\'')) || line.contains(QLatin1Char('"')))
        throw DbError(QStringLiteral("SQL 文本不能含有引号，值须以参数传入: %1").arg(line));
    lines_ << line;
}

// ":Name" and "name" give the same key, so the lookup ignores case and the leading colon.
static QString paramKey(QString name)
{
    if (name.startsWith(QLatin1Char(':')))
        name.remove(0, 1);
    return name.toLower();
}

// Creates an entry when the name is new, so setting a value never fails on an unknown name.
Param &Dataset::param(const QString &name)
{
    return params_[paramKey(name)];
}

namespace
{

[[noreturn]] void fail(sqlite3 *db, const QString &sql)
{
    throw DbError(sqlite3_extended_errcode(db),
                  QStringLiteral("%1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql));
}

} // namespace

// Every parameter the statement names must have been set, or this throws; a parameter left unset
// is never bound as NULL. An unnamed "?" parameter looks up the empty key.
void Dataset::bindAll(void *p)
{
    auto *stmt = static_cast<sqlite3_stmt *>(p);
    const int n = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= n; ++i) {
        const char *raw = sqlite3_bind_parameter_name(stmt, i);
        const QString key = paramKey(QString::fromUtf8(raw ? raw : ""));
        auto it = params_.constFind(key);
        if (it == params_.constEnd() || it->type() == Param::Type::Unset)
            throw DbError(QStringLiteral("参数 %1 未赋值").arg(key));
        const QVariant v = it->value();
        switch (it->type()) {
        case Param::Type::Null:
            sqlite3_bind_null(stmt, i);
            break;
        case Param::Type::Float:
            sqlite3_bind_double(stmt, i, v.toDouble());
            break;
        case Param::Type::Int:
            sqlite3_bind_int64(stmt, i, v.toLongLong());
            break;
        // Text and date-time parameters arrive here, date-times already in their stored text form.
        default: {
            // Empty text is bound as '' (never NULL), or "x = :x" would match nothing.
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i, b.isNull() ? "" : b.constData(), int(b.size()),
                              SQLITE_TRANSIENT);
        }
        }
    }
}

// Runs a statement to its end and discards any rows, returning sqlite3_changes. The statement
// comes from the connection's cache. A writing statement first finishes every loading list and
// lets the Database do its pre-write step. Text holding no statement returns 0.
int Dataset::exec()
{
    sqlite3 *db = db_.handle();
    if (!db)
        throw DbError(QStringLiteral("数据库未连接"));
    close();
    const QString sql = sqlText();
    sqlite3_stmt *st = db_.preparedStatement(sql.toUtf8());
    if (!st)
        return 0;
    if (!sqlite3_stmt_readonly(st)) {
        db_.settleLoading();
        db_.beforeWrite();
    }
    // Reset after every run, also a failed one: a kept statement must not hold a lock.
    struct Reset {
        sqlite3_stmt *s;
        ~Reset()
        {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{st};
    bindAll(st);
    int rc;
    // Result rows are stepped past unread, so a statement returning rows still runs to completion.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(db, sql);
    return sqlite3_changes(db);
}

// The statement is prepared here rather than taken from the shared cache, because it stays open
// across turns of the event loop and only this dataset finalizes it.
void Dataset::open()
{
    sqlite3 *db = db_.handle();
    if (!db)
        throw DbError(QStringLiteral("数据库未连接"));
    close();
    const QString sql = sqlText();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        fail(db, sql);
    if (!st)
        throw DbError(QStringLiteral("没有查询语句"));
    // Registered before binding, so the close() on a bind failure finalizes the statement and also
    // removes it from the loading list.
    pending_ = st;
    pendingSql_ = sql;
    db_.addLoading(this);
    try {
        bindAll(st);
    } catch (...) {
        close();
        throw;
    }
    const int cols = sqlite3_column_count(st);
    names_.clear();
    declared_.clear();
    // A column counts as date-time when its declared type starts with DATETIME. An expression
    // column has no declared type, so it is never treated as date-time.
    dateTime_.assign(size_t(cols), false);
    for (int c = 0; c < cols; ++c) {
        names_ << QString::fromUtf8(sqlite3_column_name(st, c));
        const QString decl = QString::fromUtf8(sqlite3_column_decltype(st, c)).toUpper();
        declared_ << decl;
        dateTime_[size_t(c)] = decl.startsWith(QLatin1String("DATETIME"));
    }
    try {
        // Row index 99 means rows 0 to 99, that is FirstRows rows, or fewer if the result ends
        // sooner.
        fetchUntil(FirstRows - 1);
    } catch (...) {
        close();
        throw;
    }
    // Set only after the first read, so that read emits no rowsAppended and no early reset;
    // listeners get a single reset below.
    active_ = true;
    current_ = rows_->empty() ? -1 : 0;
    eof_ = rows_->empty();
    if (pending_) {
        if (!slices_) {
            slices_ = new QTimer(this);
            // A single shot started again after each turn: a repeating zero timer may fire twice
            // in one pass of the event loop.
            slices_->setSingleShot(true);
            slices_->setInterval(0);
            connect(slices_, &QTimer::timeout, this, &Dataset::fetchSlice);
        }
        // Makes the first timer turn a skip; see fetchSlice.
        sliceWaits_ = true;
        slices_->start();
    }
    Q_EMIT reset();
    Q_EMIT currentChanged(current_);
}

// Steps the pending statement until row index row is loaded or the result ends. With a budget, the
// clock is checked only when the count reaches a multiple of 256 (256, 512, ...), so an 8 ms
// budget may run slightly over. At the end of the result, the statement is finalized and the list
// leaves the loading set. On a step error the loaded rows are discarded and DbError is thrown.
void Dataset::fetchUntil(int row, int budgetMs) const
{
    // Every read of a cell comes here: a row already read costs no clock.
    if (!pending_ || row < rows_->size())
        return;
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt *st = pending_;
    const int cols = int(names_.size());
    const int before = rows_->size();
    int rc = SQLITE_ROW;
    while (rows_->size() <= row) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            break;
        rows_->appendFrom(st, cols);
        if (budgetMs > 0 && (rows_->size() & 255) == 0 && clock.elapsed() >= budgetMs)
            break;
    }
    auto *self = const_cast<Dataset *>(this);
    if (rc != SQLITE_ROW) {
        pending_ = nullptr;
        db_.forgetLoading(self);
        if (slices_)
            slices_->stop();
        // The error code and message are read before sqlite3_finalize, which could change them.
        const int code = sqlite3_extended_errcode(db_.handle());
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_.handle()));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            // Part of a result is no result: the list is emptied rather than shown short.
            rows_->clear();
            if (active_) {
                self->current_ = -1;
                self->eof_ = true;
                Q_EMIT self->reset();
            }
            throw DbError(code, QStringLiteral("%1\n%2").arg(message, pendingSql_));
        }
    }
    // Only an open, visible list reports new rows.
    if (active_ && rows_->size() > before)
        Q_EMIT self->rowsAppended(rows_->size());
}

void Dataset::finishLoading() const
{
    // Reads the whole remaining result.
    fetchUntil(INT_MAX - 1);
}

void Dataset::fetchAll() const
{
    finishLoading();
}

// The scope guard restarts the timer on every exit while rows remain, including the skipped first
// turn and turns yielded to another list.
void Dataset::fetchSlice()
{
    // The turn after open() paints the first screen, whatever order it takes its events in; the
    // reading of the rest starts on the next.
    const auto again = qScopeGuard([this] {
        if (pending_)
            slices_->start();
    });
    if (std::exchange(sliceWaits_, false))
        return;
    // One list at a time: a turn of the event loop reads one slice whatever the number of lists.
    if (db_.loadingNow() != this)
        return;
    try {
        // Targets SliceRows rows past what is loaded, clamped below INT_MAX. With 100 rows loaded,
        // it reads up to row 8291 unless SliceMs passes first.
        fetchUntil(int(std::min<qint64>(qint64(rows_->size()) + SliceRows - 1, INT_MAX - 1)),
                   SliceMs);
    } catch (const std::exception &e) {
        // Nobody waits for this slice: the next call that needs the rows finds the list empty.
        std::fprintf(stderr, "%s\n", e.what());
    }
}

// Reads at most one row to decide.
bool Dataset::isEmpty() const
{
    if (rows_->empty())
        fetchUntil(0);
    return rows_->empty();
}

// Forces the whole result to be read.
int Dataset::recordCount() const
{
    finishLoading();
    return rows_->size();
}

// Counts only the rows loaded so far and never reads more.
int Dataset::loadedCount() const
{
    return rows_->size();
}

// Shows rows built elsewhere, with no statement behind them, so nothing is pending and no slices
// run. When declared is shorter than names, the extra columns are not date-time.
void Dataset::openRows(const QStringList &names, const QStringList &declared,
                       std::unique_ptr<RowStore> rows)
{
    close();
    names_ = names;
    declared_ = declared;
    dateTime_.assign(size_t(names.size()), false);
    for (int c = 0; c < declared.size(); ++c)
        dateTime_[size_t(c)] = declared[c].startsWith(QLatin1String("DATETIME"));
    rows_ = std::move(rows);
    active_ = true;
    current_ = rows_->empty() ? -1 : 0;
    eof_ = rows_->empty();
    Q_EMIT reset();
    Q_EMIT currentChanged(current_);
}

// Keeps the position, clamped to the new size: row 50 in a result that now has 30 rows becomes row
// 29.
void Dataset::refresh()
{
    const int row = current_;
    open();
    if (row >= 0 && !isEmpty())
        setRecNo(std::min(row, recordCount() - 1));
}

namespace
{

// Cells of different kinds are unequal, so Int 1 and Float 1.0 differ.
bool sameCell(const RowStore::CellValue &a, const RowStore::CellValue &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case RowStore::CellValue::Null:
        return true;
    case RowStore::CellValue::Int:
        return a.i == b.i;
    case RowStore::CellValue::Float:
        // Bit for bit: a value read again is the same double.
        return std::memcmp(&a.d, &b.d, sizeof a.d) == 0;
    case RowStore::CellValue::Text:
        return a.bytes == b.bytes && std::memcmp(a.text, b.text, a.bytes) == 0;
    }
    return false;
}

} // namespace

// Runs the query again in a temporary dataset and reads it fully. When the column names and row
// count match, only the changed cells are replaced, each with a valueChanged signal instead of a
// reset. Otherwise, or when this list is inactive or still loading, it does a plain open(). Either
// way the position ends on the first row.
void Dataset::reopenInPlace()
{
    if (!active_ || pending_) {
        open();
        return;
    }
    Dataset fresh(db_, name());
    fresh.lines_ = lines_;
    fresh.params_ = params_;
    fresh.open();
    fresh.fetchAll();
    if (fresh.names_ != names_ || fresh.rows_->size() != rows_->size()) {
        open();
        return;
    }
    const int cols = int(names_.size());
    for (int r = 0; r < rows_->size(); ++r)
        for (int c = 0; c < cols; ++c)
            if (!sameCell(rows_->cell(r, c), fresh.rows_->cell(r, c)))
                setCachedValue(r, c, fresh.rows_->value(r, c));
    first();
}

// At the last row, eof_ is set and the position stays where it is.
void Dataset::next()
{
    fetchUntil(current_ + 1);
    if (current_ + 1 < rows_->size())
        setRecNo(current_ + 1);
    else
        eof_ = true;
}

void Dataset::prior()
{
    if (current_ > 0)
        setRecNo(current_ - 1);
}

// Clamps the requested row: asking for row 500 in a 120-row result lands on row 119. Any
// successful move clears eof_. Moving to the current row emits no signal.
void Dataset::setRecNo(int row)
{
    fetchUntil(row);
    if (rows_->empty()) {
        current_ = -1;
        eof_ = true;
        return;
    }
    row = std::clamp(row, 0, rows_->size() - 1);
    eof_ = false;
    if (row == current_)
        return;
    current_ = row;
    Q_EMIT currentChanged(current_);
}

// The first case-insensitive match wins; -1 means the name is not found.
int Dataset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Loads rows up to the requested one on demand. An out-of-range row or column gives a null Field.
Field Dataset::value(int row, int column) const
{
    if (row < 0 || column < 0 || column >= names_.size())
        return {};
    fetchUntil(row);
    if (row >= rows_->size())
        return {};
    return Field(rows_->value(row, column), dateTime_[size_t(column)]);
}

// Unlike value(), these read no further rows, so a row not yet loaded gives an empty result.
RowStore::CellValue Dataset::cell(int row, int column) const
{
    if (row < 0 || row >= rows_->size() || column < 0 || column >= names_.size())
        return {};
    return rows_->cell(row, column);
}

std::uint32_t Dataset::valueKey(int row, int column) const
{
    if (row < 0 || row >= rows_->size() || column < 0 || column >= names_.size())
        return 0;
    return rows_->valueKey(row, column);
}

// An unknown name throws. With no current row (current_ -1), the result is a null Field.
Field Dataset::field(const QString &name) const
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1: 没有字段 %2").arg(objectName(), name));
    return value(current_, c);
}

// Compares display text from asString, so a number matches its formatted form. Reads the whole
// result and stops at the first match.
bool Dataset::locate(const QString &fieldName, const QVariant &value, bool caseInsensitive,
                     bool partialKey)
{
    const int c = fieldIndex(fieldName);
    if (c < 0)
        return false;
    const QString wanted = Field(value, false).asString();
    const auto cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int n = recordCount();
    for (int r = 0; r < n; ++r) {
        const QString have = this->value(r, c).asString();
        if (partialKey ? have.startsWith(wanted, cs) : have.compare(wanted, cs) == 0) {
            setRecNo(r);
            return true;
        }
    }
    return false;
}

// Changes only the in-memory copy; no SQL runs.
void Dataset::setCachedValue(int row, int column, const QVariant &value)
{
    if (row < 0 || column < 0 || column >= names_.size())
        return;
    fetchUntil(row);
    if (row >= rows_->size())
        return;
    rows_->setValue(row, column, value);
    Q_EMIT valueChanged(row, column);
}

// Each key is a column and a flag that is true for ascending. The stable sort keeps equal rows in
// their previous order. Values QVariant cannot order fall through to the next key, and the current
// row is followed to its new position.
void Dataset::sortRows(const QList<QPair<int, bool>> &keys)
{
    finishLoading();
    if (rows_->empty() || keys.isEmpty())
        return;
    // The key values are read once, not at every comparison.
    const int n = rows_->size();
    std::vector<std::vector<QVariant>> keyValues(size_t(keys.size()));
    for (qsizetype k = 0; k < keys.size(); ++k) {
        keyValues[size_t(k)].reserve(size_t(n));
        for (int r = 0; r < n; ++r)
            keyValues[size_t(k)].push_back(rows_->value(r, keys[k].first));
    }
    std::vector<int> order(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        order[size_t(r)] = r;
    auto less = [&](int a, int b) {
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const auto &column = keyValues[size_t(k)];
            const auto ord = QVariant::compare(column[size_t(a)], column[size_t(b)]);
            if (ord == QPartialOrdering::Less)
                return keys[k].second;
            if (ord == QPartialOrdering::Greater)
                return !keys[k].second;
        }
        return false;
    };
    std::stable_sort(order.begin(), order.end(), less);
    int moved = 0;
    for (int r = 0; r < n; ++r)
        if (order[size_t(r)] == current_)
            moved = r;
    rows_->reorder(order);
    current_ = moved;
    Q_EMIT reset();
    Q_EMIT currentChanged(current_);
}

// Replaces q's text and clears its parameters, so sql must take none. q is left closed afterwards.
QStringList columnValues(Dataset &q, const QString &sql, const QString &field)
{
    q.sql({sql});
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(field).asString();
    q.close();
    return out;
}
