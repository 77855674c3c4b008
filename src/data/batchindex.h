#pragma once
#include "data/database.h"

#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Dataset;

// The goods batches (x_spmcb) joined to their stock rows (x_jxcb) on the seven batch columns,
// held in memory so a pick answers each keystroke without reading every batch. Loaded at the
// first search; the rows this connection changes are read again before the next one, and a
// commit by another connection loads everything again.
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

    // Opens ds on the batches whose name, search code or model (and batch number, when
    // withBatchNumber) contains text, as LIKE '%text%' finds them, with the columns sccj, scrq,
    // ph, yxrq, pzwj, jx, pyzjh, spmc, xhgg, dw, dj (of the goods row), sl (of the stock row) and
    // jhdj, in the given order. Rows that tie keep the order of the goods rows, then of the stock
    // rows. The SQL text and parameters ds holds stay as they are.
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
    struct Batch {
        std::vector<QVariant> cells;               // the listed goods columns, sl left out
        std::string key;                           // the seven batch columns, ASCII case folded
        std::string name, code, model, batch;      // folded, for the search
        std::string nameOrder, modelOrder, expiry; // sort keys
        std::string unit;                          // folded
    };
    struct Stock {
        std::string key;
        QVariant sl;
    };

    void checkVersion();
    void refresh();
    void load();
    void readBatch(qint64 iid);
    void readStock(qint64 iid);
    Batch batchFrom(void *stmt) const;
    const std::vector<const std::pair<const qint64, Batch> *> &ordered(Order order);
    void addStock(qint64 iid, Stock s);
    void removeStock(qint64 iid);

    Database *db_;
    bool loaded_ = false;
    long long dataVersion_ = -1;
    QStringList names_, declared_;
    std::map<qint64, Batch> batches_;
    std::map<qint64, Stock> stock_;
    std::unordered_map<std::string, std::vector<qint64>> stockByKey_; // rowid order
    std::map<Order, std::vector<const std::pair<const qint64, Batch> *>> orders_;
    std::optional<QStringList> units_;
    std::set<qint64> dirtyBatches_, dirtyStock_;
    std::vector<std::pair<bool, qint64>> inTransaction_; // (is goods row, rowid)
};
