#pragma once
#include "data/database.h"

#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Dataset;
class RowStore;

// The goods batches (x_spmcb) joined to their stock rows (x_jxcb) on the seven batch columns,
// held in memory so a pick answers each keystroke without reading every batch. Loaded at the
// first search, or ahead of it on a thread of its own; the rows this connection changes are read
// again before the next search, and a commit by another connection loads everything again.
//
// A search compares the typed text with each distinct goods (name, search code, model) once,
// not with every batch, and with the batch numbers laid out in one buffer; the batches of each
// order are kept sorted, so a search walks that order and lists the batches found. The rows of a
// batch are made once, in a store every list found shares, so a list costs its row numbers.
class BatchIndex : public RowChangeWatcher
{
public:
    explicit BatchIndex(Database &db);
    ~BatchIndex() override;
    BatchIndex(const BatchIndex &) = delete;
    BatchIndex &operator=(const BatchIndex &) = delete;

    enum class Order {
        NameModelBatch, // name and model by pinyin, then batch number
        NameModel,      // name and model by pinyin
        Expiry,         // expiry date as typed
        BatchNumber,
    };
    static constexpr int Orders = 4;

    // Starts loading the index on a thread with its own read-only connection to the file, so the
    // first pick after login need not wait for it. Until it is ready a search runs the statement
    // the dataset holds, which finds the same rows.
    void loadInBackground();
    // Whether a search now answers from memory (a finished background load is taken first).
    bool inMemory();

    // Opens ds on the batches whose name, search code or model (and batch number, when
    // withBatchNumber) contains text, as LIKE '%text%' finds them, with the columns sccj, scrq,
    // ph, yxrq, pzwj, jx, pyzjh, spmc, xhgg, dw, dj (of the goods row), sl (of the stock row) and
    // jhdj, in the given order. Rows that tie keep the order of the goods rows, then of the stock
    // rows. The SQL text and parameters ds holds stay as they are; while a background load runs,
    // ds is opened on them instead, so they must be that same search.
    void open(Dataset &ds, const QString &text, bool withBatchNumber, Order order);

    // The distinct units (dw) of the goods rows, ASCII case folded, each as first entered.
    // Null when the index is not loaded and no earlier list is still valid.
    std::optional<QStringList> units();
    void setUnits(const QStringList &units);

    void rowChanged(const char *table, qint64 rowid) override;
    void committed() override;
    void rolledBack() override;
    void reset() override;
    void detached() override;
    bool watches(const char *table) const override;

private:
    struct Background;
    BatchIndex(); // the copy a background load fills, on no connection
    void stopBackground();
    bool takeBackground();

    static constexpr int Listed = 12; // the goods columns listed, sl left out

    // A value as read: its kind, and a number (a float's bits) or where its text lies in the
    // owner's text (offset in the high half, length in the low).
    struct Value {
        unsigned char kind = 0; // RowStore::CellValue::Kind
        qint64 n = 0;
    };
    struct StockRow {
        qint64 iid;
        Value sl;
        std::string text;
    };
    // What a search compares besides the batch number, folded, and the pinyin sort keys of
    // name and model, which depend on the folded texts alone.
    struct Goods {
        std::string name, code, model;
        std::string nameOrder, modelOrder;
    };
    struct Batch {
        qint64 iid = 0;
        bool alive = false;
        std::uint32_t goods = 0;                      // in goods_
        std::string text;                             // the texts of the listed cells
        std::array<Value, Listed> cells;              // sccj .. dj, then jhdj
        std::string batch, expiry;                    // folded, for the search and the orders
        const std::vector<StockRow> *stock = nullptr; // the stock rows of its key
    };
    // A batch in an order, with its goods so a search walks the order alone.
    struct Entry {
        std::uint32_t slot, goods;
    };

    void checkVersion();
    // Brings the index up to date with this connection's changes; the caller has just asked for
    // the file's data version.
    void refresh();
    void load();
    // Reads every batch and stock row on db; false when stop was set on the way.
    bool loadFrom(sqlite3 *db, const std::atomic<bool> *stop = nullptr);
    void readBatches(const std::set<qint64> &iids);
    void readStock(const std::set<qint64> &iids);
    static Value valueOf(void *stmt, int column, std::string &text);
    Batch batchFrom(void *stmt);
    std::uint32_t goodsOf(void *stmt);
    static QString valueText(const std::string &text, const Value &v);
    const std::vector<Entry> &ordered(Order order);
    bool before(Order order, std::uint32_t a, std::uint32_t b) const;
    void layOutBatchNumbers();
    std::vector<StockRow> &stockRows(const std::string &key);
    void addStock(const std::string &key, StockRow row);
    void removeStock(qint64 iid);
    // The rows of a batch in listed_, made there when it has none.
    void list(std::uint32_t slot);
    void unlist(std::uint32_t slot);

    Database *db_;
    bool loaded_ = false;
    long long dataVersion_ = -1;
    QStringList names_, declared_;
    std::vector<Batch> batches_;            // by slot; a deleted batch stays, not alive
    std::map<qint64, std::uint32_t> slots_; // iid → slot, in iid order
    std::vector<Goods> goods_;
    std::unordered_map<std::string, std::uint32_t> goodsIds_;
    // The stock rows of each batch key in rowid order, and where each stock row is kept. A key
    // stays when its rows are gone, so the links to its rows hold.
    std::unordered_map<std::string, std::vector<StockRow>> stockByKey_;
    std::unordered_map<qint64, std::vector<StockRow> *> stockOf_;
    // Per order the alive slots in that order; stale ones are brought up to date at the next
    // search, the changed slots moved, or sorted anew after many changes.
    struct Sorted {
        bool built = false;
        std::vector<Entry> inOrder;
    };
    std::array<Sorted, Orders> orders_;
    std::vector<std::uint32_t> reordered_; // slots changed since the orders were brought up
    // Every slot's folded batch number, each ended by a NUL, in slot order.
    std::string batchNumbers_;
    std::vector<std::uint32_t> batchStarts_; // per slot, and the end
    bool batchNumbersStale_ = true;
    std::optional<QStringList> units_;
    std::set<qint64> dirtyBatches_, dirtyStock_;
    std::vector<std::pair<bool, qint64>> inTransaction_; // (is goods row, rowid)
    std::unique_ptr<Background> background_;
    // The rows of the batches found so far, one per stock row of a batch, shared by the lists
    // opened on them. A batch read again is listed anew at the end; the rows it leaves behind
    // go when the store is begun anew, the lists still open keeping the old one.
    std::shared_ptr<RowStore> listed_;
    struct Listing {
        static constexpr std::uint32_t None = 0xffffffff;
        std::uint32_t first = None, count = 0;
    };
    std::vector<Listing> listing_; // by slot
    size_t listedRows_ = 0, leftRows_ = 0;
};
