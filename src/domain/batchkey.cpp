/*
 * Reads, binds and matches the seven batch columns as one key. fromRow, bind and condition all
 * walk Columns, and fromRow and condition map pzwj to zl for tables that keep the certificate
 * there. Parameters are always named by the unmapped column, so a condition built for either
 * layout takes the values that bind sets with the same suffix.
 */
#include "domain/batchkey.h"

#include "data/dataset.h"

const char *const BatchKey::Columns[7] = {"spmc", "xhgg", "ph", "yxrq", "pzwj", "sccj", "scrq"};

namespace
{

QString columnIn(const char *column, BatchKey::Certificate certificate)
{
    const QString name = QLatin1String(column);
    // Only the certificate column is renamed; every other name passes through unchanged.
    return certificate == BatchKey::Certificate::Zl && name == QLatin1String("pzwj")
               ? QStringLiteral("zl")
               : name;
}

} // namespace

BatchKey BatchKey::fromRow(const Dataset &row, Certificate certificate)
{
    auto text = [&](const char *name) { return row.field(columnIn(name, certificate)).asString(); };
    return {text("spmc"), text("xhgg"), text("ph"),  text("yxrq"),
            text("pzwj"), text("sccj"), text("scrq")};
}

QStringList BatchKey::values() const
{
    return {spmc, xhgg, ph, yxrq, pzwj, sccj, scrq};
}

void BatchKey::bind(Dataset &q, const QString &suffix) const
{
    const QStringList v = values();
    // values() lists the members in Columns order, so index i pairs each value with its column.
    for (int i = 0; i < v.size(); ++i)
        q.param(QLatin1String(Columns[i]) + suffix).setString(v[i]);
}

QString BatchKey::condition(const QString &suffix, const QString &table, Certificate certificate)
{
    QStringList parts;
    for (const char *c : Columns) {
        const QString column = columnIn(c, certificate);
        parts << (table.isEmpty() ? column : table + QLatin1Char('.') + column) +
                     QStringLiteral("= :") + QLatin1String(c) + suffix;
    }
    return parts.join(QStringLiteral(" and "));
}
