/*
 * Builds the list and totals statements for one period of outbound lines. The list is grouped by
 * the column the grouping chooses, and the totals cover the whole period. salesTotals reads
 * quantity and amount from the totals statement.
 */
#include "domain/stock/salesanalysis.h"
#include "data/exactsum.h"

namespace
{

const QString PeriodCondition =
    QStringLiteral(" from x_djmxb where drq>= :rq0 and drq<= :rq1 and djlx= :djlx ");

// Customer, and any value not listed here, falls through to khmc.
QString groupColumn(SalesGrouping grouping)
{
    switch (grouping) {
    case SalesGrouping::Goods:
        return QStringLiteral("spmc");
    case SalesGrouping::Salesman:
        return QStringLiteral("ywy");
    case SalesGrouping::Customer:
        break;
    }
    return QStringLiteral("khmc");
}

} // namespace

ListQuery salesAnalysisQuery(SalesGrouping grouping, const QDate &from, const QDate &to)
{
    const QString key = groupColumn(grouping);
    ListQuery q;
    // The key column is selected, grouped by and ordered by in pinyin; PeriodCondition ends with a
    // space before group by.
    q.list.lines.append(
        QStringLiteral("select %1, %2 as expr1001,%3 as expr1002")
            .arg(key, quantitySum(QStringLiteral("sl")), amountSum(QStringLiteral("je"))) +
        PeriodCondition + QStringLiteral("group by %1 order by %1 collate pinyin ").arg(key));
    // No grouping here, so this gives one row for the whole period.
    q.totals.lines.append(
        QStringLiteral("select  %1 as expr1001,%2 as expr1002")
            .arg(quantitySum(QStringLiteral("sl")), amountSum(QStringLiteral("je"))) +
        PeriodCondition);
    // Both dates are inclusive, and both statements get the same three parameters.
    for (BoundQuery *b : {&q.list, &q.totals}) {
        b->param(QStringLiteral("rq0")).setDate(from);
        b->param(QStringLiteral("rq1")).setDate(to);
        b->param(QStringLiteral("djlx")).setString(QStringLiteral("出库单"));
    }
    return q;
}

SalesTotals salesTotals(Database &db, const ListQuery &query)
{
    const std::vector<double> v =
        readNumbers(db, query.totals, {QStringLiteral("expr1001"), QStringLiteral("expr1002")});
    // v[0] is quantity and v[1] is amount, in the order of the columns passed.
    return {v[0], v[1]};
}
