#pragma once
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;

// The rows of a result, each packed into one record of a shared arena: per column a type byte,
// then an 8-byte number, the length and UTF-8 bytes of a text, or the address of the same text
// read a little earlier in that column. A large list costs a few hundred
// bytes a row instead of a QVariant and a QString per cell, and freeing it is a few big blocks.
class RowStore
{
public:
    RowStore() = default;
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    void clear();
    int size() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }

    // Appends the statement's current row (its first `columns` columns).
    void appendFrom(sqlite3_stmt *stmt, int columns);
    // Appends a row of values (qint64 or int, double, text, or invalid for NULL).
    void appendValues(const std::vector<QVariant> &values);
    // One cell of appendCells: NULL, a number, or UTF-8 text that is copied.
    struct CellValue {
        enum Kind : unsigned char { Null, Int, Float, Text };
        Kind kind = Null;
        qint64 i = 0;
        double d = 0;
        const char *text = nullptr;
        size_t bytes = 0;
    };
    // Appends a row of cells kept elsewhere, without a QVariant or a QString per cell.
    void appendCells(const CellValue *cells, int count);
    // The value as the rows were read: qint64, double, QString, or invalid for NULL.
    QVariant value(int row, int column) const;
    // Replaces one value of a row (the row's record is written anew).
    void setValue(int row, int column, const QVariant &value);

    // The records in row order; a sort reorders them without touching the bytes.
    using Record = const unsigned char *;
    Record record(int row) const { return rows_[size_t(row)]; }
    void reorder(std::vector<Record> records) { rows_ = std::move(records); }
    static QVariant valueOf(Record r, int column);
    // The record's first count cells as stored, without a QVariant or a QString: their texts
    // point into the store.
    static void cellsOf(Record r, CellValue *cells, int count);

private:
    unsigned char *allocate(size_t bytes);
    Record encode(const std::vector<QVariant> &values);

    static constexpr size_t RecentTexts = 512; // per column, by a hash of the text
    std::vector<const unsigned char *> recent_;
    std::vector<Record> rows_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    size_t used_ = 0;     // bytes used in the last block
    size_t capacity_ = 0; // size of the last block
    int columns_ = 0;
};
