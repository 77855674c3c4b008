#include "documents/documentlines.h"
#include "domain/documents/posting.h"
#include "domain/masterdata/goods.h"
#include "domain/stock/stocklink.h"
#include "domain/stock/stockreport.h"

#include <sqlite3.h>

namespace
{

GoodsBatch goods(const QString &name, const QString &model, const QString &ph, const QString &yxrq,
                 double jhdj)
{
    GoodsBatch b;
    b.key = {name, model, ph, yxrq, "", "", ""};
    b.jhdj = jhdj;
    return b;
}

class StockReportQueryTest : public ProgramTest
{
protected:
    // A batch saved as the goods form saves it, then given a quantity.
    void add(const GoodsBatch &b, double sl)
    {
        saveGoodsBatch(*p.dm, b);
        p.sql(QString("update x_jxcb set sl=%1 where ph='%2'").arg(sl).arg(b.key.ph));
    }
    // The stock row's link and the iid of the goods row of the batch numbered ph.
    std::pair<QString, QString> linkOf(const QString &ph)
    {
        return {p.scalar("select spiid from x_jxcb where ph='" + ph + "'"),
                p.scalar("select iid from x_spmcb where ph='" + ph + "'")};
    }
    // "name ph" of each listed row, then the totals.
    QStringList report(const StockReportRequest &r)
    {
        const ListQuery s = stockReportStatements(r);
        Dataset list(p.db, "list"), sum(p.db, "sum");
        s.list.applyTo(list);
        list.open();
        QStringList out;
        for (list.first(); !list.eof(); list.next())
            out << list.field("spmc").asString() + ' ' + list.field("ph").asString();
        const StockTotals t = readStockTotals(sum, s.totals);
        return out << QString("= %1 %2").arg(t.quantity).arg(t.value);
    }
};

TEST_F(StockReportQueryTest, ListAndTotalsCoverTheSameRowsInTheAskedOrder)
{
    add(goods("阿莫西林", "0.25g", "P2", "2026-01", 1.5), 10);
    add(goods("阿莫西林", "0.25g", "P1", "2026-01", 2), -4);
    add(goods("布洛芬", "0.2g", "P0", "2025-06", 4.125), 0);
    add(goods("50%葡萄糖", "", "P3", "2026-01", 1), 3);
    // A stock row whose batch has no goods row is neither listed nor counted.
    p.sql("insert into x_jxcb(spmc,ph,sl) values('孤行','P9',100)");
    linkUnlinkedStockRows(p.db);

    using Q = StockReportRequest::Quantity;
    using O = StockReportRequest::Order;
    struct Case {
        StockReportRequest request;
        QStringList rows;
    } cases[] = {
        // Rows of equal sort value come in goods-row order.
        {{}, {"50%葡萄糖 P3", "阿莫西林 P2", "阿莫西林 P1", "布洛芬 P0", "= 9 10"}},
        {{.order = O::ExpiryDate},
         {"布洛芬 P0", "阿莫西林 P2", "阿莫西林 P1", "50%葡萄糖 P3", "= 9 10"}},
        {{.order = O::BatchNumber},
         {"布洛芬 P0", "阿莫西林 P1", "阿莫西林 P2", "50%葡萄糖 P3", "= 9 10"}},
        {{.name = "%"}, {"50%葡萄糖 P3", "= 3 3"}}, // a typed wildcard matches itself
        {{.model = "0.2", .quantity = Q::AboveZero}, {"阿莫西林 P2", "= 10 15"}},
        {{.quantity = Q::ZeroOrBelow, .order = O::ExpiryDate},
         {"布洛芬 P0", "阿莫西林 P1", "= -4 -8"}},
        {{.name = "没有"}, {"= 0 0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.join(',').toStdString());
        EXPECT_EQ(report(c.request), c.rows);
    }
}

TEST_F(StockReportQueryTest, TheProgramsWritesLinkEachStockRowToItsGoodsRow)
{
    // A new batch from the goods form, and the same batch saved again (a new goods row).
    saveGoodsBatch(*p.dm, goods("阿莫西林", "0.25g", "P1", "2026-01", 1));
    const auto first = linkOf("P1");
    EXPECT_EQ(first.first, first.second);
    saveGoodsBatch(*p.dm, goods("阿莫西林", "0.25g", "P1", "2026-01", 2));
    EXPECT_NE(linkOf("P1").second, first.second);
    EXPECT_EQ(linkOf("P1").first, linkOf("P1").second);

    // A stock row older than its goods row keeps its quantity and gets the link.
    p.sql("insert into x_jxcb(spmc,xhgg,ph,yxrq,sl) values('布洛芬','0.2g','P2','2025-06',7)");
    saveGoodsBatch(*p.dm, goods("布洛芬", "0.2g", "P2", "2025-06", 3));
    EXPECT_EQ(linkOf("P2").first, linkOf("P2").second);
    EXPECT_EQ(p.count("x_jxcb"), 2);

    // A rename moves the stock row with its goods row: the link stays and the report follows.
    const qint64 iid = linkOf("P2").second.toLongLong();
    ASSERT_EQ(modifyGoodsBatch(*p.dm, iid, goods("布洛芬", "0.2g", "P2", "2025-06", 3).key,
                               goods("布洛芬缓释胶囊", "0.3g", "P2", "2025-06", 3)),
              ModifyOutcome::Done);
    EXPECT_EQ(linkOf("P2").first, QString::number(iid));
    EXPECT_EQ(report({.name = "缓释"}), (QStringList{"布洛芬缓释胶囊 P2", "= 7 21"}));

    // A purchase of a batch met for the first time.
    DocLine l;
    l.djh = "RK250105000001";
    l.djlx = "入库单";
    l.ph = "P3";
    l.dj = 5;
    addLine(p, l);
    openWorkingLines(p);
    DocumentHeader h;
    h.date = "2025-01-05";
    h.number = l.djh;
    h.party = l.khmc;
    h.totalQuantity = "2";
    h.totalAmount = "10";
    ASSERT_TRUE(savePurchaseDocument(p.session, h));
    EXPECT_EQ(linkOf("P3").first, linkOf("P3").second);
    EXPECT_EQ(report({.name = "阿莫西林"}), (QStringList{"阿莫西林 P1", "阿莫西林 P3", "= 2 10"}));
}

TEST_F(StockReportQueryTest, RowsWrittenWithoutTheLinkAreLinkedBeforeTheReport)
{
    // Written by another tool: a batch with both rows, and a stock row without goods row.
    p.sql("insert into x_spmcb(spmc,ph,jhdj) values('维生素C','P1',0.5)");
    p.sql("insert into x_jxcb(spmc,ph,sl) values('维生素C','p1',4),('孤行','P9',1)");
    EXPECT_EQ(report({}), QStringList{"= 0 0"});

    linkUnlinkedStockRows(p.db);
    EXPECT_EQ(linkOf("P1").first, linkOf("P1").second); // the key compares without letter case
    EXPECT_EQ(report({}), (QStringList{"维生素C p1", "= 4 2"}));
    // Once linked, the check writes nothing.
    const int changes = sqlite3_total_changes(p.db.handle());
    linkUnlinkedStockRows(p.db);
    EXPECT_EQ(sqlite3_total_changes(p.db.handle()), changes);
}

} // namespace
