#include "domain/listquery.h"

namespace
{

QString bare(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

} // namespace

Param &BoundQuery::param(const QString &name)
{
    const QString key = bare(name);
    for (auto &[n, p] : params_)
        if (n == key)
            return p;
    params_.emplace_back(key, Param());
    return params_.back().second;
}

const Param *BoundQuery::value(const QString &name) const
{
    const QString key = bare(name);
    for (const auto &[n, p] : params_)
        if (n == key)
            return &p;
    return nullptr;
}

void BoundQuery::applyTo(Dataset &q) const
{
    q.sql(lines_);
    for (const auto &[n, p] : params_)
        q.param(n) = p;
}

void BoundQuery::openIn(Dataset &q) const
{
    applyTo(q);
    q.open();
}

std::vector<double> readNumbers(Database &db, const BoundQuery &query, const QStringList &fields)
{
    Dataset q(db, QStringLiteral("totals"));
    query.openIn(q);
    std::vector<double> out;
    for (const QString &f : fields)
        out.push_back(q.isEmpty() ? 0 : q.field(f).asFloat());
    return out;
}
