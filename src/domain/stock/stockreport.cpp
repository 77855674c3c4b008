#include "domain/stock/stockreport.h"

#include "data/dataset.h"
#include "domain/likepatterns.h"

void BoundStatement::applyTo(Dataset &q) const
{
    q.sql({sql});
    for (const auto &[name, value] : values) {
        if (value.typeId() == QMetaType::Double)
            q.param(name).setFloat(value.toDouble());
        else
            q.param(name).setString(value.toString());
    }
}

StockReportStatements stockReportStatements(const StockReportRequest &request)
{
    // The conditions of the list and of its totals, so the totals cover exactly the rows listed.
    // "spiid>0" and "pxm is not null" name the conditions of the report's partial indexes.
    QString where = QStringLiteral(" where x_jxcb.spiid>0 and x_spmcb.pxm is not null and "
                                   "x_spmcb.spmc like :spmc escape char(92) ");
    std::vector<std::pair<QString, QVariant>> values{
        {QStringLiteral("spmc"), likeContains(request.name)}};
    if (!request.model.isEmpty()) {
        where += QStringLiteral(" and x_spmcb.xhgg like :xhgg escape char(92) ");
        values.emplace_back(QStringLiteral("xhgg"), likeContains(request.model));
    }
    using Quantity = StockReportRequest::Quantity;
    if (request.quantity == Quantity::AboveZero) {
        where += QStringLiteral(" and x_jxcb.sl> :t0 ");
        values.emplace_back(QStringLiteral("t0"), 0.0);
    } else if (request.quantity == Quantity::ZeroOrBelow) {
        where += QStringLiteral(" and x_jxcb.sl<= :t1 ");
        values.emplace_back(QStringLiteral("t1"), 0.0);
    }

    // Rows of equal sort value in goods-row order.
    QString order;
    switch (request.order) {
    case StockReportRequest::Order::NameAndModel:
        // The stored pinyin order of name and model, read from an index that also holds what
        // the list filters and values by: the first rows come without a sort.
        order = QStringLiteral(" order by x_spmcb.pxm,x_spmcb.iid ");
        break;
    case StockReportRequest::Order::ExpiryDate:
        order = QStringLiteral(" order by x_spmcb.yxrq,x_spmcb.iid ");
        break;
    case StockReportRequest::Order::BatchNumber:
        order = QStringLiteral(" order by x_spmcb.ph,x_spmcb.iid ");
        break;
    }

    StockReportStatements out;
    out.list.sql = QStringLiteral("select x_jxcb.sccj,x_jxcb.scrq,x_jxcb.ph,x_jxcb.yxrq,"
                                  "x_jxcb.pzwj,x_jxcb.spmc,x_jxcb.xhgg,x_jxcb.dw,x_jxcb.jx,"
                                  "x_jxcb.sl,round( (x_spmcb.jhdj*x_jxcb.sl) ,2) as kcje2 from "
                                  "x_spmcb cross join x_jxcb on x_jxcb.spiid=x_spmcb.iid ") +
                   where + order;
    out.list.values = values;
    // The list reads the goods rows in its order and finds each one's stock row; the totals read
    // the stock rows' link index in goods-row order (the quantities come from the index alone),
    // so the sums add in the same order whatever the filters.
    out.totals.sql = QStringLiteral("select sum(x_jxcb.sl) as expr1001,sum(x_jxcb.sl*x_spmcb.jhdj) "
                                    "as expr1002 from x_jxcb cross join x_spmcb on "
                                    "x_spmcb.iid=x_jxcb.spiid ") +
                     where;
    out.totals.values = std::move(values);
    return out;
}

StockTotals readStockTotals(Dataset &q, const BoundStatement &totals)
{
    totals.applyTo(q);
    q.open();
    const StockTotals out{q.field(QStringLiteral("expr1001")).asFloat(),
                          q.field(QStringLiteral("expr1002")).asFloat()};
    q.close();
    return out;
}
