/*
 * Collects parameter values by bare name, so ":x" and "x" share one entry, then copies statement
 * and values onto a dataset.
 */
#include "domain/boundstatement.h"

namespace
{

QString bare(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

} // namespace

Param &BoundStatement::bind(const QString &name)
{
    const QString key = bare(name);
    for (auto &[n, value] : values)
        if (n == key)
            return value;
    values.append({key, Param()});
    return values.last().second;
}

void BoundStatement::applyTo(Dataset &ds) const
{
    ds.sql(lines);
    for (const auto &[name, value] : values)
        ds.param(name) = value;
}
