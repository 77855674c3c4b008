#pragma once
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;

// The rows of a result as one 4-byte code per cell, the rows one after another in large blocks.
// A code holds NULL, a small integer or an amount of at most two decimals itself (most prices,
// quantities and amounts); any other value is kept once in its column's pool
// (a document's party on each of its lines, a goods name on each of its batches, the same price
// on many lines) and the code refers to it. A long list costs little more than its codes, a cell
// is read in one step, and freeing the list is a few big blocks.
class RowStore
{
public:
    RowStore();
    ~RowStore();
    // Some rows of another store, in the given order, read where that store keeps them: a list
    // found in an index in memory costs its row numbers only. The other store may go on adding
    // rows; the rows chosen must stay as they are. An edit first copies the chosen rows.
    static std::unique_ptr<RowStore> selection(std::shared_ptr<const RowStore> from,
                                               std::vector<std::uint32_t> rows);
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    void clear();
    int size() const { return rows_; }
    bool empty() const { return rows_ == 0; }

    // Appends the statement's current row (its first `columns` columns; the same for every row).
    void appendFrom(sqlite3_stmt *stmt, int columns);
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
    // The same without a QVariant or a QString: its text points into the store and stays valid
    // until the store is cleared.
    CellValue cell(int row, int column) const;
    // Whether the cell holds a number (an integer or a float), without making its value.
    bool isNumber(int row, int column) const;
    // The same key for the same value of a column, a different one for another value; NULL is 0.
    std::uint32_t valueKey(int row, int column) const { return code(row, column); }
    // Replaces one value of a row (qint64 or int, double, text, or invalid for NULL).
    void setValue(int row, int column, const QVariant &value);
    // Puts the rows in a new order: order[i] is the row that was at i until now.
    void reorder(const std::vector<int> &order);

private:
    struct Column;
    std::uint32_t *newRow(int columns);
    std::uint32_t code(int row, int column) const;
    std::uint32_t &codeAt(int row, int column);
    std::uint32_t encode(Column &column, const CellValue &cell);
    std::uint32_t addText(Column &column, const char *text, size_t bytes);
    struct TextLookup;
    static bool sameAsLast(Column &column, const char *text, size_t bytes, std::uint32_t &code);
    static void startLookup(TextLookup &lookup);
    static void probeLookup(TextLookup &lookup);
    void finishLookup(TextLookup &lookup);
    std::uint32_t addNumber(Column &column, std::uint64_t bits);
    unsigned char *allocate(size_t bytes);
    void ownRows();

    int rows_ = 0;
    int columns_ = 0;
    std::vector<Column> pools_;
    std::vector<TextLookup> lookups_; // the texts of the row being appended not found at once
    // Rows of codes in blocks that are never moved: a first block of a few rows, then blocks as
    // large as all before them together up to 2^blockShift_ rows (about a megabyte), then blocks
    // of that size. A short list takes little, and a long one is never copied as it grows.
    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
    int blockShift_ = 0;
    int firstShift_ = 0; // the first block holds 2^firstShift_ rows
    const std::uint32_t *storedRow(size_t stored) const;
    // The stored row shown at each place after a sort; empty while the rows are in read order.
    std::vector<std::uint32_t> order_;
    // The texts of the pools, in blocks.
    std::vector<std::unique_ptr<unsigned char[]>> textBlocks_;
    size_t used_ = 0;     // bytes used in the last text block
    size_t capacity_ = 0; // size of the last text block
    // A selection: the store whose rows order_ names (the rows here are then all in order_).
    std::shared_ptr<const RowStore> shared_;
};
