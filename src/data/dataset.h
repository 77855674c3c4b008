#pragma once
#include "data/rowstore.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Database;
class QTimer;
struct sqlite3_stmt;

// One value read from a dataset. Null reads as "" / 0.
class Field
{
public:
    Field() = default;
    Field(QVariant value, bool dateTime) : value_(std::move(value)), dateTime_(dateTime) {}
    bool isNull() const { return !value_.isValid() || value_.isNull(); }
    QVariant value() const { return value_; }
    // Floats in general format ("5", "0.3"); date-time columns as "YYYY-MM-DD" at midnight,
    // else "YYYY-MM-DD H:MM:SS".
    QString asString() const;
    double asFloat() const; // throws AppError for text that is not a number
    qint64 asInt() const;
    bool asBool() const { return asInt() != 0; }
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }

private:
    QVariant value_;
    bool dateTime_ = false;
};

// A named parameter, bound with the type of its column.
class Param
{
public:
    enum class Type { Unset, Null, Text, Float, Int, DateTime };
    void setString(const QString &v) { set(Type::Text, v); }
    void setFloat(double v) { set(Type::Float, v); }
    void setInt(qint64 v) { set(Type::Int, v); }
    void setBool(bool v) { set(Type::Int, qint64(v ? 1 : 0)); }
    void setDate(const QDate &v); // midnight of that day
    void setDateTime(const QDateTime &v);
    void setNull() { set(Type::Null, QVariant()); }
    Type type() const { return type_; }
    QVariant value() const { return value_; }

private:
    void set(Type t, const QVariant &v)
    {
        type_ = t;
        value_ = v;
    }
    Type type_ = Type::Unset;
    QVariant value_;
};

// The program's query component: SQL text given line by line, parameters bound by name,
// exec() for statements without result, open() loading every row into memory with a current
// row. Values only arrive by binding: SQL text with a quote character is refused.
//
// open() returns with the first screen of rows read; the rest is read in small slices while the
// event loop is idle, one list at a time (the last opened first). Whatever needs the whole result
// (recordCount, last, locate, a sort, a row not yet read) reads the rest first, and so does every
// write on the connection and its close, so the rows are always those the query found when it was
// opened.
class Dataset : public QObject
{
    Q_OBJECT
public:
    Dataset(Database &db, const QString &name, QObject *parent = nullptr);
    ~Dataset() override;
    QString name() const { return objectName(); }
    Database &database() const { return db_; }

    void close();
    void sql(const QStringList &lines); // closes, replaces the text and forgets the parameters
    void clearSql() { sql({}); }
    void addSql(const QString &line);
    QString sqlText() const { return lines_.join(QLatin1Char('\n')); }
    Param &param(const QString &name); // with or without the leading ':'

    int exec();     // rows changed
    void open();    // runs the query, current row = first
    void refresh(); // runs the same query again, keeping the current row where possible
    // Runs the same query again and goes to the first row. When the same columns and the same
    // number of rows come back, only the values that differ are changed in place (valueChanged),
    // as setCachedValue would: a grid whose shown values stayed the same keeps its widths and
    // needs no repaint. Otherwise the rows are replaced as open() does.
    void reopenInPlace();
    // Opens on rows made elsewhere (an index in memory) as open() would have read them, with
    // their column names and declared types. The SQL text and parameters stay for open().
    void openRows(const QStringList &names, const QStringList &declared,
                  std::unique_ptr<RowStore> rows);

    bool active() const { return active_; }
    bool isEmpty() const;
    int recordCount() const; // reads the rest of the result first
    // The rows read so far, and whether rows remain to be read.
    int loadedCount() const;
    bool loading() const { return pending_ != nullptr; }
    // Reads the rest of the result now; throws DbError when the file cannot be read.
    void fetchAll() const;
    void first() { setRecNo(0); }
    void last() { setRecNo(recordCount() - 1); }
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return current_ <= 0; }
    int recNo() const { return current_; } // 0-based, -1 when empty
    void setRecNo(int row);

    QStringList fieldNames() const { return names_; }
    int fieldIndex(const QString &name) const; // -1 when unknown
    Field field(const QString &name) const;    // of the current row; throws for an unknown name
    Field fieldByName(const QString &name) const { return field(name); }
    Field value(int row, int column) const;
    // A cell of a row read so far as it is kept (a text points into the rows until they change);
    // a NULL cell for a row or column outside them.
    RowStore::CellValue cell(int row, int column) const;
    // The same key for the same value of a column among the rows read so far, a different one
    // for another value, without reading the value; 0 for NULL and outside the rows.
    std::uint32_t valueKey(int row, int column) const;
    bool isDateTimeColumn(int column) const
    {
        return column >= 0 && column < int(dateTime_.size()) && dateTime_[size_t(column)];
    }
    // The declared type of a table column ("TEXT", "REAL", "DATETIME"...); empty for expressions.
    QString declaredType(int column) const { return declared_.value(column); }

    // Moves to the first row whose field equals value (as text); false leaves the row as it was.
    bool locate(const QString &fieldName, const QVariant &value, bool caseInsensitive = true,
                bool partialKey = false);
    // Changes a value in memory only (the grid writes edits to the table itself).
    void setCachedValue(int row, int column, const QVariant &value);
    // Sorts the rows in memory by the given columns (ascending when true).
    void sortRows(const QList<QPair<int, bool>> &keys);

Q_SIGNALS:
    void reset();                 // opened, closed or rows reordered
    void rowsAppended(int count); // more rows were read; count is the new loadedCount()
    void currentChanged(int row); // the current row moved
    void valueChanged(int row, int column);

private:
    void bindAll(void *stmt);
    // Reads rows until `row` is read (or the result ends), at most for `budgetMs` when set.
    void fetchUntil(int row, int budgetMs = 0) const;
    void finishLoading() const;
    void fetchSlice();

    Database &db_;
    QStringList lines_;
    QHash<QString, Param> params_;
    bool active_ = false;
    bool eof_ = true;
    int current_ = -1;
    QStringList names_;
    std::vector<bool> dateTime_;
    QStringList declared_;
    std::unique_ptr<RowStore> rows_;
    // The statement still being read, and what reads it while the event loop is idle.
    mutable sqlite3_stmt *pending_ = nullptr;
    QTimer *slices_ = nullptr;
    bool sliceWaits_ = false; // the turn after open() is the first screen's paint
    QString pendingSql_;
};

// Runs a statement without parameters on q and returns one field of every row, as text.
QStringList columnValues(Dataset &q, const QString &sql, const QString &field);
