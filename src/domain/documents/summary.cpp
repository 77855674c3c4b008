#include "domain/documents/summary.h"
#include "data/exactsum.h"

#include "data/dataset.h"
#include "domain/documents/linequeryconditions.h"

SummaryQuery documentSummaryQuery(const SummaryFilter &f)
{
    LineQueryConditions c;
    c.addPrefix({QStringLiteral("khmc"), QStringLiteral("khzjh")}, f.party);
    if (!f.number.isEmpty())
        c.addPrefix({QStringLiteral("djh")}, f.number);
    c.addPeriod(QStringLiteral("drq"), f.dateFrom, f.dateTo);
    if (f.paid == SummaryFilter::PaidUp)
        c.addCompare(QStringLiteral("wfkje"), QStringLiteral("<="), 0);
    else if (f.paid == SummaryFilter::Owing)
        c.addCompare(QStringLiteral("wfkje"), QStringLiteral(">"), 0);
    c.addEquals(QStringLiteral("djlx"), f.kind);

    return {c.statement(QStringLiteral("select * from x_djhzb "), QStringLiteral(" order by djh ")),
            c.statement(
                QStringLiteral("select %1 as expr1001,%2 as expr1002 from x_djhzb ")
                    .arg(quantitySum(QStringLiteral("zsl")), amountSum(QStringLiteral("zje"))))};
}

QuantityAmount readQuantityAmount(Database &db, const BoundQuery &totals)
{
    Dataset q(db, QStringLiteral("totals"));
    totals.applyTo(q);
    q.open();
    return {q.field(QStringLiteral("expr1001")).asFloat(),
            q.field(QStringLiteral("expr1002")).asFloat()};
}

BoundQuery summaryLines(const QString &djh)
{
    BoundQuery s{{QStringLiteral("select * from x_djmxb where djh= :djh order by iid  ")}, {}};
    s.param(QStringLiteral("djh")).setString(djh);
    return s;
}

BoundQuery summaryMoney(const QString &djh, const QString &kind, MoneyOrder order)
{
    BoundQuery s{
        {order == MoneyOrder::ByEntryNumber
             ? QStringLiteral("select * from x_hkb where qkdh= :qkdh and bz= :bz order by zddh  ")
             : QStringLiteral("select * from x_hkb where qkdh= :qkdh and bz= :bz  order by djrq ")},
        {}};
    s.param(QStringLiteral("qkdh")).setString(djh);
    s.param(QStringLiteral("bz")).setString(kind);
    return s;
}
