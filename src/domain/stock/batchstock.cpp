#include "domain/stock/batchstock.h"

#include "data/dataset.h"

namespace
{

const QString KeyCondition =
    QStringLiteral(" where spmc= :spmc and xhgg= :xhgg and ph= :ph and yxrq= :yxrq and pzwj= :pzwj "
                   "and sccj= :sccj and scrq= :scrq ");

} // namespace

BatchStock BatchStock::fromRow(const Dataset &row)
{
    auto text = [&row](const char *name) { return row.field(QLatin1String(name)).asString(); };
    return {text("spmc"), text("xhgg"), text("ph"),  text("yxrq"),
            text("pzwj"), text("sccj"), text("scrq")};
}

void BatchStock::bindKey(Dataset &q) const
{
    q.param(QStringLiteral("spmc")).setString(spmc);
    q.param(QStringLiteral("xhgg")).setString(xhgg);
    q.param(QStringLiteral("ph")).setString(ph);
    q.param(QStringLiteral("yxrq")).setString(yxrq);
    q.param(QStringLiteral("pzwj")).setString(pzwj);
    q.param(QStringLiteral("sccj")).setString(sccj);
    q.param(QStringLiteral("scrq")).setString(scrq);
}

double BatchStock::purchasePrice(Database &db) const
{
    Dataset q(db, QStringLiteral("purchasePrice"));
    q.sql({QStringLiteral("select * from x_spmcb") + KeyCondition});
    bindKey(q);
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("jhdj")).asFloat();
}

namespace
{

// One update of the batch's stock rows with :sl = quantity and :je = its value.
int updateStock(const BatchStock &batch, Database &db, const QString &assignments, double quantity)
{
    const double value = quantity * batch.purchasePrice(db);
    Dataset q(db, QStringLiteral("updateStock"));
    q.sql({QStringLiteral("update x_jxcb set ") + assignments + KeyCondition});
    q.param(QStringLiteral("sl")).setFloat(quantity);
    q.param(QStringLiteral("je")).setFloat(value);
    batch.bindKey(q);
    return q.exec();
}

} // namespace

int BatchStock::setQuantity(Database &db, double quantity) const
{
    return updateStock(*this, db, QStringLiteral("sl= :sl,je= :je "), quantity);
}

void BatchStock::addQuantity(Database &db, double quantity) const
{
    updateStock(*this, db, QStringLiteral("sl=sl+ :sl,je=je+ :je "), quantity);
}
