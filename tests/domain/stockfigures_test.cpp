/*
 * Checks the per-goods profit list and the sales analysis grouped by customer, goods or salesman.
 * Before each test, four outbound lines and one inbound line are inserted. Each query gives a
 * ListQuery whose list rowsOf opens, and whose totals come from a separate call on the same
 * ListQuery.
 */
#include "data/dataset.h"
#include "data/errors.h"
#include "domain/stock/profit.h"
#include "domain/stock/salesanalysis.h"
#include "fixture.h"

namespace
{

class StockFiguresTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // djlx, khmc, spmc, xhgg, dw, sl, dj, jhdj, drq, ywy, spzjh
        p.sql(
            "insert into x_djmxb(djlx,khmc,spmc,xhgg,dw,sl,dj,je,jhdj,drq,ywy,spzjh) values"
            "('出库单','客户甲','阿莫西林','0.25g','盒',3,10,30,7,'2025-01-05 "
            "00:00:00','张三','amxl'),"
            "('出库单','客户乙','阿莫西林','0.25g','盒',1,12,12,7,'2025-01-02 "
            "00:00:00','李四','amxl'),"
            "('出库单','客户乙','布洛芬','0.2g','盒',-2,5,-10,3,'2025-01-03 "
            "00:00:00','李四','blf'),"
            "('出库单','客户甲','布洛芬','0.2g','盒',4,5,20,6,'2024-12-01 00:00:00','张三','blf'),"
            "('入库单','供应商丙','阿莫西林','0.25g','盒',50,7,350,0,'2025-01-04 "
            "00:00:00','','amxl')");
    }

    // Every row of a list as "c1|c2|...".
    QStringList rowsOf(const BoundQuery &query, const QStringList &fields)
    {
        Dataset q(p.db, "list");
        query.openIn(q);
        return fieldRows(q, fields);
    }
};

TEST_F(StockFiguresTest, ProfitPerGoodsOfTheOutboundLinesAndItsTotals)
{
    // Each line's profit is je minus sl times jhdj, and the inbound line never counts. For 布洛芬,
    // (-10+6) plus (20-24) gives -8, so the total profit is 14-8=6.
    struct Case {
        ProfitFilter filter;
        QStringList rows; // spmc|sl2|je2|llje
        double amount, profit;
    } cases[] = {
        {{}, {"阿莫西林|4|42|14", "布洛芬|2|10|-8"}, 52, 6},
        {{.from = "2025-01-01", .to = "2025-01-05"},
         {"阿莫西林|4|42|14", "布洛芬|-2|-10|-4"},
         32,
         10},
        {{.goods = "bl", .customer = "客户甲"}, {"布洛芬|4|20|-4"}, 20, -4},
        {{.salesman = "李四"}, {"阿莫西林|1|12|5", "布洛芬|-2|-10|-4"}, 2, 1},
        {{.goods = "西林"}, {}, 0, 0}, // the name's start only
    };
    // The period from 2025-01-01 drops the 2024-12-01 sale, leaving 布洛芬 with only its return.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.join(',').toStdString());
        const ListQuery q = profitQuery(c.filter);
        EXPECT_EQ(rowsOf(q.list, {"spmc", "sl2", "je2", "llje"}), c.rows);
        const ProfitTotals t = profitTotals(p.db, q);
        EXPECT_DOUBLE_EQ(t.amount, c.amount);
        // For 李四, his sale of 12 and return of -10 net to an amount of 2.
        EXPECT_DOUBLE_EQ(t.profit, c.profit);
    }
    // 30 February is refused when the query is built, before any SQL runs.
    EXPECT_THROW(profitQuery({.to = "2025-02-30"}), AppError);
}

TEST_F(StockFiguresTest, SalesOfAPeriodPerCustomerGoodsOrSalesman)
{
    // Three outbound lines fall in the period; the 2024-12-01 line and the inbound one do not.
    // That gives totals of 2 and 32 for every grouping.
    const QDate from(2025, 1, 2), to(2025, 1, 5);
    struct Case {
        SalesGrouping grouping;
        const char *key;
        QStringList rows; // key|quantity|amount
    } cases[] = {
        {SalesGrouping::Customer, "khmc", {"客户甲|3|30", "客户乙|-1|2"}},
        {SalesGrouping::Goods, "spmc", {"阿莫西林|4|42", "布洛芬|-2|-10"}},
        {SalesGrouping::Salesman, "ywy", {"李四|-1|2", "张三|3|30"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const ListQuery q = salesAnalysisQuery(c.grouping, from, to);
        EXPECT_EQ(rowsOf(q.list, {c.key, "expr1001", "expr1002"}), c.rows);
        const SalesTotals t = salesTotals(p.db, q);
        EXPECT_DOUBLE_EQ(t.quantity, 2);
        EXPECT_DOUBLE_EQ(t.amount, 32);
    }
    // A period without lines: no rows, totals of nothing.
    const ListQuery none =
        salesAnalysisQuery(SalesGrouping::Goods, QDate(2030, 1, 1), QDate(2030, 1, 2));
    EXPECT_TRUE(rowsOf(none.list, {"spmc"}).isEmpty());
    // With no lines in the period the amount total reads 0.
    EXPECT_DOUBLE_EQ(salesTotals(p.db, none).amount, 0);
}

} // namespace
