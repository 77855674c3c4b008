/*
 * Hands a bound statement's text and values to a Dataset and opens it; a statement built from a
 * write function ignores its own text and values.
 */
#include "domain/accounts/liststatement.h"

void BoundStatement::prepare(Dataset &ds) const
{
    if (write_) {
        write_(ds);
        return;
    }
    ds.sql(sql_);
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        ds.param(it.key()) = it.value();
}

void BoundStatement::openOn(Dataset &ds) const
{
    prepare(ds);
    ds.open();
}

double firstFloat(Database &db, const BoundStatement &statement, const QString &field)
{
    Dataset q(db, QStringLiteral("total"));
    statement.openOn(q);
    return q.field(field).asFloat();
}
