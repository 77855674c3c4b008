/*
 * Keeps the goods batches of x_spmcb and their stock rows of x_jxcb in memory, joined on the seven
 * folded key columns, and answers case-folded substring searches from them. loadFrom reads
 * everything, either on the main connection through load or on a thread through loadInBackground,
 * whose result takeBackground moves in. rowChanged notes the rowids this connection writes, and
 * refresh reads them again through readBatches and readStock, then mends the sorted orders with
 * the changed slots. open filters the distinct goods and the batch-number buffer, walks one order,
 * makes each found batch's rows once in the shared listed_ store and opens the dataset on their
 * row numbers. checkVersion must run before refresh, because a commit by another connection resets
 * everything.
 */
#include "data/batchindex.h"

#include "data/dataset.h"
#include "data/errors.h"
#include "data/gbk.h"
#include "data/rowstore.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <thread>

namespace
{

// The goods columns of a pick, in the order it lists them; sl, of the stock row, goes between
// dj and jhdj.
constexpr const char *GoodsColumns = "iid,sccj,scrq,ph,yxrq,pzwj,jx,pyzjh,spmc,xhgg,dw,dj,jhdj";
constexpr int SlPosition = 11; // in the listed row
constexpr int UnitCell = 9;    // dw among the listed goods cells
// The batch key as the join compares it: every column is COLLATE NOCASE.
constexpr const char *KeyColumns = "spmc,xhgg,ph,yxrq,pzwj,sccj,scrq";
// Above this many changed batches an order is sorted anew rather than mended.
constexpr size_t MendLimit = 2000;

// Owns one prepared statement; a failed prepare throws DbError, as does any step that yields
// neither a row nor the end.
struct Statement {
    Statement(sqlite3 *db, const QByteArray &sql) : db(db)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    [[noreturn]] void fail() const { throw DbError(QString::fromUtf8(sqlite3_errmsg(db))); }
    // True while a row is ready, false at the end; every other result code throws.
    bool step()
    {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail();
        return rc == SQLITE_ROW;
    }
    // Runs the same prepared statement again with a new value for ?1, so a set of rowids is read
    // without preparing once per row.
    void rerun(qint64 iid)
    {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, iid);
    }
    sqlite3 *db;
    sqlite3_stmt *s = nullptr;
};

// A NULL column gives an empty string, so callers can build texts without checking.
const char *textOf(sqlite3_stmt *s, int c)
{
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    return t ? t : "";
}

// ASCII folded to lower case, as NOCASE and LIKE compare.
std::string folded(const char *text, size_t n)
{
    std::string s(text, n);
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return s;
}

std::string foldedColumn(sqlite3_stmt *s, int c)
{
    const char *t = textOf(s, c);
    // The byte count is asked after the text, so it is the length of that UTF-8 text.
    return folded(t, size_t(sqlite3_column_bytes(s, c)));
}

// Appends the column's text, folded.
void appendFolded(std::string &to, sqlite3_stmt *s, int c)
{
    const char *t = textOf(s, c);
    // Only A to Z change, so the folded text has exactly as many bytes as the column.
    for (const char *e = t + sqlite3_column_bytes(s, c); t != e; ++t)
        to += *t >= 'A' && *t <= 'Z' ? char(*t + ('a' - 'A')) : *t;
}

// The batch key of the seven columns from `first` on, into a reused buffer.
const std::string &keyOf(sqlite3_stmt *s, int first)
{
    // One buffer per thread, because the load thread and the main thread both build keys. The
    // reference stays valid only until this thread's next call, so callers use it at once.
    thread_local std::string key;
    key.clear();
    for (int c = first; c < first + 7; ++c) {
        appendFolded(key, s, c);
        // The separator after each column keeps ("ab","c") apart from ("a","bc"), whose joined
        // texts would otherwise be equal.
        key += '\x1f';
    }
    return key;
}

bool contains(const std::string &text, const std::string &part)
{
    // A byte substring test; with both sides folded it finds what LIKE '%part%' finds for ASCII
    // case.
    return text.find(part) != std::string::npos;
}

} // namespace

// A load on a thread of its own. The main thread notes the rows its connection changes
// meanwhile and reads them again when it takes the loaded index; a commit by another connection
// in between (the connection's data_version moved) makes it load anew.
struct BatchIndex::Background {
    std::thread thread;
    // Set by stopBackground; the busy handler and loadFrom both read it, so the thread gives up
    // soon.
    std::atomic<bool> stop{false};
    // Set by the thread only after it has finished with loaded, so takeBackground reads a complete
    // index.
    std::atomic<bool> done{false};
    std::unique_ptr<BatchIndex> loaded; // null when the load failed
    // dataVersion_ when the load began; a different version at take-over discards the load.
    long long version = -1;
    // rowids this connection wrote while the thread read, moved into the dirty sets at take-over.
    std::set<qint64> changedBatches, changedStock;
};

// Used only as the target of a background load: it watches no database and has no db_.
BatchIndex::BatchIndex() : db_(nullptr) {}

BatchIndex::BatchIndex(Database &db) : db_(&db)
{
    db_->watch(this);
}

BatchIndex::~BatchIndex()
{
    stopBackground();
    if (db_)
        db_->unwatch(this);
}

void BatchIndex::loadInBackground()
{
    // Brings dataVersion_ up to date first, so the version recorded below is the current one.
    checkVersion();
    // Rows written in an open transaction are neither in the thread's reading nor noted yet.
    if (loaded_ || background_ || !sqlite3_get_autocommit(db_->handle()))
        return;
    auto b = std::make_unique<Background>();
    b->version = dataVersion_;
    b->loaded.reset(new BatchIndex);
    const QByteArray path = db_->path().toUtf8();
    // A raw pointer is enough: stopBackground and takeBackground join the thread before the
    // Background is freed.
    Background *work = b.get();
    b->thread = std::thread([work, path] {
        sqlite3 *db = nullptr;
        // A connection of its own, read-only, used by this thread alone.
        bool ok = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                  nullptr) == SQLITE_OK;
        if (ok) {
            // A save of the main connection goes first; this read waits for it, or stops.
            sqlite3_busy_handler(
                db,
                [](void *stop, int tries) {
                    // Returning 0 ends the wait and the blocked call fails with SQLITE_BUSY. With
                    // 5 ms between tries, 1000 tries wait at least about five seconds.
                    if (static_cast<std::atomic<bool> *>(stop)->load() || tries >= 1000)
                        return 0;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    return 1;
                },
                &work->stop);
            try {
                ok = work->loaded->loadFrom(db, &work->stop);
                if (ok) // the entry tabs' order, sorted here rather than at the first pick
                    work->loaded->ordered(Order::NameModelBatch);
            } catch (const std::exception &) {
                ok = false;
            }
        }
        // Also closes a handle left by a failed open; a null handle does nothing.
        sqlite3_close_v2(db);
        if (!ok)
            work->loaded.reset();
        // Written last, so everything the thread wrote to work is in place before the main thread
        // sees done.
        work->done = true;
    });
    background_ = std::move(b);
}

void BatchIndex::stopBackground()
{
    if (!background_)
        return;
    // The thread stops at its next row, or its busy wait gives up, so the join does not wait for a
    // whole load.
    background_->stop = true;
    background_->thread.join();
    background_.reset();
}

bool BatchIndex::takeBackground()
{
    // A load still running is left alone; the caller falls back to SQL.
    if (!background_ || !background_->done)
        return false;
    background_->thread.join();
    std::unique_ptr<Background> b = std::move(background_);
    // background_ has already been moved out here, so a reset inside checkVersion does not join
    // this finished thread again.
    checkVersion(); // another connection's commit since the start drops everything
    if (!b->loaded || b->version != dataVersion_)
        return false;
    // Only the data is moved; the listing store and the batch-number buffer are built anew from it
    // on this thread.
    BatchIndex &from = *b->loaded;
    names_ = std::move(from.names_);
    declared_ = std::move(from.declared_);
    batches_ = std::move(from.batches_);
    slots_ = std::move(from.slots_);
    goods_ = std::move(from.goods_);
    goodsIds_ = std::move(from.goodsIds_);
    stockByKey_ = std::move(from.stockByKey_);
    stockOf_ = std::move(from.stockOf_);
    orders_ = std::move(from.orders_);
    loaded_ = true;
    batchNumbersStale_ = true;
    units_.reset();
    listed_.reset();
    listing_.clear();
    listedRows_ = leftRows_ = 0;
    // What this connection changed while the thread read is read again here.
    dirtyBatches_ = std::move(b->changedBatches);
    dirtyStock_ = std::move(b->changedStock);
    return true;
}

bool BatchIndex::inMemory()
{
    takeBackground();
    return loaded_;
}

bool BatchIndex::watches(const char *table) const
{
    // Table names compare without regard to ASCII case, as SQLite names do.
    return sqlite3_stricmp(table, "x_spmcb") == 0 || sqlite3_stricmp(table, "x_jxcb") == 0;
}

void BatchIndex::rowChanged(const char *table, qint64 rowid)
{
    const bool goods = sqlite3_stricmp(table, "x_spmcb") == 0;
    if (!goods && sqlite3_stricmp(table, "x_jxcb") != 0)
        return;
    // The unit list read by SQL has no rows to compare: any change of a goods row drops it.
    if (goods && !loaded_)
        units_.reset();
    if (background_)
        (goods ? background_->changedBatches : background_->changedStock).insert(rowid);
    if (!loaded_)
        return;
    (goods ? dirtyBatches_ : dirtyStock_).insert(rowid);
    if (!sqlite3_get_autocommit(db_->handle()))
        inTransaction_.emplace_back(goods, rowid);
}

void BatchIndex::committed()
{
    inTransaction_.clear();
}

void BatchIndex::rolledBack()
{
    // Rows read again inside the transaction hold what it wrote: read them once more.
    for (const auto &[goods, rowid] : inTransaction_)
        (goods ? dirtyBatches_ : dirtyStock_).insert(rowid);
    inTransaction_.clear();
}

void BatchIndex::reset()
{
    stopBackground();
    loaded_ = false;
    dataVersion_ = -1;
    // Swapping with an empty vector frees its memory, which clear would keep.
    std::vector<Batch>().swap(batches_);
    slots_.clear();
    std::vector<Goods>().swap(goods_);
    goodsIds_.clear();
    stockByKey_.clear();
    stockOf_.clear();
    for (Sorted &s : orders_)
        s = {};
    reordered_.clear();
    std::string().swap(batchNumbers_);
    batchStarts_.clear();
    batchNumbersStale_ = true;
    units_.reset();
    dirtyBatches_.clear();
    dirtyStock_.clear();
    inTransaction_.clear();
    listed_.reset();
    std::vector<Listing>().swap(listing_);
    listedRows_ = leftRows_ = 0;
}

void BatchIndex::detached()
{
    reset();
    db_ = nullptr;
}

void BatchIndex::checkVersion()
{
    // The thrown text is shown as it stands.
    if (!db_ || !db_->handle())
        throw DbError(QStringLiteral("数据库未连接"));
    // Commits of another connection are not reported to the watchers. The statement is the
    // connection's kept one: every new document asks.
    sqlite3_stmt *v = db_->preparedStatement(QByteArrayLiteral("PRAGMA data_version"));
    const int rc = sqlite3_step(v);
    const long long version = sqlite3_column_int64(v, 0);
    sqlite3_reset(v);
    if (rc != SQLITE_ROW)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db_->handle())));
    // data_version moves on commits by other connections only. The first call, at -1, just records
    // the value; later changes throw the whole index away.
    if (version != dataVersion_) {
        if (dataVersion_ >= 0)
            reset();
        dataVersion_ = version;
    }
}

void BatchIndex::refresh()
{
    if (!loaded_) {
        // load checks no version itself; the caller has just done so.
        load();
        return;
    }
    if (!dirtyBatches_.empty()) {
        // The set is emptied before it is read, so the next search does not read these rows again.
        const std::set<qint64> batches = std::move(dirtyBatches_);
        dirtyBatches_.clear();
        readBatches(batches);
    }
    if (!dirtyStock_.empty()) {
        const std::set<qint64> stock = std::move(dirtyStock_);
        dirtyStock_.clear();
        readStock(stock);
    }
    if (reordered_.empty())
        return;
    // Each built order takes the changed batches out and puts the alive ones back in place.
    std::sort(reordered_.begin(), reordered_.end());
    reordered_.erase(std::unique(reordered_.begin(), reordered_.end()), reordered_.end());
    std::vector<bool> moved(batches_.size());
    for (std::uint32_t slot : reordered_)
        moved[slot] = true;
    for (int o = 0; o < Orders; ++o) {
        Sorted &s = orders_[size_t(o)];
        if (!s.built)
            continue;
        // Each insertion below shifts the vector, so after many changes a full sort at the next
        // ordered call is cheaper.
        if (reordered_.size() > MendLimit) {
            s = {};
            continue;
        }
        // Every changed slot leaves, dead ones included. The rest stay sorted, so lower_bound can
        // place each alive slot back.
        std::erase_if(s.inOrder, [&](Entry e) { return moved[e.slot]; });
        for (std::uint32_t slot : reordered_) {
            if (!batches_[slot].alive)
                continue;
            const auto at = std::lower_bound(
                s.inOrder.begin(), s.inOrder.end(), slot,
                [&](Entry e, std::uint32_t b) { return before(Order(o), e.slot, b); });
            s.inOrder.insert(at, {slot, batches_[slot].goods});
        }
    }
    reordered_.clear();
}

std::uint32_t BatchIndex::goodsOf(void *stmt)
{
    auto *s = static_cast<sqlite3_stmt *>(stmt);
    // Name, code and model folded, each after its length so no texts pass for others split
    // differently.
    thread_local std::string id;
    id.clear();
    // Columns 8, 7 and 9 of the select list are spmc, pyzjh and xhgg, kept as name, code and
    // model.
    constexpr int Columns[] = {8, 7, 9};
    std::array<size_t, 3> at{}, bytes{};
    for (size_t k = 0; k < 3; ++k) {
        const auto n = std::uint32_t(sqlite3_column_bytes(s, Columns[k]));
        // The 4-byte length before each text keeps ("ab","c") and ("a","bc") as different ids.
        id.append(reinterpret_cast<const char *>(&n), sizeof n);
        at[k] = id.size();
        bytes[k] = n;
        appendFolded(id, s, Columns[k]);
    }
    if (auto found = goodsIds_.find(id); found != goodsIds_.end())
        return found->second;
    Goods g{
        id.substr(at[0], bytes[0]), id.substr(at[1], bytes[1]), id.substr(at[2], bytes[2]), {}, {}};
    // The sort keys are made once per distinct goods, not once per batch.
    gbkSortKeyUtf8(g.name.data(), int(g.name.size()), g.nameOrder);
    gbkSortKeyUtf8(g.model.data(), int(g.model.size()), g.modelOrder);
    const auto goods = std::uint32_t(goods_.size());
    goods_.push_back(std::move(g));
    goodsIds_.emplace(id, goods);
    return goods;
}

BatchIndex::Value BatchIndex::valueOf(void *stmt, int c, std::string &text)
{
    auto *s = static_cast<sqlite3_stmt *>(stmt);
    Value v;
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER:
        v.kind = RowStore::CellValue::Int;
        v.n = sqlite3_column_int64(s, c);
        break;
    case SQLITE_FLOAT: {
        v.kind = RowStore::CellValue::Float;
        const double d = sqlite3_column_double(s, c);
        std::memcpy(&v.n, &d, sizeof d);
        break;
    }
    case SQLITE_NULL:
        v.kind = RowStore::CellValue::Null;
        break;
    // Anything not integer, float or NULL is kept as text, BLOB included.
    default: {
        v.kind = RowStore::CellValue::Text;
        const auto bytes = std::uint32_t(sqlite3_column_bytes(s, c));
        // Offset in the high 32 bits, length in the low. For example, with 5 bytes already in
        // text, a 3-byte cell gives n = (5<<32)|3 and is appended at offset 5.
        v.n = qint64((quint64(text.size()) << 32) | bytes);
        text.append(textOf(s, c), bytes);
    }
    }
    return v;
}

QString BatchIndex::valueText(const std::string &text, const Value &v)
{
    switch (v.kind) {
    case RowStore::CellValue::Int:
        return QString::number(v.n);
    case RowStore::CellValue::Float: {
        double d;
        std::memcpy(&d, &v.n, sizeof d);
        return QVariant(d).toString();
    }
    case RowStore::CellValue::Text:
        // The inverse of valueOf: the high half is the offset, the low half the byte count.
        return QString::fromUtf8(text.data() + (quint64(v.n) >> 32), qsizetype(v.n & 0xffffffff));
    default:
        return {};
    }
}

BatchIndex::Batch BatchIndex::batchFrom(void *stmt)
{
    auto *s = static_cast<sqlite3_stmt *>(stmt);
    Batch b;
    b.iid = sqlite3_column_int64(s, 0);
    b.alive = true;
    // iid,sccj,scrq,ph,yxrq,pzwj,jx,pyzjh,spmc,xhgg,dw,dj,jhdj, then the key columns.
    size_t bytes = 0;
    // The first pass sums the text bytes, so b.text grows once.
    for (int c = 1; c <= Listed; ++c)
        if (sqlite3_column_type(s, c) == SQLITE_TEXT)
            bytes += size_t(sqlite3_column_bytes(s, c));
    b.text.reserve(bytes);
    for (int c = 1; c <= Listed; ++c)
        b.cells[size_t(c - 1)] = valueOf(s, c, b.text);
    // Columns 13 to 19 are the key columns. stockRows makes an empty entry for a key with no stock
    // yet, so stock rows read later land where the batch already points.
    b.stock = &stockRows(keyOf(s, 13));
    b.goods = goodsOf(s);
    // Columns 3 and 4 are ph and yxrq, folded for the search and the orders.
    b.batch = foldedColumn(s, 3);
    b.expiry = foldedColumn(s, 4);
    return b;
}

void BatchIndex::load()
{
    stopBackground();
    // reset clears dataVersion_, but the caller has just checked it, so it is kept.
    const long long version = dataVersion_;
    reset();
    dataVersion_ = version;
    loadFrom(db_->handle());
}

bool BatchIndex::loadFrom(sqlite3 *db, const std::atomic<bool> *stop)
{
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    // A thread reads in runs of rows, each a statement of its own, so a save waiting for the
    // file waits for one run only; its changes are read again when the index is taken over.
    const int run = stop ? 4096 : -1;
    // Every row of the table from the first rowid on, in rowid order; false when stopped.
    const auto readAll = [&](Statement &q, const auto &each) {
        // Reads from just after the last rowid seen. A run shorter than the limit is the last one.
        qint64 after = std::numeric_limits<qint64>::min();
        for (;;) {
            sqlite3_reset(q.s);
            sqlite3_bind_int64(q.s, 1, after);
            sqlite3_bind_int(q.s, 2, run);
            int rows = 0;
            while (q.step()) {
                // Checked before each row is taken, so a stop leaves the index partly filled and
                // the result false.
                if (stopped())
                    return false;
                after = sqlite3_column_int64(q.s, 0);
                each();
                ++rows;
            }
            if (run < 0 || rows < run)
                return true;
        }
    };
    const QByteArray inOrder = " where iid> ?1 order by iid limit ?2";
    Statement goods(db, QByteArray("select ") + GoodsColumns + "," + KeyColumns + " from x_spmcb" +
                            inOrder);
    names_.clear();
    declared_.clear();
    // The names and declared types come from the prepared statement, before any step.
    for (int c = 1; c <= Listed; ++c) {
        names_ << QString::fromUtf8(sqlite3_column_name(goods.s, c));
        declared_ << QString::fromUtf8(sqlite3_column_decltype(goods.s, c)).toUpper();
    }
    {
        // Room for every batch at once.
        Statement count(db, "select count(*) from x_spmcb");
        count.step();
        batches_.reserve(size_t(sqlite3_column_int64(count.s, 0)));
    }
    if (!readAll(goods, [&] {
            // rowids arrive ascending, so the hint at the end keeps each insertion cheap.
            slots_.emplace_hint(slots_.end(), sqlite3_column_int64(goods.s, 0),
                                std::uint32_t(batches_.size()));
            batches_.push_back(batchFrom(goods.s));
        }))
        return false;
    Statement stock(db, QByteArray("select iid,sl,") + KeyColumns + " from x_jxcb" + inOrder);
    // Inserted at SlPosition, which puts sl between dj and jhdj in the listed columns.
    names_.insert(SlPosition, QString::fromUtf8(sqlite3_column_name(stock.s, 1)));
    declared_.insert(SlPosition, QString::fromUtf8(sqlite3_column_decltype(stock.s, 1)).toUpper());
    if (!readAll(stock, [&] {
            StockRow row{sqlite3_column_int64(stock.s, 0), {}, {}};
            row.sl = valueOf(stock.s, 1, row.text);
            // The stock rows come in rowid order: each goes last among those of its key.
            addStock(keyOf(stock.s, 2), std::move(row));
        }))
        return false;
    loaded_ = true;
    return true;
}

void BatchIndex::readBatches(const std::set<qint64> &iids)
{
    Statement q(db_->handle(), QByteArray("select ") + GoodsColumns + "," + KeyColumns +
                                   " from x_spmcb where iid= ?1");
    for (qint64 iid : iids) {
        q.rerun(iid);
        auto it = slots_.find(iid);
        // No row means the goods row is gone. Its slot stays in batches_, not alive, so no other
        // slot number moves.
        if (!q.step()) {
            if (it != slots_.end()) {
                Batch &gone = batches_[it->second];
                gone.alive = false;
                unlist(it->second);
                reordered_.push_back(it->second);
                slots_.erase(it);
                units_.reset();
            }
            continue;
        }
        Batch b = batchFrom(q.s);
        // A new rowid gets a new slot at the end. The orders take it in through reordered_, and
        // the listing grows to cover it at the next open.
        if (it == slots_.end()) {
            const auto slot = std::uint32_t(batches_.size());
            slots_.emplace(iid, slot);
            batches_.push_back(std::move(b));
            reordered_.push_back(slot);
            batchNumbersStale_ = true;
            units_.reset();
            continue;
        }
        Batch &old = batches_[it->second];
        // Only the fields the orders sort on put the slot among those to move.
        if (old.goods != b.goods || old.batch != b.batch || old.expiry != b.expiry)
            reordered_.push_back(it->second);
        if (old.batch != b.batch)
            batchNumbersStale_ = true;
        if (valueText(old.text, old.cells[UnitCell]) != valueText(b.text, b.cells[UnitCell]))
            units_.reset();
        old = std::move(b);
        // The cells have changed, so the batch's rows are made anew the next time it is found.
        unlist(it->second);
    }
}

void BatchIndex::readStock(const std::set<qint64> &iids)
{
    Statement q(db_->handle(),
                QByteArray("select iid,sl,") + KeyColumns + " from x_jxcb where iid= ?1");
    std::set<const std::vector<StockRow> *> changed;
    for (qint64 iid : iids) {
        // The rows of the key the stock row left change as well as those of the key it joins.
        if (auto it = stockOf_.find(iid); it != stockOf_.end())
            changed.insert(it->second);
        removeStock(iid);
        q.rerun(iid);
        if (!q.step())
            continue;
        StockRow row{iid, {}, {}};
        row.sl = valueOf(q.s, 1, row.text);
        const std::string &key = keyOf(q.s, 2);
        changed.insert(&stockRows(key));
        addStock(key, std::move(row));
    }
    // The batches of the keys changed list their rows anew.
    if (listedRows_ == 0 || changed.empty())
        return;
    for (std::uint32_t slot = 0; slot < listing_.size(); ++slot)
        if (changed.contains(batches_[slot].stock))
            unlist(slot);
}

void BatchIndex::unlist(std::uint32_t slot)
{
    // A slot beyond the listing, or one not listed, has nothing to drop.
    if (slot >= listing_.size() || listing_[slot].first == Listing::None)
        return;
    // The rows stay in the store but are counted as left, until open begins a new store.
    listedRows_ -= listing_[slot].count;
    leftRows_ += listing_[slot].count;
    listing_[slot] = {};
}

void BatchIndex::list(std::uint32_t slot)
{
    const Batch &b = batches_[slot];
    Listing &l = listing_[slot];
    l.first = std::uint32_t(listed_->size());
    // A batch with no stock rows is listed with no rows, so it is found but shows nothing.
    l.count = std::uint32_t(b.stock->size());
    listedRows_ += l.count;
    std::array<RowStore::CellValue, Listed + 1> cells;
    const auto put = [](RowStore::CellValue &to, const Value &v, const std::string &text) {
        to.kind = RowStore::CellValue::Kind(v.kind);
        to.i = v.n;
        std::memcpy(&to.d, &v.n, sizeof to.d);
        to.text = text.data() + (quint64(v.n) >> 32);
        to.bytes = size_t(v.n & 0xffffffff);
    };
    for (int c = 0; c < Listed; ++c)
        put(cells[size_t(c < SlPosition ? c : c + 1)], b.cells[size_t(c)], b.text);
    // One listed row per stock row, in rowid order, with the goods cells the same in each.
    for (const StockRow &row : *b.stock) {
        put(cells[SlPosition], row.sl, row.text);
        listed_->appendCells(cells.data(), int(cells.size()));
    }
}

std::vector<BatchIndex::StockRow> &BatchIndex::stockRows(const std::string &key)
{
    auto found = stockByKey_.find(key);
    // A key once made is never erased, so the pointers batches hold to its vector stay valid.
    return found != stockByKey_.end() ? found->second : stockByKey_[key];
}

void BatchIndex::addStock(const std::string &key, StockRow row)
{
    std::vector<StockRow> &rows = stockRows(key);
    stockOf_[row.iid] = &rows;
    // Kept in rowid order. During the load rows arrive ascending, so each goes at the end.
    const auto at = std::lower_bound(rows.begin(), rows.end(), row.iid,
                                     [](const StockRow &r, qint64 i) { return r.iid < i; });
    rows.insert(at, std::move(row));
}

void BatchIndex::removeStock(qint64 iid)
{
    auto it = stockOf_.find(iid);
    if (it == stockOf_.end())
        return;
    // Removes just that rowid from its key's vector; an emptied vector stays.
    std::erase_if(*it->second, [iid](const StockRow &r) { return r.iid == iid; });
    stockOf_.erase(it);
}

bool BatchIndex::before(Order order, std::uint32_t a, std::uint32_t b) const
{
    const Batch &x = batches_[a], &y = batches_[b];
    const Goods &gx = goods_[x.goods], &gy = goods_[y.goods];
    int c = 0;
    switch (order) {
    case Order::NameModelBatch:
        // Texts compare by bytes: the sort keys for name and model, the folded number for batch.
        if (!(c = gx.nameOrder.compare(gy.nameOrder)) &&
            !(c = gx.modelOrder.compare(gy.modelOrder)))
            c = x.batch.compare(y.batch);
        break;
    case Order::NameModel:
        if (!(c = gx.nameOrder.compare(gy.nameOrder)))
            c = gx.modelOrder.compare(gy.modelOrder);
        break;
    case Order::Expiry:
        c = x.expiry.compare(y.expiry);
        break;
    case Order::BatchNumber:
        c = x.batch.compare(y.batch);
        break;
    }
    // Ties keep the order the goods rows were entered in.
    return c ? c < 0 : x.iid < y.iid;
}

const std::vector<BatchIndex::Entry> &BatchIndex::ordered(Order order)
{
    Sorted &s = orders_[size_t(order)];
    // A built order is kept; refresh mends it or drops it.
    if (s.built)
        return s.inOrder;
    s.inOrder.clear();
    s.inOrder.reserve(slots_.size());
    // slots_ holds only the alive batches.
    for (const auto &[iid, slot] : slots_)
        s.inOrder.push_back({slot, batches_[slot].goods});
    if (order == Order::NameModelBatch || order == Order::NameModel) {
        // Name and model are compared once per goods: the batches sort by the goods' rank.
        std::vector<std::uint32_t> byName(goods_.size()), rank(goods_.size());
        for (std::uint32_t g = 0; g < byName.size(); ++g)
            byName[g] = g;
        const auto nameModel = [this](std::uint32_t a, std::uint32_t b) {
            const Goods &x = goods_[a], &y = goods_[b];
            const int c = x.nameOrder.compare(y.nameOrder);
            return c ? c < 0 : x.modelOrder < y.modelOrder;
        };
        std::sort(byName.begin(), byName.end(), nameModel);
        // Goods equal in name and model share a rank. For example, goods 0 "b", 1 "a" and 2 "a",
        // with equal models, sort as [1,2,0] and get ranks 2, 0 and 0.
        for (size_t k = 0; k < byName.size(); ++k)
            rank[byName[k]] =
                k && !nameModel(byName[k - 1], byName[k]) ? rank[byName[k - 1]] : std::uint32_t(k);
        const bool withBatch = order == Order::NameModelBatch;
        // The same order as before() gives, comparing two integers where before compares two name
        // keys.
        std::sort(s.inOrder.begin(), s.inOrder.end(), [&](Entry a, Entry b) {
            if (rank[a.goods] != rank[b.goods])
                return rank[a.goods] < rank[b.goods];
            const Batch &x = batches_[a.slot], &y = batches_[b.slot];
            if (withBatch)
                if (const int c = x.batch.compare(y.batch))
                    return c < 0;
            return x.iid < y.iid;
        });
    } else {
        std::sort(s.inOrder.begin(), s.inOrder.end(),
                  [&](Entry a, Entry b) { return before(order, a.slot, b.slot); });
    }
    s.built = true;
    return s.inOrder;
}

void BatchIndex::layOutBatchNumbers()
{
    batchNumbers_.clear();
    // Dead slots are laid out too, so slot numbers and starts line up; they never reach the
    // results, because the orders hold no dead slots.
    batchStarts_.resize(batches_.size() + 1);
    for (size_t slot = 0; slot < batches_.size(); ++slot) {
        batchStarts_[slot] = std::uint32_t(batchNumbers_.size());
        batchNumbers_ += batches_[slot].batch;
        // The NUL after each number keeps a match from spanning two numbers, as long as the typed
        // text has no NUL.
        batchNumbers_ += '\0';
    }
    batchStarts_.back() = std::uint32_t(batchNumbers_.size());
    batchNumbersStale_ = false;
}

void BatchIndex::open(Dataset &ds, const QString &text, bool withBatchNumber, Order order)
{
    checkVersion(); // a load begun before another connection's commit is dropped
    // A load still running leaves ds on its own SQL. A load that was dropped leaves background_
    // null, so refresh loads here instead.
    if (!takeBackground() && background_) {
        ds.open();
        return;
    }
    refresh();
    const QByteArray typed = text.toUtf8();
    const std::string part = folded(typed.constData(), size_t(typed.size()));
    const std::vector<Entry> &sorted = ordered(order);

    // Which goods match by name, code or model.
    std::vector<char> goodsFound(goods_.size(), 1);
    if (!part.empty())
        for (size_t g = 0; g < goods_.size(); ++g)
            goodsFound[g] = contains(goods_[g].name, part) || contains(goods_[g].code, part) ||
                            contains(goods_[g].model, part);
    // Which batches match by batch number.
    std::vector<char> batchFound;
    if (withBatchNumber && !part.empty()) {
        batchFound.assign(batches_.size(), 0);
        // A typed NUL would match the separators, so each batch number is then searched on its
        // own.
        if (part.find('\0') != std::string::npos) {
            for (size_t slot = 0; slot < batches_.size(); ++slot)
                batchFound[slot] = contains(batches_[slot].batch, part);
        } else {
            if (batchNumbersStale_)
                layOutBatchNumbers();
            const char *all = batchNumbers_.data();
            size_t from = 0;
            while (const void *hit =
                       memmem(all + from, batchNumbers_.size() - from, part.data(), part.size())) {
                const auto at = std::uint32_t(static_cast<const char *>(hit) - all);
                // upper_bound finds the first start past the hit; the slot before it holds the
                // hit. For example, "a1" and "b1" give "a1\0b1\0" with starts [0,3,6]: "1" hits at
                // 1, which is slot 0, then at 4, which is slot 1.
                const size_t slot =
                    size_t(std::upper_bound(batchStarts_.begin(), batchStarts_.end(), at) -
                           batchStarts_.begin()) -
                    1;
                batchFound[slot] = 1;
                // The search goes on from the next slot, so a slot is found once however often the
                // text occurs in it.
                from = batchStarts_[slot + 1];
            }
        }
    }

    // The batches found, in order, from the small arrays alone.
    std::vector<std::uint32_t> found;
    for (const Entry &e : sorted)
        if (goodsFound[e.goods] || (!batchFound.empty() && batchFound[e.slot]))
            found.push_back(e.slot);
    // Rows left behind by batches read again are dropped once they outnumber the rows in use.
    if (!listed_ || leftRows_ > std::max<size_t>(listedRows_, 1 << 16)) {
        listed_ = std::make_shared<RowStore>();
        listing_.assign(batches_.size(), {});
        listedRows_ = leftRows_ = 0;
    }
    // New slots since the last search start unlisted.
    listing_.resize(batches_.size());
    std::vector<std::uint32_t> rows;
    rows.reserve(found.size());
    for (std::uint32_t slot : found) {
        if (listing_[slot].first == Listing::None)
            list(slot);
        const Listing l = listing_[slot];
        for (std::uint32_t r = l.first; r < l.first + l.count; ++r)
            rows.push_back(r);
    }
    // The dataset gets only row numbers into the shared store, in the order the batches were
    // found.
    ds.openRows(names_, declared_, RowStore::selection(listed_, std::move(rows)));
}

std::optional<QStringList> BatchIndex::units()
{
    takeBackground();
    checkVersion();
    // When not loaded, whatever setUnits stored is returned, or null.
    if (loaded_) {
        // The units depend on the goods rows alone: changed stock rows wait for the next search,
        // which reads them anyway.
        if (!dirtyBatches_.empty()) {
            const std::set<qint64> batches = std::move(dirtyBatches_);
            dirtyBatches_.clear();
            readBatches(batches);
        }
        if (!units_) {
            QStringList list;
            std::set<std::string> seen;
            // Walks in rowid order, so each folded unit keeps the spelling of its first goods row.
            for (const auto &[iid, slot] : slots_) {
                const Batch &b = batches_[slot];
                QString unit = valueText(b.text, b.cells[UnitCell]);
                const QByteArray bytes = unit.toUtf8();
                if (seen.insert(folded(bytes.constData(), size_t(bytes.size()))).second)
                    list << unit;
            }
            units_ = list;
        }
    }
    return units_;
}

void BatchIndex::setUnits(const QStringList &units)
{
    // Kept until a goods row changes while the index is not loaded, or until reset or a reread
    // drops it.
    units_ = units;
}
