/*
 * Builds two statements over the same outbound lines: totals over all matching lines, and a list
 * grouped by name, model and unit. The filter clauses are appended in the same order to both, and
 * the same parameters are bound on both. profitTotals then reads je and llje from the totals
 * statement.
 */
#include "domain/stock/profit.h"
#include "data/exactsum.h"

#include "data/values.h"
#include "domain/likepatterns.h"

ListQuery profitQuery(const ProfitFilter &filter)
{
    // The goods text matches the name or the search code as a LIKE prefix, with backslash (char
    // 92) as the escape.
    const QString condition = QStringLiteral(
        " from x_djmxb  where (spmc like :spmc escape char(92) or spzjh like :spzjh escape "
        "char(92) ) ");
    ListQuery q;
    const QString amount = amountSum(QStringLiteral("je"));
    const QString profit = unroundedSum(QStringLiteral("(dj-jhdj)*sl"));
    q.totals.lines.append(QStringLiteral("select %1 as je ,%2 as llje ").arg(amount, profit) +
                          condition);
    q.list.lines.append(QStringLiteral("select spmc,xhgg,dw,%1 as sl2,%2 as je2 ,%3 as llje ")
                            .arg(quantitySum(QStringLiteral("sl")), amount, profit) +
                        condition);

    // Each filter only when its box holds something; both statements get the same ones.
    QStringList filters;
    // A clause and its parameter are guarded by the same test below, so no statement names a
    // parameter that is not bound.
    if (!filter.customer.isEmpty())
        filters << QStringLiteral(" and khmc= :khmc ");
    if (!filter.from.isEmpty())
        filters << QStringLiteral(" and drq>= :rq0 ");
    if (!filter.to.isEmpty())
        filters << QStringLiteral(" and drq<= :rq1 ");
    if (!filter.salesman.isEmpty())
        filters << QStringLiteral(" and ywy= :ywy ");
    // Always added, so only lines of type 出库单 count.
    filters << QStringLiteral(" and djlx= :djlx ");
    for (const QString &f : filters) {
        q.totals.lines.append(f);
        q.list.lines.append(f);
    }
    // Grouping and ordering come after every filter, since they must follow the where clause.
    q.list.lines.append(QStringLiteral(" group by spmc,xhgg,dw "));
    // Rows of one name stay in a fixed order.
    q.list.lines.append(
        QStringLiteral(" order by spmc collate pinyin,xhgg collate pinyin,dw collate pinyin "));

    const QString goods = likePrefix(filter.goods);
    for (BoundQuery *b : {&q.list, &q.totals}) {
        b->param(QStringLiteral("spmc")).setString(goods);
        b->param(QStringLiteral("spzjh")).setString(goods);
        if (!filter.customer.isEmpty())
            b->param(QStringLiteral("khmc")).setString(filter.customer);
        if (!filter.from.isEmpty())
            b->param(QStringLiteral("rq0")).setDate(dateFromText(filter.from));
        if (!filter.to.isEmpty())
            b->param(QStringLiteral("rq1")).setDate(dateFromText(filter.to));
        if (!filter.salesman.isEmpty())
            b->param(QStringLiteral("ywy")).setString(filter.salesman);
        b->param(QStringLiteral("djlx")).setString(QStringLiteral("出库单"));
    }
    return q;
}

ProfitTotals profitTotals(Database &db, const ListQuery &query)
{
    const std::vector<double> v =
        readNumbers(db, query.totals, {QStringLiteral("je"), QStringLiteral("llje")});
    // The indexes follow the order of the column list passed above.
    return {v[0], v[1]};
}
