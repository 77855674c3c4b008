#include "domain/stock/stockreport.h"
#include "data/exactsum.h"

#include "data/dataset.h"
#include "domain/likepatterns.h"

ListQuery stockReportStatements(const StockReportRequest &request)
{
    // The conditions of the list and of its totals, so the totals cover exactly the rows listed.
    // "spiid>0" names the condition of the stock rows' partial link index.
    QString where = QStringLiteral(" where x_jxcb.spiid>0 ");
    BoundQuery values;
    // An empty name matches every goods name (the column holds no Null): no match to test on each
    // of the rows.
    if (!request.name.isEmpty()) {
        where += QStringLiteral(" and x_spmcb.spmc like :spmc escape char(92) ");
        values.param(QStringLiteral("spmc")).setString(likeContains(request.name));
    }
    if (!request.model.isEmpty()) {
        where += QStringLiteral(" and x_spmcb.xhgg like :xhgg escape char(92) ");
        values.param(QStringLiteral("xhgg")).setString(likeContains(request.model));
    }
    using Quantity = StockReportRequest::Quantity;
    if (request.quantity == Quantity::AboveZero) {
        where += QStringLiteral(" and x_jxcb.sl> :t0 ");
        values.param(QStringLiteral("t0")).setFloat(0.0);
    } else if (request.quantity == Quantity::ZeroOrBelow) {
        where += QStringLiteral(" and x_jxcb.sl<= :t1 ");
        values.param(QStringLiteral("t1")).setFloat(0.0);
    }

    // The sort column, name and model by their stored pinyin order; rows of equal value in
    // goods-row order. Each order has a partial index that also holds what the list filters and
    // values by, so the first rows come without a sort; the list names its condition.
    QString column;
    switch (request.order) {
    case StockReportRequest::Order::NameAndModel:
        column = QStringLiteral("x_spmcb.pxm");
        break;
    case StockReportRequest::Order::ExpiryDate:
        column = QStringLiteral("x_spmcb.yxrq");
        break;
    case StockReportRequest::Order::BatchNumber:
        column = QStringLiteral("x_spmcb.ph");
        break;
    }

    ListQuery out{values, values};
    out.list.lines = QStringList{
        QStringLiteral("select x_jxcb.sccj,x_jxcb.scrq,x_jxcb.ph,x_jxcb.yxrq,"
                       "x_jxcb.pzwj,x_jxcb.spmc,x_jxcb.xhgg,x_jxcb.dw,x_jxcb.jx,"
                       "x_jxcb.sl,round( (x_spmcb.jhdj*x_jxcb.sl) ,2) as kcje2 from "
                       "x_spmcb cross join x_jxcb on x_jxcb.spiid=x_spmcb.iid ") +
        where + QStringLiteral(" and %1 is not null order by %1,x_spmcb.iid ").arg(column)};
    // The list reads the goods rows in its order and finds each one's stock row; the totals read
    // the stock rows' link index in goods-row order (the quantities come from the index alone),
    // so the sums add in the same order whatever the filters.
    out.totals.lines =
        QStringList{QStringLiteral("select %1 as expr1001,%2 as expr1002 from x_jxcb cross join "
                                   "x_spmcb on x_spmcb.iid=x_jxcb.spiid ")
                        .arg(quantitySum(QStringLiteral("x_jxcb.sl")),
                             unroundedSum(QStringLiteral("x_jxcb.sl*x_spmcb.jhdj"))) +
                    where};
    return out;
}

StockTotals readStockTotals(Dataset &q, const BoundQuery &totals)
{
    totals.applyTo(q);
    q.open();
    const StockTotals out{q.field(QStringLiteral("expr1001")).asFloat(),
                          q.field(QStringLiteral("expr1002")).asFloat()};
    q.close();
    return out;
}
