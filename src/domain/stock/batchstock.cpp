/*
 * Stock statements for one batch. Each statement uses the batch key's condition as its where
 * clause and calls bind on the dataset after its SQL is set. An update first reads the goods row's
 * purchase price in a separate query, so the value moves in step with the quantity.
 */
#include "domain/stock/batchstock.h"

#include "data/dataset.h"

namespace
{

QString keyCondition()
{
    return QStringLiteral(" where ") + BatchKey::condition() + QLatin1Char(' ');
}

} // namespace

BatchStock BatchStock::fromRow(const Dataset &row)
{
    return {BatchKey::fromRow(row)};
}

double BatchStock::purchasePrice(Database &db) const
{
    Dataset q(db, QStringLiteral("purchasePrice"));
    q.sql({QStringLiteral("select * from x_spmcb") + keyCondition()});
    bind(q);
    q.open();
    // An empty lookup gives price 0, so setQuantity sets the value to 0 and addQuantity leaves it
    // unchanged.
    return q.isEmpty() ? 0 : q.field(QStringLiteral("jhdj")).asFloat();
}

namespace
{

// One update of the batch's stock rows with :sl = quantity and :je = its value.
int updateStock(const BatchStock &batch, Database &db, const QString &assignments, double quantity)
{
    // The price is read before each update, one extra query per call.
    const double value = quantity * batch.purchasePrice(db);
    Dataset q(db, QStringLiteral("updateStock"));
    q.sql({QStringLiteral("update x_jxcb set ") + assignments + keyCondition()});
    q.param(QStringLiteral("sl")).setFloat(quantity);
    q.param(QStringLiteral("je")).setFloat(value);
    batch.bind(q);
    return q.exec();
}

} // namespace

int BatchStock::setQuantity(Database &db, double quantity) const
{
    return updateStock(*this, db, QStringLiteral("sl= :sl,je= :je "), quantity);
}

void BatchStock::addQuantity(Database &db, double quantity) const
{
    // The count of changed rows is discarded here, unlike in setQuantity.
    updateStock(*this, db, QStringLiteral("sl=sl+ :sl,je=je+ :je "), quantity);
}
