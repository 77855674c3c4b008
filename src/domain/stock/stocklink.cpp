#include "domain/stock/stocklink.h"

#include "data/dataset.h"

namespace
{

// The goods row g of a stock row's batch; the key columns compare without letter case, as the
// batch key's unique indexes do.
const QString SameBatch = QStringLiteral(
    " g.spmc=x_jxcb.spmc and g.xhgg=x_jxcb.xhgg and g.ph=x_jxcb.ph and g.yxrq=x_jxcb.yxrq and "
    "g.pzwj=x_jxcb.pzwj and g.sccj=x_jxcb.sccj and g.scrq=x_jxcb.scrq ");

} // namespace

void linkStockRowToGoods(Database &db, qint64 goodsIid)
{
    Dataset q(db, QStringLiteral("stocklink"));
    q.sql({QStringLiteral("update x_jxcb set spiid=g.iid from x_spmcb g where g.iid= :iid and ") +
           SameBatch});
    q.param(QStringLiteral("iid")).setInt(goodsIid);
    q.exec();
}

void linkUnlinkedStockRows(Database &db)
{
    Dataset q(db, QStringLiteral("stocklink"));
    // A read first, over the few unlinked rows: a write would make every list still loading
    // read its rest.
    q.sql({QStringLiteral("select count(*) as expr1001 from x_jxcb join x_spmcb g on ") +
           SameBatch + QStringLiteral(" where x_jxcb.spiid=0 ")});
    q.open();
    const bool linkable = q.field(QStringLiteral("expr1001")).asInt() != 0;
    q.close();
    if (!linkable)
        return;
    q.sql(
        {QStringLiteral("update x_jxcb set spiid=g.iid from x_spmcb g where x_jxcb.spiid=0 and ") +
         SameBatch});
    q.exec();
}
