#include "domain/documents/summary.h"
#include "data/exactsum.h"

#include "data/dataset.h"
#include "domain/documents/linequeryconditions.h"
#include "domain/documents/linequerylists.h"

namespace
{

// The conditions of the filter. alongIndex writes the date bounds as "+drq", which no index may
// serve: the planner then walks the kind-number index, whose order is the list's and which holds
// the date, rather than the period's headers through the kind-date index and a sort.
LineQueryConditions conditions(const SummaryFilter &f, bool alongIndex)
{
    LineQueryConditions c;
    // An empty box adds no condition: "like '%'" matches every header (the columns are never
    // null) but would be tested on each one.
    if (!f.party.isEmpty())
        c.addPrefix({QStringLiteral("khmc"), QStringLiteral("khzjh")}, f.party);
    if (!f.number.isEmpty())
        c.addPrefix({QStringLiteral("djh")}, f.number);
    c.addPeriod(alongIndex ? QStringLiteral("+drq") : QStringLiteral("drq"), f.dateFrom, f.dateTo);
    if (f.paid == SummaryFilter::PaidUp)
        c.addCompare(QStringLiteral("wfkje"), QStringLiteral("<="), 0);
    else if (f.paid == SummaryFilter::Owing)
        c.addCompare(QStringLiteral("wfkje"), QStringLiteral(">"), 0);
    c.addEquals(QStringLiteral("djlx"), f.kind);
    return c;
}

// The headers of the filter in number order, read along the kind-number index from the first
// number the kind's headers of the period carry to the last (see periodNumber): the walk passes
// no header numbered before or after the period, so its first rows come at once however long the
// period and the books are. Headers of one number come in the order they were entered (the index
// holds the row id after the number), as in the sorted list.
BoundQuery headersInNumberOrder(const SummaryFilter &f)
{
    LineQueryConditions c = conditions(f, true);
    const bool from = !f.dateFrom.isEmpty(), to = !f.dateTo.isEmpty();
    const QString headers = QStringLiteral("x_djhzb");
    c.add(QStringLiteral("djh>= ") + periodNumber(headers, true, from, to));
    c.add(QStringLiteral("djh<= ") + periodNumber(headers, false, from, to));
    return c.statement(QStringLiteral("select * from x_djhzb "),
                       QStringLiteral(" order by djh,iid "));
}

} // namespace

BoundQuery summaryCount(const SummaryFilter &f)
{
    return conditions(f, false).statement(
        QStringLiteral("select count(*) as headers from (select 1 from x_djhzb "),
        QStringLiteral(" limit %1)").arg(SortedHeadersLimit));
}

bool summaryNeedsCount(const SummaryFilter &f)
{
    return !f.party.isEmpty() || !f.number.isEmpty() || f.paid != SummaryFilter::All;
}

SummaryQuery documentSummaryQuery(const SummaryFilter &f, qint64 headers)
{
    // A short list sorts only the numbers and row ids, then reads each header by its row id: less
    // to sort than whole headers. The keys come out of a subquery (its limit keeps the order by
    // and keeps it from being merged into the join) that is read first (cross join); "+djh"
    // keeps the number indexes out of the sort.
    return {!summaryNeedsCount(f) || headers >= SortedHeadersLimit
                ? headersInNumberOrder(f)
                : conditions(f, false).statement(
                      QStringLiteral("select x.* from (select iid from x_djhzb "),
                      QStringLiteral(" order by +djh,iid limit -1) k cross join x_djhzb x on "
                                     "x.iid=k.iid ")),
            conditions(f, false).statement(
                QStringLiteral("select %1 as expr1001,%2 as expr1002 from x_djhzb ")
                    .arg(quantitySum(QStringLiteral("zsl")), amountSum(QStringLiteral("zje"))))};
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
