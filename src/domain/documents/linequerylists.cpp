#include "domain/documents/linequerylists.h"
#include "data/exactsum.h"

#include "domain/documents/linequeryconditions.h"

namespace
{

const QString OrderLines[] = {
    QStringLiteral(" order by spmc collate pinyin,xhgg collate pinyin,iid "),
    QStringLiteral(" order by yxrq,iid "), // text, so the expiry dates sort as typed
    QStringLiteral(" order by ph,iid "),
    // "+djh": the number indexes stay out of the key sort (see sortedLines).
    QStringLiteral(" order by +djh,iid "),
};
const QString NumberOrderAlongIndex = QStringLiteral(" order by djh,iid ");
constexpr int NumberOrder = 3;

// The conditions of the filter. alongIndex writes the date bounds as "+drq", which no index may
// serve: the planner then takes the kind-number index, whose order is the list's, and tests the
// date on its entries, rather than the period's rows through the date index and a sort.
LineQueryConditions conditions(const LineQueryFilter &f, bool alongIndex)
{
    LineQueryConditions c;
    // An empty box adds no condition: "like '%'" matches every line (the columns are never
    // null) but would keep the totals from reading the index alone.
    if (!f.party.isEmpty())
        c.addPrefix({QStringLiteral("khmc"), QStringLiteral("khzjh")}, f.party);
    if (!f.number.isEmpty())
        c.addPrefix({QStringLiteral("djh")}, f.number);
    if (!f.goods.isEmpty())
        c.addPrefix({QStringLiteral("spmc"), QStringLiteral("spzjh")}, f.goods);
    const QString date = alongIndex ? QStringLiteral("+drq") : QStringLiteral("drq");
    c.addPeriod(date, f.dateFrom, f.dateTo);
    c.addEquals(QStringLiteral("djlx"), f.kind);
    if (!f.salesman.isEmpty())
        c.addEquals(QStringLiteral("ywy"), f.salesman);
    return c;
}

// A list narrowed by more than its kind and period.
bool narrowed(const LineQueryFilter &f)
{
    return !f.party.isEmpty() || !f.number.isEmpty() || !f.goods.isEmpty() || !f.salesman.isEmpty();
}

} // namespace

QString periodNumber(const QString &table, bool first, bool from, bool to)
{
    const QString pick = first ? QStringLiteral("min") : QStringLiteral("max");
    const QString kinds =
        QStringLiteral("(select %1(djh) from %2 where djlx= :djlx)").arg(pick, table);
    if (first ? !from : !to)
        return kinds;
    const QString before = to ? QStringLiteral(" and drq< :rq1") : QString();
    const QString days =
        QStringLiteral("with recursive d(day) as (select (select min(drq) from %4 where "
                       "djlx= :djlx%1%2) union all select (select min(drq) from %4 where "
                       "djlx= :djlx and drq>d.day%2) from d where d.day is not null) select "
                       "%3((select %3(djh) from %4 where djlx= :djlx and drq=d.day) "
                       "collate nocase) from d")
            .arg(from ? QStringLiteral(" and drq>= :rq0") : QString(), before, pick, table);
    return QStringLiteral("(select case when exists(select 1 from %1 where djlx= :djlx and "
                          "%2) then (%3) else %4 end)")
        .arg(table, first ? QStringLiteral("drq< :rq0") : QStringLiteral("drq>= :rq1"), days,
             kinds);
}

BoundQuery linesInNumberOrder(LineQueryConditions c, bool from, bool to)
{
    if (from)
        c.add(QStringLiteral("djh>= ") + periodNumber(QStringLiteral("x_djmxb"), true, from, to));
    if (to)
        c.add(QStringLiteral("djh<= ") + periodNumber(QStringLiteral("x_djmxb"), false, from, to));
    return c.statement(QStringLiteral("select * from x_djmxb "), NumberOrderAlongIndex);
}

BoundQuery sortedLines(const LineQueryConditions &c, const QString &orderBy)
{
    // The keys come sorted out of a subquery (its limit keeps the order by, which SQLite drops
    // from a subquery that is part of a join, and keeps the subquery from being merged into the
    // join) that is read first (cross join), so the lines come in the keys' order. An order the
    // number index could serve is written "+djh": the planner would rather walk every line of the
    // kind along it than sort the period's keys.
    return c.statement(QStringLiteral("select x.* from (select iid from x_djmxb "),
                       orderBy +
                           QStringLiteral(" limit -1) k cross join x_djmxb x on x.iid=k.iid "));
}

BoundQuery lineQueryTotals(const LineQueryFilter &f)
{
    return conditions(f, false).statement(
        QStringLiteral("select count(*) as lines,%1 as expr1001,%2 as expr1002 from x_djmxb ")
            .arg(quantitySum(QStringLiteral("sl")), amountSum(QStringLiteral("je"))));
}

BoundQuery lineQueryCount(const LineQueryFilter &f)
{
    return conditions(f, false).statement(
        QStringLiteral("select count(*) as lines from (select 1 from x_djmxb "),
        QStringLiteral(" limit %1)").arg(SortedLinesLimit));
}

bool lineQueryNeedsCount(const LineQueryFilter &f)
{
    return qBound(0, f.order, NumberOrder) == NumberOrder && narrowed(f);
}

BoundQuery lineQueryList(const LineQueryFilter &f, qint64 lines)
{
    const int order = qBound(0, f.order, NumberOrder);
    if (order == NumberOrder && (!narrowed(f) || lines >= SortedLinesLimit))
        return linesInNumberOrder(conditions(f, true), !f.dateFrom.isEmpty(), !f.dateTo.isEmpty());
    return sortedLines(conditions(f, false), OrderLines[order]);
}

BoundQuery lineQueryHolds(const LineQueryFilter &f, qint64 iid)
{
    BoundQuery q = conditions(f, false).statement(
        QStringLiteral("select count(*) as lines from x_djmxb "), QStringLiteral(" and iid= :iid"));
    q.param(QStringLiteral("iid")).setInt(iid);
    return q;
}
