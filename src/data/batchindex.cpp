#include "data/batchindex.h"

#include "common/gbk.h"
#include "data/dataset.h"
#include "data/errors.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace
{

// The goods columns of a pick, in the order it lists them; sl, of the stock row, goes between
// dj and jhdj.
constexpr const char *GoodsColumns = "iid,sccj,scrq,ph,yxrq,pzwj,jx,pyzjh,spmc,xhgg,dw,dj,jhdj";
constexpr int SlPosition = 11; // in the listed row
// The batch key as the join compares it: every column is COLLATE NOCASE.
constexpr const char *KeyColumns = "spmc,xhgg,ph,yxrq,pzwj,sccj,scrq";

struct Statement {
    Statement(sqlite3 *db, const QByteArray &sql) : db(db)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(s); }
    [[noreturn]] void fail() const { throw DbError(QString::fromUtf8(sqlite3_errmsg(db))); }
    bool step()
    {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail();
        return rc == SQLITE_ROW;
    }
    sqlite3 *db;
    sqlite3_stmt *s = nullptr;
};

// ASCII folded to lower case, as NOCASE and LIKE compare.
std::string folded(const char *text, int n)
{
    std::string s(text ? text : "", text ? size_t(n) : 0);
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return s;
}

std::string foldedColumn(sqlite3_stmt *s, int c)
{
    return folded(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                  sqlite3_column_bytes(s, c));
}

QVariant cell(sqlite3_stmt *s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, c));
    case SQLITE_NULL:
        return {};
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                          sqlite3_column_bytes(s, c)));
    }
}

std::string keyOf(sqlite3_stmt *s, int first)
{
    std::string key;
    for (int c = first; c < first + 7; ++c) {
        key += foldedColumn(s, c);
        key += '\x1f';
    }
    return key;
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

BatchIndex::BatchIndex(Database &db) : db_(&db)
{
    db_->watch(this);
}

BatchIndex::~BatchIndex()
{
    if (db_)
        db_->unwatch(this);
}

bool BatchIndex::watches(const char *table) const
{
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
    loaded_ = false;
    dataVersion_ = -1;
    batches_.clear();
    stock_.clear();
    stockByKey_.clear();
    orders_.clear();
    units_.reset();
    dirtyBatches_.clear();
    dirtyStock_.clear();
    inTransaction_.clear();
}

void BatchIndex::detached()
{
    reset();
    db_ = nullptr;
}

void BatchIndex::checkVersion()
{
    if (!db_ || !db_->handle())
        throw DbError(QStringLiteral("数据库未连接"));
    // Commits of another connection are not reported to the watchers.
    Statement v(db_->handle(), "PRAGMA data_version");
    v.step();
    const long long version = sqlite3_column_int64(v.s, 0);
    if (version != dataVersion_) {
        if (dataVersion_ >= 0)
            reset();
        dataVersion_ = version;
    }
}

void BatchIndex::refresh()
{
    checkVersion();
    if (!loaded_) {
        load();
        return;
    }
    const std::set<qint64> batches = std::move(dirtyBatches_), stock = std::move(dirtyStock_);
    dirtyBatches_.clear();
    dirtyStock_.clear();
    for (qint64 iid : batches)
        readBatch(iid);
    for (qint64 iid : stock)
        readStock(iid);
}

BatchIndex::Batch BatchIndex::batchFrom(void *stmt) const
{
    auto *s = static_cast<sqlite3_stmt *>(stmt);
    Batch b;
    // iid,sccj,scrq,ph,yxrq,pzwj,jx,pyzjh,spmc,xhgg,dw,dj,jhdj, then the key columns.
    b.cells.reserve(12);
    for (int c = 1; c <= 12; ++c)
        b.cells.push_back(cell(s, c));
    b.key = keyOf(s, 13);
    b.name = foldedColumn(s, 8);
    b.code = foldedColumn(s, 7);
    b.model = foldedColumn(s, 9);
    b.batch = foldedColumn(s, 3);
    b.expiry = foldedColumn(s, 4);
    b.unit = foldedColumn(s, 10);
    gbkSortKeyUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 8)),
                   sqlite3_column_bytes(s, 8), b.nameOrder);
    gbkSortKeyUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 9)),
                   sqlite3_column_bytes(s, 9), b.modelOrder);
    return b;
}

void BatchIndex::load()
{
    reset();
    sqlite3 *db = db_->handle();
    Statement goods(db, QByteArray("select ") + GoodsColumns + "," + KeyColumns + " from x_spmcb");
    names_.clear();
    declared_.clear();
    for (int c = 1; c <= 12; ++c) {
        names_ << QString::fromUtf8(sqlite3_column_name(goods.s, c));
        declared_ << QString::fromUtf8(sqlite3_column_decltype(goods.s, c)).toUpper();
    }
    while (goods.step())
        batches_.emplace(sqlite3_column_int64(goods.s, 0), batchFrom(goods.s));
    Statement stock(db, QByteArray("select iid,sl,") + KeyColumns + " from x_jxcb");
    names_.insert(SlPosition, QString::fromUtf8(sqlite3_column_name(stock.s, 1)));
    declared_.insert(SlPosition, QString::fromUtf8(sqlite3_column_decltype(stock.s, 1)).toUpper());
    while (stock.step())
        addStock(sqlite3_column_int64(stock.s, 0), {keyOf(stock.s, 2), cell(stock.s, 1)});
    loaded_ = true;
}

void BatchIndex::readBatch(qint64 iid)
{
    Statement q(db_->handle(), QByteArray("select ") + GoodsColumns + "," + KeyColumns +
                                   " from x_spmcb where iid= ?1");
    sqlite3_bind_int64(q.s, 1, iid);
    auto it = batches_.find(iid);
    if (!q.step()) {
        if (it != batches_.end()) {
            batches_.erase(it);
            orders_.clear();
            units_.reset();
        }
        return;
    }
    Batch b = batchFrom(q.s);
    if (it == batches_.end()) {
        batches_.emplace(iid, std::move(b));
        orders_.clear();
        units_.reset();
        return;
    }
    Batch &old = it->second;
    if (old.nameOrder != b.nameOrder || old.modelOrder != b.modelOrder || old.batch != b.batch ||
        old.expiry != b.expiry)
        orders_.clear();
    if (old.unit != b.unit || old.cells[9] != b.cells[9])
        units_.reset();
    old = std::move(b);
}

void BatchIndex::readStock(qint64 iid)
{
    removeStock(iid);
    Statement q(db_->handle(),
                QByteArray("select iid,sl,") + KeyColumns + " from x_jxcb where iid= ?1");
    sqlite3_bind_int64(q.s, 1, iid);
    if (q.step())
        addStock(iid, {keyOf(q.s, 2), cell(q.s, 1)});
}

void BatchIndex::addStock(qint64 iid, Stock s)
{
    std::vector<qint64> &rows = stockByKey_[s.key];
    rows.insert(std::lower_bound(rows.begin(), rows.end(), iid), iid);
    stock_[iid] = std::move(s);
}

void BatchIndex::removeStock(qint64 iid)
{
    auto it = stock_.find(iid);
    if (it == stock_.end())
        return;
    auto k = stockByKey_.find(it->second.key);
    if (k != stockByKey_.end()) {
        std::erase(k->second, iid);
        if (k->second.empty())
            stockByKey_.erase(k);
    }
    stock_.erase(it);
}

const std::vector<const std::pair<const qint64, BatchIndex::Batch> *> &
BatchIndex::ordered(Order order)
{
    auto found = orders_.find(order);
    if (found != orders_.end())
        return found->second;
    std::vector<const std::pair<const qint64, Batch> *> v;
    v.reserve(batches_.size());
    for (const auto &entry : batches_)
        v.push_back(&entry);
    // Stable: the goods rows that tie stay in the order they were entered.
    using E = const std::pair<const qint64, Batch> *;
    switch (order) {
    case Order::NameModelBatch:
        std::stable_sort(v.begin(), v.end(), [](E a, E b) {
            if (int c = a->second.nameOrder.compare(b->second.nameOrder))
                return c < 0;
            if (int c = a->second.modelOrder.compare(b->second.modelOrder))
                return c < 0;
            return a->second.batch < b->second.batch;
        });
        break;
    case Order::NameModel:
        std::stable_sort(v.begin(), v.end(), [](E a, E b) {
            if (int c = a->second.nameOrder.compare(b->second.nameOrder))
                return c < 0;
            return a->second.modelOrder < b->second.modelOrder;
        });
        break;
    case Order::Expiry:
        std::stable_sort(v.begin(), v.end(),
                         [](E a, E b) { return a->second.expiry < b->second.expiry; });
        break;
    case Order::BatchNumber:
        std::stable_sort(v.begin(), v.end(),
                         [](E a, E b) { return a->second.batch < b->second.batch; });
        break;
    }
    return orders_[order] = std::move(v);
}

void BatchIndex::open(Dataset &ds, const QString &text, bool withBatchNumber, Order order)
{
    refresh();
    const QByteArray typed = text.toUtf8();
    const std::string part = folded(typed.constData(), int(typed.size()));
    std::vector<std::vector<QVariant>> rows;
    for (const auto *entry : ordered(order)) {
        const Batch &b = entry->second;
        if (!contains(b.name, part) && !contains(b.code, part) && !contains(b.model, part) &&
            !(withBatchNumber && contains(b.batch, part)))
            continue;
        auto stock = stockByKey_.find(b.key);
        if (stock == stockByKey_.end())
            continue;
        for (qint64 iid : stock->second) {
            std::vector<QVariant> row;
            row.reserve(b.cells.size() + 1);
            row.insert(row.end(), b.cells.begin(), b.cells.begin() + SlPosition);
            row.push_back(stock_[iid].sl);
            row.insert(row.end(), b.cells.begin() + SlPosition, b.cells.end());
            rows.push_back(std::move(row));
        }
    }
    ds.openRows(names_, declared_, std::move(rows));
}

std::optional<QStringList> BatchIndex::units()
{
    checkVersion();
    if (loaded_) {
        refresh();
        if (!units_) {
            QStringList list;
            std::set<std::string> seen;
            for (const auto &[iid, b] : batches_)
                if (seen.insert(b.unit).second)
                    list << b.cells[9].toString();
            units_ = list;
        }
    }
    return units_;
}

void BatchIndex::setUnits(const QStringList &units)
{
    units_ = units;
}
