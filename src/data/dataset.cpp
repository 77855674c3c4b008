#include "data/dataset.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/values.h"

#include <algorithm>
#include <sqlite3.h>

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
    return s.trimmed().isEmpty() ? 0 : floatFromText(s);
}

qint64 Field::asInt() const
{
    if (isNull())
        return 0;
    if (value_.typeId() == QMetaType::LongLong)
        return value_.toLongLong();
    return qint64(asFloat());
}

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

void Param::setDate(const QDate &v) { setDateTime(v.startOfDay()); }

void Param::setDateTime(const QDateTime &v)
{
    if (!v.isValid())
        throw AppError(QStringLiteral("无效的日期"));
    set(Type::DateTime, storedDateTime(v));
}

Dataset::Dataset(Database &db, const QString &name, QObject *parent) : QObject(parent), db_(db)
{
    setObjectName(name);
}

void Dataset::close()
{
    if (!active_ && rows_.empty())
        return;
    active_ = false;
    rows_.clear();
    names_.clear();
    dateTime_.clear();
    declared_.clear();
    current_ = -1;
    eof_ = true;
    Q_EMIT reset();
}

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
    if (line.contains(QLatin1Char('\'')) || line.contains(QLatin1Char('"')))
        throw DbError(QStringLiteral("SQL 文本不能含有引号，值须以参数传入: %1").arg(line));
    lines_ << line;
}

static QString paramKey(QString name)
{
    if (name.startsWith(QLatin1Char(':')))
        name.remove(0, 1);
    return name.toLower();
}

Param &Dataset::param(const QString &name) { return params_[paramKey(name)]; }

namespace {

struct Stmt {
    sqlite3_stmt *s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

[[noreturn]] void fail(sqlite3 *db, const QString &sql)
{
    throw DbError(sqlite3_extended_errcode(db),
                  QStringLiteral("%1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql));
}

} // namespace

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
        default: {
            // Empty text is bound as '' (never NULL), or "x = :x" would match nothing.
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i, b.isNull() ? "" : b.constData(), int(b.size()),
                              SQLITE_TRANSIENT);
        }
        }
    }
}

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
    if (!sqlite3_stmt_readonly(st))
        db_.beforeWrite();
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
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(db, sql);
    return sqlite3_changes(db);
}

void Dataset::open()
{
    sqlite3 *db = db_.handle();
    if (!db)
        throw DbError(QStringLiteral("数据库未连接"));
    close();
    const QString sql = sqlText();
    const QByteArray utf8 = sql.toUtf8();
    Stmt st;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st.s, nullptr) != SQLITE_OK)
        fail(db, sql);
    if (!st.s)
        throw DbError(QStringLiteral("没有查询语句"));
    bindAll(st.s);
    const int cols = sqlite3_column_count(st.s);
    names_.clear();
    declared_.clear();
    dateTime_.assign(size_t(cols), false);
    for (int c = 0; c < cols; ++c) {
        names_ << QString::fromUtf8(sqlite3_column_name(st.s, c));
        const QString decl = QString::fromUtf8(sqlite3_column_decltype(st.s, c)).toUpper();
        declared_ << decl;
        dateTime_[size_t(c)] = decl.startsWith(QLatin1String("DATETIME"));
    }
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        std::vector<QVariant> row(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st.s, c)) {
            case SQLITE_INTEGER:
                row[size_t(c)] = QVariant(qint64(sqlite3_column_int64(st.s, c)));
                break;
            case SQLITE_FLOAT:
                row[size_t(c)] = QVariant(sqlite3_column_double(st.s, c));
                break;
            case SQLITE_NULL:
                break;
            default:
                row[size_t(c)] = QVariant(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st.s, c)),
                    sqlite3_column_bytes(st.s, c)));
            }
        }
        rows_.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        rows_.clear();
        fail(db, sql);
    }
    active_ = true;
    current_ = rows_.empty() ? -1 : 0;
    eof_ = rows_.empty();
    Q_EMIT reset();
    Q_EMIT currentChanged(current_);
}

void Dataset::openRows(const QStringList &names, const QStringList &declared,
                       std::vector<std::vector<QVariant>> rows)
{
    close();
    names_ = names;
    declared_ = declared;
    dateTime_.assign(size_t(names.size()), false);
    for (int c = 0; c < declared.size(); ++c)
        dateTime_[size_t(c)] = declared[c].startsWith(QLatin1String("DATETIME"));
    rows_ = std::move(rows);
    active_ = true;
    current_ = rows_.empty() ? -1 : 0;
    eof_ = rows_.empty();
    Q_EMIT reset();
    Q_EMIT currentChanged(current_);
}

void Dataset::refresh()
{
    const int row = current_;
    open();
    if (row >= 0 && !rows_.empty())
        setRecNo(std::min(row, recordCount() - 1));
}

void Dataset::next()
{
    if (current_ + 1 < recordCount())
        setRecNo(current_ + 1);
    else
        eof_ = true;
}

void Dataset::prior()
{
    if (current_ > 0)
        setRecNo(current_ - 1);
}

void Dataset::setRecNo(int row)
{
    if (rows_.empty()) {
        current_ = -1;
        eof_ = true;
        return;
    }
    row = std::clamp(row, 0, recordCount() - 1);
    eof_ = false;
    if (row == current_)
        return;
    current_ = row;
    Q_EMIT currentChanged(current_);
}

int Dataset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Dataset::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= names_.size())
        return {};
    return Field(rows_[size_t(row)][size_t(column)], dateTime_[size_t(column)]);
}

Field Dataset::field(const QString &name) const
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1: 没有字段 %2").arg(objectName(), name));
    return value(current_, c);
}

bool Dataset::locate(const QString &fieldName, const QVariant &value, bool caseInsensitive,
                     bool partialKey)
{
    const int c = fieldIndex(fieldName);
    if (c < 0)
        return false;
    const QString wanted = Field(value, false).asString();
    const auto cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < recordCount(); ++r) {
        const QString have = this->value(r, c).asString();
        if (partialKey ? have.startsWith(wanted, cs) : have.compare(wanted, cs) == 0) {
            setRecNo(r);
            return true;
        }
    }
    return false;
}

void Dataset::setCachedValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= names_.size())
        return;
    rows_[size_t(row)][size_t(column)] = value;
    Q_EMIT valueChanged(row, column);
}

void Dataset::sortRows(const QList<QPair<int, bool>> &keys)
{
    if (rows_.empty() || keys.isEmpty())
        return;
    std::vector<QVariant> currentRow = current_ >= 0 ? rows_[size_t(current_)] : std::vector<QVariant>{};
    auto less = [&](const std::vector<QVariant> &a, const std::vector<QVariant> &b) {
        for (const auto &[col, asc] : keys) {
            const QVariant &x = a[size_t(col)];
            const QVariant &y = b[size_t(col)];
            const auto ord = QVariant::compare(x, y);
            if (ord == QPartialOrdering::Less)
                return asc;
            if (ord == QPartialOrdering::Greater)
                return !asc;
        }
        return false;
    };
    std::stable_sort(rows_.begin(), rows_.end(), less);
    auto it = std::find(rows_.begin(), rows_.end(), currentRow);
    current_ = it == rows_.end() ? 0 : int(it - rows_.begin());
    Q_EMIT reset();
    Q_EMIT currentChanged(current_);
}
