/*
 * Holds a statement with its parameter values until a dataset runs it. Values are stored under
 * their bare name in the order they were first bound, and the constructor types them from QVariant
 * when they are given in bulk. applyTo copies the statement and values onto a dataset before it
 * opens. readNumbers runs such a query on a dataset of its own to read totals.
 */
#include "domain/listquery.h"

namespace
{

QString bare(const QString &name)
{
    // Strips one leading colon, so ":khmc" and "khmc" name the same entry.
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

void bindTyped(Param &p, const QVariant &value)
{
    // Dispatches on the variant's type; any type not listed here, text included, binds as a
    // string.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        p.setNull();
        break;
    case QMetaType::Bool:
        p.setBool(value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        p.setInt(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        p.setFloat(value.toDouble());
        break;
    case QMetaType::QDate:
        p.setDate(value.toDate());
        break;
    case QMetaType::QDateTime:
        p.setDateTime(value.toDateTime());
        break;
    default:
        p.setString(value.toString());
    }
}

} // namespace

BoundQuery::BoundQuery(QStringList statement,
                       std::initializer_list<std::pair<QString, QVariant>> typed)
    : lines(std::move(statement))
{
    for (const auto &[name, v] : typed)
        bindTyped(param(name), v);
}

Param &BoundQuery::param(const QString &name)
{
    // The list is searched linearly, so a name that is bound again keeps the position of its first
    // binding in values.
    const QString key = bare(name);
    for (auto &[n, p] : values)
        if (n == key)
            return p;
    values.append({key, Param()});
    return values.last().second;
}

void BoundQuery::applyTo(Dataset &q) const
{
    q.sql(lines);
    for (const auto &[n, p] : values)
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
