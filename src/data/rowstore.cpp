#include "data/rowstore.h"

#include <cstdint>
#include <cstring>
#include <sqlite3.h>

namespace
{

// Ref: the address of an earlier Text cell of the same store with the same text.
enum Tag : unsigned char { Null = 0, Int = 1, Float = 2, Text = 3, Ref = 4 };
constexpr size_t BlockSize = size_t(1) << 20;

size_t varintSize(size_t n)
{
    size_t s = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++s;
    }
    return s;
}

unsigned char *putVarint(unsigned char *p, size_t n)
{
    while (n >= 0x80) {
        *p++ = static_cast<unsigned char>(n | 0x80);
        n >>= 7;
    }
    *p++ = static_cast<unsigned char>(n);
    return p;
}

const unsigned char *getVarint(const unsigned char *p, size_t &n)
{
    n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *p++;
        n |= size_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return p;
    }
}

// Past the cell at p.
const unsigned char *skip(const unsigned char *p)
{
    switch (*p++) {
    case Int:
    case Float:
    case Ref:
        return p + 8;
    case Text: {
        size_t n;
        p = getVarint(p, n);
        return p + n;
    }
    default:
        return p;
    }
}

// One cell to write: what appendFrom and setValue both encode.
struct Cell {
    unsigned char tag = Null;
    qint64 i = 0;
    double d = 0;
    const char *text = nullptr;
    size_t bytes = 0;

    size_t size() const
    {
        switch (tag) {
        case Int:
        case Float:
            return 9;
        case Text:
            return 1 + varintSize(bytes) + bytes;
        default:
            return 1;
        }
    }
    unsigned char *write(unsigned char *p) const
    {
        *p++ = tag;
        switch (tag) {
        case Int:
            std::memcpy(p, &i, 8);
            return p + 8;
        case Float:
            std::memcpy(p, &d, 8);
            return p + 8;
        case Text:
            p = putVarint(p, bytes);
            if (bytes)
                std::memcpy(p, text, bytes);
            return p + bytes;
        default:
            return p;
        }
    }
};

} // namespace

void RowStore::clear()
{
    // Swapped out, so the memory is really returned.
    std::vector<Record>().swap(rows_);
    std::vector<std::unique_ptr<unsigned char[]>>().swap(blocks_);
    std::vector<const unsigned char *>().swap(recent_);
    used_ = capacity_ = 0;
    columns_ = 0;
}

unsigned char *RowStore::allocate(size_t bytes)
{
    if (blocks_.empty() || used_ + bytes > capacity_) {
        capacity_ = std::max(BlockSize, bytes);
        // Not zeroed: every byte handed out is written before it is read.
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(capacity_));
        used_ = 0;
    }
    unsigned char *p = blocks_.back().get() + used_;
    used_ += bytes;
    return p;
}

void RowStore::appendFrom(sqlite3_stmt *stmt, int columns)
{
    columns_ = columns;
    thread_local std::vector<Cell> cells;
    cells.resize(size_t(columns));
    size_t bytes = 0;
    for (int c = 0; c < columns; ++c) {
        Cell &cell = cells[size_t(c)];
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
            cell.tag = Int;
            cell.i = sqlite3_column_int64(stmt, c);
            break;
        case SQLITE_FLOAT:
            cell.tag = Float;
            cell.d = sqlite3_column_double(stmt, c);
            break;
        case SQLITE_NULL:
            cell.tag = Null;
            break;
        default:
            // Blobs are kept as their text, as they were read before.
            cell.tag = Text;
            cell.text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            cell.bytes = size_t(sqlite3_column_bytes(stmt, c));
        }
        bytes += cell.size();
    }
    // A text met a little earlier in the same column (a document's party on each of its lines,
    // a goods name on each of its batches) is kept once and referred to.
    // Not for a short list, which would spend more on the table than it saves.
    if (rows_.size() < RecentTexts) {
        unsigned char *p = allocate(bytes);
        rows_.push_back(p);
        for (const Cell &cell : cells)
            p = cell.write(p);
        return;
    }
    if (recent_.size() != size_t(columns) * RecentTexts)
        recent_.assign(size_t(columns) * RecentTexts, nullptr);
    thread_local std::vector<const unsigned char **> refs;
    refs.assign(size_t(columns), nullptr);
    for (int c = 0; c < columns; ++c) {
        const Cell &cell = cells[size_t(c)];
        if (cell.tag != Text || cell.size() <= 9)
            continue;
        std::uint32_t h = 2166136261u;
        for (size_t k = 0; k < cell.bytes; ++k)
            h = (h ^ static_cast<unsigned char>(cell.text[k])) * 16777619u;
        const unsigned char **slot = &recent_[size_t(c) * RecentTexts + (h % RecentTexts)];
        refs[size_t(c)] = slot;
        if (const unsigned char *seen = *slot) {
            size_t n;
            const unsigned char *text = getVarint(seen + 1, n);
            if (n == cell.bytes && std::memcmp(text, cell.text, n) == 0) {
                bytes -= cell.size() - 9;
                continue;
            }
        }
    }
    unsigned char *start = allocate(bytes);
    unsigned char *p = start;
    for (int c = 0; c < columns; ++c) {
        const Cell &cell = cells[size_t(c)];
        const unsigned char **slot = refs[size_t(c)];
        if (slot && *slot) {
            size_t n;
            const unsigned char *text = getVarint(*slot + 1, n);
            if (n == cell.bytes && std::memcmp(text, cell.text, n) == 0) {
                *p++ = Ref;
                std::memcpy(p, &*slot, 8);
                p += 8;
                continue;
            }
        }
        if (slot)
            *slot = p;
        p = cell.write(p);
    }
    rows_.push_back(start);
}

QVariant RowStore::valueOf(Record r, int column)
{
    const unsigned char *p = r;
    for (int c = 0; c < column; ++c)
        p = skip(p);
    if (*p == Ref)
        std::memcpy(&p, p + 1, sizeof p);
    switch (*p++) {
    case Int: {
        qint64 i;
        std::memcpy(&i, p, 8);
        return QVariant(i);
    }
    case Float: {
        double d;
        std::memcpy(&d, p, 8);
        return QVariant(d);
    }
    case Text: {
        size_t n;
        p = getVarint(p, n);
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(n)));
    }
    default:
        return {};
    }
}

void RowStore::cellsOf(Record r, CellValue *cells, int count)
{
    const unsigned char *next = r;
    for (int c = 0; c < count; ++c) {
        const unsigned char *p = next;
        next = skip(p);
        if (*p == Ref)
            std::memcpy(&p, p + 1, sizeof p);
        CellValue &v = cells[c];
        v = {};
        switch (*p++) {
        case Int:
            v.kind = CellValue::Int;
            std::memcpy(&v.i, p, 8);
            break;
        case Float:
            v.kind = CellValue::Float;
            std::memcpy(&v.d, p, 8);
            break;
        case Text:
            v.kind = CellValue::Text;
            v.text = reinterpret_cast<const char *>(getVarint(p, v.bytes));
            break;
        default:
            break;
        }
    }
}

QVariant RowStore::value(int row, int column) const
{
    return valueOf(rows_[size_t(row)], column);
}

void RowStore::setValue(int row, int column, const QVariant &value)
{
    std::vector<QVariant> values;
    for (int c = 0; c < columns_; ++c)
        values.push_back(c == column ? value : this->value(row, c));
    rows_[size_t(row)] = encode(values);
}

void RowStore::appendCells(const CellValue *values, int count)
{
    static_assert(int(CellValue::Null) == int(Null) && int(CellValue::Int) == int(Int) &&
                  int(CellValue::Float) == int(Float) && int(CellValue::Text) == int(Text));
    const auto cell = [values](int c) {
        const CellValue &v = values[c];
        return Cell{v.kind, v.i, v.d, v.text, v.bytes};
    };
    columns_ = count;
    size_t bytes = 0;
    for (int c = 0; c < count; ++c)
        bytes += cell(c).size();
    unsigned char *start = allocate(bytes);
    unsigned char *p = start;
    for (int c = 0; c < count; ++c)
        p = cell(c).write(p);
    rows_.push_back(start);
}

void RowStore::appendValues(const std::vector<QVariant> &values)
{
    columns_ = int(values.size());
    rows_.push_back(encode(values));
}

RowStore::Record RowStore::encode(const std::vector<QVariant> &values)
{
    std::vector<QByteArray> texts(values.size());
    std::vector<Cell> cells(values.size());
    size_t bytes = 0;
    for (size_t c = 0; c < values.size(); ++c) {
        const QVariant &v = values[c];
        Cell &cell = cells[c];
        if (!v.isValid() || v.isNull()) {
            cell.tag = Null;
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            cell.tag = Int;
            cell.i = v.toLongLong();
        } else if (v.typeId() == QMetaType::Double) {
            cell.tag = Float;
            cell.d = v.toDouble();
        } else {
            cell.tag = Text;
            texts[c] = v.toString().toUtf8();
            cell.text = texts[c].constData();
            cell.bytes = size_t(texts[c].size());
        }
        bytes += cell.size();
    }
    unsigned char *start = allocate(bytes);
    unsigned char *p = start;
    for (const Cell &cell : cells)
        p = cell.write(p);
    return start;
}
