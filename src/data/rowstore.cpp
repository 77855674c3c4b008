#include "data/rowstore.h"

#include <bit>
#include <cstring>
#include <sqlite3.h>
#include <stdexcept>

namespace
{

// A code: what the cell holds in its low three bits, above them a small integer, an amount in
// cents, or the place of the value in its column's pool. NULL is the code 0.
enum Tag : std::uint32_t {
    NullCell = 0,
    SmallInt = 1,
    PooledInt = 2,
    PooledFloat = 3,
    Text = 4,
    Cents = 5
};
constexpr int TagBits = 3;
constexpr std::uint32_t TagMask = (1u << TagBits) - 1;
// Integers that fit the code itself: ids, counts, most whole numbers.
constexpr qint64 SmallLimit = qint64(1) << (31 - TagBits);
// More values than this in one column would need rows beyond what a list can hold.
constexpr size_t PoolLimit = size_t(1) << (32 - TagBits);

// About a megabyte of codes to a full block; the first block holds this many rows.
constexpr size_t BlockCodes = size_t(1) << 18;
constexpr int FirstRows = 64;
// Texts go to blocks growing from the first size to the largest.
constexpr size_t FirstTextBlock = size_t(1) << 12;
constexpr size_t TextBlock = size_t(1) << 20;

Tag tagOf(std::uint32_t code)
{
    return Tag(code & TagMask);
}

std::uint32_t placeOf(std::uint32_t code)
{
    return code >> TagBits;
}

std::uint32_t makeCode(Tag tag, size_t place)
{
    if (place >= PoolLimit)
        throw std::length_error("too many different values in one column of a list");
    return std::uint32_t(place << TagBits) | tag;
}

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

// Eight bytes at a time, multiplied and mixed, inline: a list's texts are short and many.
std::uint32_t hashText(const char *text, size_t bytes)
{
    constexpr std::uint64_t Multiplier = 0xbf58476d1ce4e5b9ULL;
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ bytes;
    for (; bytes >= 8; text += 8, bytes -= 8) {
        std::uint64_t word;
        std::memcpy(&word, text, 8);
        h = (h ^ word) * Multiplier;
        h ^= h >> 29;
    }
    if (bytes > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, text, bytes);
        h = (h ^ word) * Multiplier;
    }
    h ^= h >> 32;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 29;
    return std::uint32_t(h);
}

// A price, quantity or amount of at most two decimals is most of a list's numbers: kept in the
// code itself as its cents, when the cents give back the very bits of the value (so -0.0, NaN and
// a value of more decimals are pooled as they are).
bool fitsCents(double d, std::uint32_t &code)
{
    const double scaled = d * 100;
    if (!(scaled > double(-SmallLimit) - 1 && scaled < double(SmallLimit)))
        return false;
    const qint64 cents = qint64(scaled + (scaled < 0 ? -0.5 : 0.5));
    if (cents < -SmallLimit || cents >= SmallLimit ||
        std::bit_cast<std::uint64_t>(double(cents) / 100) != std::bit_cast<std::uint64_t>(d))
        return false;
    code = (std::uint32_t(cents) << TagBits) | Cents;
    return true;
}

double centsOf(std::uint32_t code)
{
    return double(std::int32_t(code) >> TagBits) / 100;
}

std::uint32_t hashNumber(std::uint64_t bits)
{
    bits ^= bits >> 33;
    bits *= 0xff51afd7ed558ccdULL;
    bits ^= bits >> 33;
    return std::uint32_t(bits);
}

// A slot of an open-addressing table of a pool's values: the value's place + 1 (0: a free slot)
// and its hash, so that a look-up reads a value of the pool only where the hashes agree.
struct Slot {
    std::uint32_t place = 0;
    std::uint32_t hash = 0;
};

// A slot of a pool's texts: where the text is kept (its length, then its bytes; null: a free
// slot), its place in the pool and its hash. A look-up that finds the text thus reads the slot
// and the text, not the pool's list of texts as well.
struct TextSlot {
    const unsigned char *stored = nullptr;
    std::uint32_t place = 0;
    std::uint32_t hash = 0;
};

bool isFree(const Slot &s)
{
    return s.place == 0;
}

bool isFree(const TextSlot &s)
{
    return s.stored == nullptr;
}

// The free slot of table where a value of this hash belongs.
template <typename S> S &freeSlot(std::vector<S> &table, std::uint32_t hash)
{
    const size_t mask = table.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask)
        if (isFree(table[i]))
            return table[i];
}

// Makes room for one more value beside the `count` there are.
template <typename S> void growSlots(std::vector<S> &table, size_t count)
{
    if ((count + 1) * 4 <= table.size() * 3)
        return;
    std::vector<S> grown(std::max<size_t>(16, table.size() * 2));
    for (const S &s : table)
        if (!isFree(s))
            freeSlot(grown, s.hash) = s;
    table.swap(grown);
}

// Whether the text kept at stored is text.
bool sameText(const unsigned char *stored, const char *text, size_t bytes)
{
    size_t n;
    const unsigned char *p = getVarint(stored, n);
    return n == bytes && std::memcmp(p, text, n) == 0;
}

// A value as a cell of appendCells; a text's bytes are kept in `text`.
RowStore::CellValue cellOf(const QVariant &value, QByteArray &text)
{
    RowStore::CellValue cell;
    if (!value.isValid() || value.isNull()) {
        cell.kind = RowStore::CellValue::Null;
    } else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        cell.kind = RowStore::CellValue::Int;
        cell.i = value.toLongLong();
    } else if (value.typeId() == QMetaType::Double) {
        cell.kind = RowStore::CellValue::Float;
        cell.d = value.toDouble();
    } else {
        cell.kind = RowStore::CellValue::Text;
        text = value.toString().toUtf8();
        cell.text = text.constData();
        cell.bytes = size_t(text.size());
    }
    return cell;
}

} // namespace

struct RowStore::Column {
    // Each distinct text once: its length and UTF-8 bytes in the text blocks.
    std::vector<const unsigned char *> texts;
    // Each distinct number once, by its bits: a qint64 or a double, as its codes say.
    std::vector<std::uint64_t> numbers;
    std::vector<TextSlot> textSlots;
    std::vector<Slot> numberSlots;
    // The text added last, most often that of the row before (a document's lines one after
    // another): compared first, at no cost of a look-up.
    std::uint32_t lastText = 0;
    const unsigned char *lastStored = nullptr;
};

RowStore::RowStore() = default;
RowStore::~RowStore() = default;

std::unique_ptr<RowStore> RowStore::selection(std::shared_ptr<const RowStore> from,
                                              std::vector<std::uint32_t> rows)
{
    auto s = std::make_unique<RowStore>();
    s->rows_ = int(rows.size());
    s->columns_ = from->columns_;
    s->order_ = std::move(rows);
    s->shared_ = std::move(from);
    return s;
}

void RowStore::ownRows()
{
    if (!shared_)
        return;
    const std::shared_ptr<const RowStore> from = std::move(shared_);
    const std::vector<std::uint32_t> rows = std::move(order_);
    clear();
    std::vector<CellValue> cells(size_t(from->columns_));
    std::vector<QByteArray> texts(cells.size());
    for (const std::uint32_t r : rows) {
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = cellOf(from->value(int(r), int(c)), texts[c]);
        appendCells(cells.data(), int(cells.size()));
    }
}

void RowStore::clear()
{
    // Swapped out, so the memory is really returned.
    std::vector<Column>().swap(pools_);
    std::vector<TextLookup>().swap(lookups_);
    std::vector<std::unique_ptr<std::uint32_t[]>>().swap(blocks_);
    std::vector<std::uint32_t>().swap(order_);
    std::vector<std::unique_ptr<unsigned char[]>>().swap(textBlocks_);
    used_ = capacity_ = 0;
    rows_ = columns_ = 0;
    blockShift_ = firstShift_ = 0;
    shared_.reset();
}

unsigned char *RowStore::allocate(size_t bytes)
{
    if (textBlocks_.empty() || used_ + bytes > capacity_) {
        const size_t next =
            textBlocks_.empty() ? FirstTextBlock : std::min(TextBlock, capacity_ * 2);
        capacity_ = std::max(next, bytes);
        // Not zeroed: every byte handed out is written before it is read.
        textBlocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(capacity_));
        used_ = 0;
    }
    unsigned char *p = textBlocks_.back().get() + used_;
    used_ += bytes;
    return p;
}

// A text of a row being looked up in its column's pool, in steps: the steps of a row's texts
// are taken column by column, so each step's reads from memory go out together and the row waits
// for the slowest of them only, not for each in turn.
struct RowStore::TextLookup {
    Column *column;
    std::uint32_t *code;
    const char *text;
    size_t bytes;
    std::uint32_t hash;
    size_t slot;
};

bool RowStore::sameAsLast(Column &column, const char *text, size_t bytes, std::uint32_t &code)
{
    if (!column.lastStored || !sameText(column.lastStored, text, bytes))
        return false;
    code = column.lastText;
    return true;
}

void RowStore::startLookup(TextLookup &l)
{
    Column &column = *l.column;
    growSlots(column.textSlots, column.texts.size());
    l.hash = hashText(l.text, l.bytes);
    l.slot = l.hash & (column.textSlots.size() - 1);
    __builtin_prefetch(&column.textSlots[l.slot]);
}

void RowStore::probeLookup(TextLookup &l)
{
    // To the first slot that is free or may hold the text; its text is asked for ahead.
    const std::vector<TextSlot> &table = l.column->textSlots;
    const size_t mask = table.size() - 1;
    while (table[l.slot].stored && table[l.slot].hash != l.hash)
        l.slot = (l.slot + 1) & mask;
    if (table[l.slot].stored)
        __builtin_prefetch(table[l.slot].stored);
}

void RowStore::finishLookup(TextLookup &l)
{
    Column &column = *l.column;
    const size_t mask = column.textSlots.size() - 1;
    for (;; l.slot = (l.slot + 1) & mask) {
        TextSlot &slot = column.textSlots[l.slot];
        if (!slot.stored) {
            const std::uint32_t code = makeCode(Text, column.texts.size());
            unsigned char *p = allocate(varintSize(l.bytes) + l.bytes);
            slot = {p, std::uint32_t(column.texts.size()), l.hash};
            column.texts.push_back(p);
            column.lastStored = p;
            p = putVarint(p, l.bytes);
            if (l.bytes)
                std::memcpy(p, l.text, l.bytes);
            *l.code = column.lastText = code;
            return;
        }
        if (slot.hash == l.hash && sameText(slot.stored, l.text, l.bytes)) {
            column.lastStored = slot.stored;
            *l.code = column.lastText = makeCode(Text, slot.place);
            return;
        }
    }
}

std::uint32_t RowStore::addText(Column &column, const char *text, size_t bytes)
{
    std::uint32_t code;
    if (sameAsLast(column, text, bytes, code))
        return code;
    TextLookup l{&column, &code, text, bytes, 0, 0};
    startLookup(l);
    probeLookup(l);
    finishLookup(l);
    return code;
}

std::uint32_t RowStore::addNumber(Column &column, std::uint64_t bits)
{
    auto &numbers = column.numbers;
    growSlots(column.numberSlots, numbers.size());
    const std::uint32_t hash = hashNumber(bits);
    const size_t mask = column.numberSlots.size() - 1;
    size_t i = hash & mask;
    while (!isFree(column.numberSlots[i]) &&
           (column.numberSlots[i].hash != hash || numbers[column.numberSlots[i].place - 1] != bits))
        i = (i + 1) & mask;
    Slot &slot = column.numberSlots[i];
    if (slot.place == 0) {
        // Checked before the value is added, so a refused value leaves the pool as it was.
        makeCode(PooledInt, numbers.size());
        numbers.push_back(bits);
        slot = {std::uint32_t(numbers.size()), hash};
    }
    return slot.place - 1;
}

std::uint32_t RowStore::encode(Column &column, const CellValue &cell)
{
    switch (cell.kind) {
    case CellValue::Int:
        if (cell.i >= -SmallLimit && cell.i < SmallLimit)
            return (std::uint32_t(cell.i) << TagBits) | SmallInt;
        return makeCode(PooledInt, addNumber(column, std::uint64_t(cell.i)));
    case CellValue::Float: {
        std::uint32_t code;
        if (fitsCents(cell.d, code))
            return code;
        // By its bits: 0.0 and -0.0 stay what they were.
        return makeCode(PooledFloat, addNumber(column, std::bit_cast<std::uint64_t>(cell.d)));
    }
    case CellValue::Text:
        return addText(column, cell.text, cell.bytes);
    default:
        return NullCell;
    }
}

std::uint32_t *RowStore::newRow(int columns)
{
    ownRows();
    if (rows_ == 0 && blocks_.empty()) {
        columns_ = columns;
        pools_.resize(size_t(columns));
        const size_t perBlock = std::max<size_t>(1, BlockCodes / size_t(std::max(1, columns)));
        blockShift_ = int(std::bit_width(perBlock)) - 1;
        firstShift_ = std::min(blockShift_, int(std::bit_width(size_t(FirstRows))) - 1);
    }
    const size_t row = size_t(rows_), width = size_t(columns_);
    const size_t first = size_t(1) << firstShift_, blockRows = size_t(1) << blockShift_;
    // A row that starts a block: the first, each power of two up to the full size, then every
    // multiple of it.
    if (row == 0 || (row >= first &&
                     (row < blockRows ? std::has_single_bit(row) : (row & (blockRows - 1)) == 0))) {
        const size_t rows = row == 0 ? first : std::min(row, blockRows);
        // Not zeroed: every code is written before it is read.
        blocks_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(rows * width));
    }
    if (!order_.empty())
        order_.push_back(std::uint32_t(rows_));
    ++rows_;
    return const_cast<std::uint32_t *>(storedRow(row));
}

const std::uint32_t *RowStore::storedRow(size_t stored) const
{
    size_t block = 0, offset = stored;
    if (stored >= (size_t(1) << firstShift_)) {
        // Block k (1..) of the growing ones starts at row 2^(firstShift_ + k - 1).
        const int k = std::bit_width(stored >> firstShift_);
        if (k <= blockShift_ - firstShift_) {
            block = size_t(k);
            offset = stored - (size_t(1) << (firstShift_ + k - 1));
        } else {
            block = size_t(blockShift_ - firstShift_) + (stored >> blockShift_);
            offset = stored & ((size_t(1) << blockShift_) - 1);
        }
    }
    return blocks_[block].get() + offset * size_t(columns_);
}

std::uint32_t RowStore::code(int row, int column) const
{
    if (shared_)
        return shared_->code(int(order_[size_t(row)]), column);
    return storedRow(order_.empty() ? size_t(row) : order_[size_t(row)])[column];
}

std::uint32_t &RowStore::codeAt(int row, int column)
{
    return const_cast<std::uint32_t *>(
        storedRow(order_.empty() ? size_t(row) : order_[size_t(row)]))[column];
}

void RowStore::appendFrom(sqlite3_stmt *stmt, int columns)
{
    std::uint32_t *row = newRow(columns);
    for (int c = 0; c < columns; ++c) {
        Column &pool = pools_[size_t(c)];
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: {
            const qint64 i = sqlite3_column_int64(stmt, c);
            row[c] = i >= -SmallLimit && i < SmallLimit
                         ? (std::uint32_t(i) << TagBits) | SmallInt
                         : makeCode(PooledInt, addNumber(pool, std::uint64_t(i)));
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, c);
            if (!fitsCents(d, row[c]))
                row[c] = makeCode(PooledFloat, addNumber(pool, std::bit_cast<std::uint64_t>(d)));
            break;
        }
        case SQLITE_NULL:
            row[c] = NullCell;
            break;
        default: {
            // Blobs are kept as their text, as they were read before.
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            const size_t bytes = size_t(sqlite3_column_bytes(stmt, c));
            if (!sameAsLast(pool, text, bytes, row[c])) {
                lookups_.push_back({&pool, &row[c], text, bytes, 0, 0});
                startLookup(lookups_.back());
            }
        }
        }
    }
    // The texts stay where SQLite keeps them until the next step of the statement.
    for (TextLookup &l : lookups_)
        probeLookup(l);
    for (TextLookup &l : lookups_)
        finishLookup(l);
    lookups_.clear();
}

void RowStore::appendCells(const CellValue *cells, int count)
{
    std::uint32_t *row = newRow(count);
    for (int c = 0; c < count; ++c)
        row[c] = encode(pools_[size_t(c)], cells[c]);
}

QVariant RowStore::value(int row, int column) const
{
    if (shared_)
        return shared_->value(int(order_[size_t(row)]), column);
    const std::uint32_t code = this->code(row, column);
    const Column &pool = pools_[size_t(column)];
    switch (tagOf(code)) {
    case SmallInt:
        return QVariant(qint64(std::int32_t(code) >> TagBits));
    case PooledInt:
        return QVariant(qint64(pool.numbers[placeOf(code)]));
    case PooledFloat:
        return QVariant(std::bit_cast<double>(pool.numbers[placeOf(code)]));
    case Cents:
        return QVariant(centsOf(code));
    case Text: {
        size_t n;
        const unsigned char *p = getVarint(pool.texts[placeOf(code)], n);
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(p), qsizetype(n)));
    }
    default:
        return {};
    }
}

RowStore::CellValue RowStore::cell(int row, int column) const
{
    if (shared_)
        return shared_->cell(int(order_[size_t(row)]), column);
    const std::uint32_t code = this->code(row, column);
    const Column &pool = pools_[size_t(column)];
    CellValue c;
    switch (tagOf(code)) {
    case SmallInt:
        c.kind = CellValue::Int;
        c.i = std::int32_t(code) >> TagBits;
        break;
    case PooledInt:
        c.kind = CellValue::Int;
        c.i = qint64(pool.numbers[placeOf(code)]);
        break;
    case PooledFloat:
        c.kind = CellValue::Float;
        c.d = std::bit_cast<double>(pool.numbers[placeOf(code)]);
        break;
    case Cents:
        c.kind = CellValue::Float;
        c.d = centsOf(code);
        break;
    case Text: {
        size_t n;
        c.kind = CellValue::Text;
        c.text = reinterpret_cast<const char *>(getVarint(pool.texts[placeOf(code)], n));
        c.bytes = n;
        break;
    }
    default:
        break;
    }
    return c;
}

bool RowStore::isNumber(int row, int column) const
{
    const Tag tag = tagOf(code(row, column));
    return tag == SmallInt || tag == PooledInt || tag == PooledFloat || tag == Cents;
}

void RowStore::setValue(int row, int column, const QVariant &value)
{
    QByteArray text;
    const CellValue cell = cellOf(value, text);
    ownRows();
    codeAt(row, column) = encode(pools_[size_t(column)], cell);
}

void RowStore::reorder(const std::vector<int> &order)
{
    std::vector<std::uint32_t> stored(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        stored[i] = order_.empty() ? std::uint32_t(order[i]) : order_[size_t(order[i])];
    order_.swap(stored);
}
