/*
 * Drives the sales and purchase save and delete calls against the fixture's database and checks
 * the stock, goods, line, header and money tables they leave. Each test fills the working table
 * x_djmxlsb, loads it with openWorkingLines, then calls a save or delete with p.session.
 * PostingTest wraps the load and the save so the grid matches the table. Results are read back
 * through p.scalar and p.count. The prompts are read through p.prompter, whose queued answers
 * reply to confirmations.
 */
#include "data/errors.h"
#include "data/settings.h"
#include "documentlines.h"
#include "domain/documents/posting.h"

namespace
{

DocumentHeader salesHeader()
{
    DocumentHeader h;
    h.date = "2025-01-05";
    h.number = "XS250105000001";
    h.party = "华东医院";
    h.phone = "021-1";
    h.address = "上海";
    h.biller = "张三";
    h.salesperson = "李四";
    h.storage = "阴凉";
    h.remark = "加急";
    h.manualNumber = "SG1";
    h.totalQuantity = "2";
    h.totalAmount = "20";
    return h;
}

DocumentHeader purchaseHeader()
{
    DocumentHeader h = salesHeader();
    h.number = "RK250105000001";
    h.party = "国药公司";
    return h;
}

DocLine purchaseLine()
{
    DocLine l;
    l.djh = "RK250105000001";
    l.khmc = "国药公司";
    l.djlx = "入库单";
    l.dj = 5;
    l.sl = 10;
    l.je = 50;
    return l;
}

class PostingTest : public ProgramTest
{
protected:
    // The columns text is pasted into the query as is, so it may be any SQL expression such as a
    // concatenation.
    QString header(const QString &djh, const QString &columns)
    {
        return p.scalar("select " + columns + " from x_djhzb where djh='" + djh + "'");
    }
    // Saved lines of a number: "iid:sl" in iid order.
    QString savedLines(const QString &djh)
    {
        // The inner query orders by iid because group_concat follows the order of the rows it is
        // fed; two snapshots match only when the same iids hold the same quantities.
        return p.scalar("select group_concat(iid || ':' || sl, ',') from (select iid, sl from "
                        "x_djmxb where djh='" +
                        djh + "' order by iid)");
    }
    // Reopens a saved document into the working table, as the tabs do.
    void reopen(const QString &djh)
    {
        // Clearing first keeps lines of other numbers out; the copy takes every column, iid
        // included.
        p.sql("delete from x_djmxlsb");
        p.sql("insert into x_djmxlsb select * from x_djmxb where djh='" + djh + "'");
        openWorkingLines(p);
    }
    bool saveSales(const DocumentHeader &h = salesHeader())
    {
        // Loading right before the save lets lines added with addLine since the last load be seen
        // by it.
        openWorkingLines(p);
        return saveSalesDocument(p.session, h);
    }
    bool savePurchase(const DocumentHeader &h = purchaseHeader())
    {
        openWorkingLines(p);
        return savePurchaseDocument(p.session, h);
    }
};

} // namespace

TEST_F(PostingTest, SalesSaveMovesStockAtThePurchasePriceAndWritesLinesAndHeader)
{
    DocLine a;
    addBatch(p, a, 12, 6, 100, 600);
    DocLine b = a;
    b.ph = "B2";
    b.sl = 3;
    b.dj = 11;
    b.je = 33;
    addBatch(p, b, 11, 7, 50, 350);
    addLine(p, a);
    addLine(p, b);
    DocumentHeader h = salesHeader();
    h.totalQuantity = "5";
    h.totalAmount = "53";
    // Money booked against the number before this save (a document saved before and deleted
    // leaves none: its number is never drawn again).
    p.sql("insert into x_hkb(zddh,qkdh,hkje,bz) values('HK1','XS250105000001',10,'应收款'),"
          "('HK2','XS250105000001',3.5,'应收款'),('HK3','XS250105000002',99,'应收款')");

    ASSERT_TRUE(saveSales(h));

    // Value moves by quantity x the batch's purchase price, not the line's price.
    EXPECT_EQ(stockOf(p, a), (QStringList{"98", "588"}));
    // Batch b: 50 - 3 = 47 in quantity and 350 - 3 x 7 = 329 in value, where 7 is b's purchase
    // price and not its line price 11; batch a likewise 600 - 2 x 6 = 588.
    EXPECT_EQ(stockOf(p, b), (QStringList{"47", "329"}));
    // Every saved line takes the header's kind, biller, salesperson, party, phone, address and
    // manual number, and the date gains a midnight time.
    EXPECT_EQ(p.scalar("select group_concat(djlx||jsr||ywy||khmc||khdh||khdz||drq||sgdh, '|') "
                       "from x_djmxb"),
              "出库单张三李四华东医院021-1上海2025-01-05 00:00:00SG1|"
              "出库单张三李四华东医院021-1上海2025-01-05 00:00:00SG1");
    // Paid and owed amounts: HK1 and HK2 name this number, so paid is 10 + 3.5 = 13.5 and owed 53
    // - 13.5 = 39.5; HK3 names another number and is left out.
    EXPECT_EQ(header("XS250105000001",
                     "khmc||'/'||khzjh||'/'||khdh||'/'||khdz||'/'||drq||'/'||"
                     "jsr||'/'||zsl||'/'||zje||'/'||ylk||'/'||ywy||'/'||djlx||'/'||"
                     "bz||'/'||yfkje||'/'||wfkje||'/'||sgdh"),
              "华东医院/hdyy/021-1/上海/2025-01-05 00:00:00/张三/5.0/53.0/阴凉/李四/出库单/加急/"
              "13.5/39.5/SG1");
    EXPECT_EQ(p.settings->lastBiller, "张三");
    // The working lines stay for the print; the tab starts the new document.
    EXPECT_EQ(p.count("x_djmxlsb"), 2);
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(PostingTest, PurchaseOfANewBatchCreatesItsGoodsAndStockRows)
{
    const DocLine l = purchaseLine();
    addLine(p, l);
    DocumentHeader h = purchaseHeader();
    h.totalQuantity = "10";
    h.totalAmount = "50";

    ASSERT_TRUE(savePurchase(h));

    // The new goods row gets sale price 0 and the line's price 5 as its purchase price.
    EXPECT_EQ(batchRow(p, "x_spmcb", l, {"dj", "jhdj", "dw", "jx", "pyzjh"}),
              (QStringList{"0", "5", "盒", "许1", "amxl"}));
    EXPECT_EQ(stockOf(p, l), (QStringList{"10", "50"}));
    EXPECT_EQ(batchRow(p, "x_jxcb", l, {"dw", "jx"}), (QStringList{"盒", "许1"}));
    // No money record names the number, so paid is 0 and owed is the whole amount 50.
    EXPECT_EQ(header("RK250105000001", "djlx||'/'||yfkje||'/'||wfkje"), "入库单/0.0/50.0");
    EXPECT_EQ(p.settings->lastBiller, ""); // only the sales save remembers the biller
}

TEST_F(PostingTest, SaleOfANewBatchCreatesOneGoodsRowAtTheSalePriceAndGoesNegative)
{
    DocLine l;
    addLine(p, l);
    DocLine second = l;
    second.dj = 12;
    second.sl = 3;
    addLine(p, second);

    ASSERT_TRUE(saveSales());

    EXPECT_EQ(p.count("x_spmcb"), 1);
    EXPECT_EQ(p.count("x_jxcb"), 1);
    // The goods row takes sale price 10 from the first line, not 12 from the second, and purchase
    // price 0; stock falls by 2 + 3 = 5 below zero.
    EXPECT_EQ(batchRow(p, "x_spmcb", l, {"dj", "jhdj"}), (QStringList{"10", "0"}));
    // Both lines move the stock; the value stays at purchase price 0.
    EXPECT_EQ(stockOf(p, l), (QStringList{"-5", "0"}));
}

TEST_F(PostingTest, FirstSaleFillsAMissingSalePriceOnly)
{
    DocLine unpriced;
    addBatch(p, unpriced, 0, 5, 20, 100);
    DocLine priced = unpriced;
    priced.ph = "B2";
    addBatch(p, priced, 9, 5, 20, 100);
    DocLine first = unpriced;
    first.dj = 8;
    DocLine later = unpriced;
    later.dj = 7;
    DocLine other = priced;
    other.dj = 15;
    for (const DocLine &l : {first, later, other})
        addLine(p, l);

    ASSERT_TRUE(saveSales());

    // The batch priced 0 takes 8 from the first line that sells it, not 7 from the later one; the
    // batch priced 9 keeps 9 though its line sells at 15.
    EXPECT_EQ(batchRow(p, "x_spmcb", unpriced, {"dj"}), QStringList{"8"});
    EXPECT_EQ(batchRow(p, "x_spmcb", priced, {"dj"}), QStringList{"9"});
}

TEST_F(PostingTest, EmptyKeyColumnsStillMoveStock)
{
    DocLine l;
    l.scrq = "";
    l.zl = "";
    addBatch(p, l, 10, 4, 10, 40);
    addLine(p, l);

    ASSERT_TRUE(saveSales());

    // Empty scrq and zl still find the stock row: 10 - 2 = 8 and 40 - 2 x 4 = 32.
    EXPECT_EQ(stockOf(p, l), (QStringList{"8", "32"}));
}

TEST_F(PostingTest, BatchWithoutStockRowMovesNothingAndGetsNone)
{
    DocLine l;
    addBatch(p, l, 10, 4, 0, 0, false);
    addLine(p, l);

    ASSERT_TRUE(saveSales());

    // The line is saved, but no stock row is made for a batch that had none.
    EXPECT_EQ(p.count("x_jxcb"), 0);
    EXPECT_EQ(p.count("x_djmxb"), 1);
}

TEST_F(PostingTest, ANewBatchWhoseStockRowExistsKeepsThatOneRow)
{
    // Stock rows left without their goods rows (older or restored data): a purchase and a sale.
    DocLine in = purchaseLine();
    DocLine out;
    out.ph = "B2";
    for (const DocLine *l : {&in, &out}) {
        Dataset q(p.db, "fixture");
        q.sql({"insert into x_jxcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,sl,je) "
               "values(:spmc,:xhgg,:ph,:yxrq,:pzwj,:sccj,:scrq,7,21)"});
        bindKey(q, *l);
        q.exec();
    }
    addLine(p, in);
    DocumentHeader h = purchaseHeader();
    h.totalQuantity = "10";
    h.totalAmount = "50";
    ASSERT_TRUE(savePurchase(h));
    p.sql("delete from x_djmxlsb"); // the tab starts the next document
    addLine(p, out);
    ASSERT_TRUE(saveSales());

    EXPECT_EQ(p.count("x_spmcb"), 2); // the goods rows are made
    EXPECT_EQ(p.count("x_jxcb"), 2);  // the stock rows are the old ones, moved
    // The purchase adds 10 and 50 to the old 7 and 21, giving 17 and 71; the sale takes 2 from 7
    // and no value, as the goods row it makes has purchase price 0.
    EXPECT_EQ(stockOf(p, in), (QStringList{"17", "71"}));
    EXPECT_EQ(stockOf(p, out), (QStringList{"5", "21"}));
}

TEST_F(PostingTest, ResavingANumberTakesTheOldLinesBackFirst)
{
    DocLine l = purchaseLine();
    addLine(p, l);
    ASSERT_TRUE(savePurchase());
    ASSERT_EQ(stockOf(p, l), (QStringList{"10", "50"}));
    const QString firstSave = savedLines("RK250105000001");

    // Unchanged: the stock stays and the lines come back with their iid.
    reopen("RK250105000001");
    ASSERT_TRUE(savePurchase());
    // The old 10 go back out and come in again, leaving 10 and 50.
    EXPECT_EQ(stockOf(p, l), (QStringList{"10", "50"}));
    EXPECT_EQ(savedLines("RK250105000001"), firstSave);
    EXPECT_EQ(p.count("x_djhzb"), 1);

    // Changed quantity: only the new quantity remains in stock.
    reopen("RK250105000001");
    p.sql("update x_djmxlsb set sl=7, je=35");
    DocumentHeader h = purchaseHeader();
    h.totalQuantity = "7";
    h.totalAmount = "35";
    ASSERT_TRUE(savePurchase(h));
    // 10 - 10 + 7 = 7 in quantity and 50 - 50 + 35 = 35 in value.
    EXPECT_EQ(stockOf(p, l), (QStringList{"7", "35"}));
    EXPECT_EQ(p.count("x_djmxb"), 1);
    EXPECT_EQ(header("RK250105000001", "zsl||'/'||wfkje"), "7.0/35.0");
}

TEST_F(PostingTest, SalesTakesBackAnEarlierSaveByTheKindOfItsFirstLine)
{
    // An outbound save goes back into stock, an inbound one back out, any other kind stays.
    const struct {
        const char *kind;
        const char *stock; // after the earlier save is taken back and the sale of 2 posted
    } cases[] = {{"出库单", "98"}, {"入库单", "88"}, {"其他", "93"}};
    for (const auto &c : cases) {
        TestProgram t;
        DocLine l;
        addBatch(t, l, 10, 1, 95, 0);
        DocLine old = l;
        old.djlx = c.kind;
        old.sl = 5;
        addLine(t, old, "x_djmxb");
        addLine(t, l);
        openWorkingLines(t);
        ASSERT_TRUE(saveSalesDocument(t.session, salesHeader())) << c.kind;
        EXPECT_EQ(stockOf(t, l).first(), c.stock) << c.kind;
        // One saved line remains, so the earlier line is replaced, not kept beside the new one.
        EXPECT_EQ(t.count("x_djmxb"), 1) << c.kind;
    }
}

TEST_F(PostingTest, DeletesTakeBackBySideAndKindOfTheFirstSavedLine)
{
    // The sales delete goes by the kind of the first saved line; the purchase delete always
    // takes the stock back out.
    const struct {
        bool sales;
        const char *kind;
        const char *stock; // after the delete of a saved line of 5
    } cases[] = {{true, "出库单", "100"},
                 {true, "入库单", "90"},
                 {true, "其他", "95"},
                 {false, "入库单", "90"},
                 {false, "出库单", "90"}};
    // From 95: a sales delete gives 100 for outbound, 90 for inbound and 95 for another kind; a
    // purchase delete gives 90 for either kind.
    for (const auto &c : cases) {
        TestProgram t;
        DocLine l;
        l.djlx = c.kind;
        l.sl = 5;
        addBatch(t, l, 10, 1, 95, 0);
        addLine(t, l, "x_djmxb");
        addLine(t, l);
        openWorkingLines(t);
        // One queued yes answers the delete confirmation.
        t.prompter.answers = {true};
        ASSERT_TRUE(c.sales ? deleteSalesDocument(t.session) : deletePurchaseDocument(t.session));
        EXPECT_EQ(stockOf(t, l).first(), c.stock) << c.sales << c.kind;
        EXPECT_EQ(t.count("x_djmxb") + t.count("x_djmxlsb"), 0);
    }
}

TEST_F(PostingTest, ReversalUsesThePurchasePriceOfTheMomentOfTheMovement)
{
    const DocLine l = purchaseLine();
    addLine(p, l);
    ASSERT_TRUE(savePurchase());
    p.sql("update x_spmcb set jhdj=6");
    reopen("RK250105000001");

    p.prompter.answers = {true};
    ASSERT_TRUE(deletePurchaseDocument(p.session));

    // Posted 10 at price 5; the reversal uses the changed price 6: 10 - 10 = 0 and 50 - 60 = -10.
    EXPECT_EQ(stockOf(p, l), (QStringList{"0", "-10"}));
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要删除整张入库单据吗？"});
}

TEST_F(PostingTest, SalesDeleteMovesBackAndRemovesEverythingButMoneyRecords)
{
    DocLine l;
    addBatch(p, l, 10, 6, 100, 600);
    addLine(p, l);
    ASSERT_TRUE(saveSales());
    p.sql("insert into x_hkb(qkdh, hkje, bz) values('XS250105000001', 5, '应收款')");
    reopen("XS250105000001");

    // No changes nothing.
    EXPECT_FALSE(deleteSalesDocument(p.session));
    // With no queued answer the confirmation is declined, so the working line and the saved stock
    // of 98 and 588 stay.
    EXPECT_EQ(p.prompter.questions(), QStringList{"您选择的是出库单,确定要删除整张单据吗？"});
    EXPECT_EQ(p.count("x_djmxlsb"), 1);
    EXPECT_EQ(stockOf(p, l), (QStringList{"98", "588"}));

    p.prompter.answers = {true};
    ASSERT_TRUE(deleteSalesDocument(p.session));
    EXPECT_EQ(stockOf(p, l), (QStringList{"100", "600"}));
    EXPECT_EQ(p.count("x_djmxb"), 0);
    EXPECT_EQ(p.count("x_djhzb"), 0);
    EXPECT_EQ(p.count("x_djmxlsb"), 0);
    // The money record naming the number survives the delete.
    EXPECT_EQ(p.count("x_hkb"), 1);
    EXPECT_TRUE(p.dm->qsplsb.active());
    EXPECT_TRUE(p.dm->qsplsb.isEmpty());
}

TEST_F(PostingTest, DeletingAnUnsavedDocumentOnlyEmptiesTheWorkingTable)
{
    DocLine l;
    addBatch(p, l, 10, 6, 100, 600);
    addLine(p, l);
    openWorkingLines(p);
    p.prompter.answers = {true};

    ASSERT_TRUE(deleteSalesDocument(p.session));

    EXPECT_EQ(p.count("x_djmxlsb"), 0);
    // Never saved, so nothing is taken back: stock keeps 100 and 600.
    EXPECT_EQ(stockOf(p, l), (QStringList{"100", "600"}));
}

TEST_F(PostingTest, NothingToPostStopsSilently)
{
    openWorkingLines(p);
    EXPECT_FALSE(saveSalesDocument(p.session, salesHeader()));
    EXPECT_FALSE(savePurchaseDocument(p.session, purchaseHeader()));
    EXPECT_FALSE(deleteSalesDocument(p.session));
    p.dm->qsplsb.close();
    // A line now exists in the table, but the grid dataset is closed, and the save below still
    // stops.
    addLine(p, DocLine{});
    EXPECT_FALSE(saveSalesDocument(p.session, salesHeader())); // a closed grid
    EXPECT_TRUE(p.prompter.records.empty());
    EXPECT_EQ(p.count("x_djmxb"), 0);
}

TEST_F(PostingTest, EmptyHeaderBoxesRefuseBeforeAnythingIsTouched)
{
    const struct {
        bool sales;
        QString DocumentHeader::*box;
        const char *message;
    } cases[] = {
        {true, &DocumentHeader::date, "日期不能为空！"},
        {true, &DocumentHeader::number, "单据号不能为空！"},
        {true, &DocumentHeader::party, "客户名称不能为空！"},
        {false, &DocumentHeader::date, "日期不能为空！"},
        {false, &DocumentHeader::number, "入库单据号不能为空！"},
        {false, &DocumentHeader::party, "供应商名称不能为空！"},
    };
    addLine(p, DocLine{});
    openWorkingLines(p);
    for (const auto &c : cases) {
        p.prompter.clear();
        DocumentHeader h = c.sales ? salesHeader() : purchaseHeader();
        // The member pointer blanks one box per case, starting each time from a full header.
        h.*c.box = "";
        EXPECT_FALSE(c.sales ? saveSalesDocument(p.session, h)
                             : savePurchaseDocument(p.session, h));
        EXPECT_EQ(p.prompter.messages(), QStringList{c.message});
    }
    EXPECT_EQ(p.settings->lastBiller, "");
    // ywy still empty and djlx still the outbound default: the working line received none of the
    // header's values.
    EXPECT_EQ(p.scalar("select ywy||djlx from x_djmxlsb"), "出库单");
    EXPECT_EQ(p.count("x_djmxb") + p.count("x_spmcb"), 0);
}

TEST_F(PostingTest, TextThatDoesNotConvertWritesNothing)
{
    const struct {
        QString DocumentHeader::*box;
        const char *text;
    } cases[] = {{&DocumentHeader::date, "2025-13-01"},
                 {&DocumentHeader::totalQuantity, ""},
                 {&DocumentHeader::totalAmount, "20元"}};
    addLine(p, DocLine{});
    openWorkingLines(p);
    for (const auto &c : cases) {
        DocumentHeader h = salesHeader();
        h.*c.box = c.text;
        // A bad month, an empty quantity and an amount with a unit each throw before any table is
        // written.
        EXPECT_THROW(saveSalesDocument(p.session, h), AppError) << c.text;
    }
    EXPECT_EQ(p.scalar("select ywy||djlx||jsr from x_djmxlsb"), "出库单");
    EXPECT_EQ(p.count("x_djmxb") + p.count("x_spmcb") + p.count("x_djhzb"), 0);
}

TEST_F(PostingTest, EverySaveOfEitherKindTakesThePaidAmountFromTheMoneyRecords)
{
    // Each step: the money records of the number, then a save; the header's paid and owed
    // amounts follow the records, whatever the earlier header said.
    const struct {
        bool sales;
        const char *records; // values of x_hkb(zddh,qkdh,hkje) added before the save, or none
        const char *expected;
    } steps[] = {
        {true, nullptr, "0.0/20.0"},
        {true, "('HK1','XS250105000001',100),('HK2','XS250105000001',20)", "120.0/-100.0"},
        {true, "('HK3','XS250105000001',-0.1),('HK4','XS250105000001',0.2)", "120.1/-100.1"},
        {false, nullptr, "0.0/50.0"},
        {false, "('HK5','RK250105000001',30)", "30.0/20.0"},
        {false, nullptr, "30.0/20.0"},
    };
    // Sales total 20: paid 0 first; then 100 + 20 = 120 paid and 20 - 120 = -100 owed; then -0.1 +
    // 0.2 adds 0.1. Purchase total 50: 0 paid, then 30 paid and 20 owed, kept by a save with no
    // new record.
    for (const auto &step : steps) {
        if (step.records)
            p.sql(QStringLiteral("insert into x_hkb(zddh,qkdh,hkje) values") + step.records);
        const QString djh = step.sales ? "XS250105000001" : "RK250105000001";
        // The header of a re-save is rebuilt; an older one says something else.
        p.sql("update x_djhzb set yfkje=7,wfkje=7 where djh='" + djh + "'");
        reopen(djh);
        if (p.dm->qsplsb.isEmpty()) { // the first save of the number
            addLine(p, step.sales ? DocLine{} : purchaseLine());
            openWorkingLines(p);
        }
        if (step.sales) {
            ASSERT_TRUE(saveSales());
        } else {
            DocumentHeader h = purchaseHeader();
            h.totalQuantity = "10";
            h.totalAmount = "50";
            ASSERT_TRUE(savePurchase(h));
        }
        EXPECT_EQ(header(djh, "yfkje||'/'||wfkje"), step.expected) << step.expected;
    }
}

TEST_F(PostingTest, HeaderTakesTheNewNameButThePinyinCodeOfTheFirstLine)
{
    addLine(p, DocLine{}); // khzjh "hdyy"
    DocumentHeader h = salesHeader();
    h.party = "新名字医院";
    ASSERT_TRUE(saveSales(h));
    // The code comes from the first line even though the name changed.
    EXPECT_EQ(header("XS250105000001", "khmc||'/'||khzjh"), "新名字医院/hdyy");
}

TEST_F(PostingTest, PrintsOnSaveOnlyWithTheOptionAndAfterTheDocumentIsSaved)
{
    addLine(p, DocLine{});
    openWorkingLines(p);
    int prints = 0;
    auto print = [&] {
        ++prints;
        // Inside the callback the header is already written and the working line still present.
        EXPECT_EQ(p.count("x_djhzb"), 1);
        EXPECT_EQ(p.count("x_djmxlsb"), 1); // the document is still on the tab
    };
    p.settings->printOnSave.setText("N");
    // With option N the callback is not called.
    ASSERT_TRUE(saveSalesDocument(p.session, salesHeader(), print));
    EXPECT_EQ(prints, 0);

    p.settings->printOnSave.setText("Y");
    ASSERT_TRUE(saveSalesDocument(p.session, salesHeader(), print));
    EXPECT_EQ(prints, 1);

    // A failing print leaves the document saved.
    p.sql("update x_djmxlsb set sl=4");
    openWorkingLines(p);
    // The print's throw reaches the caller, yet quantity 4 is already saved.
    EXPECT_THROW(saveSalesDocument(p.session, salesHeader(), [] { throw AppError("打印失败"); }),
                 AppError);
    EXPECT_EQ(p.scalar("select sl from x_djmxb"), "4.0");
}

TEST_F(PostingTest, AFailurePartWayLeavesEverythingAsItWas)
{
    // An earlier save of the number, then a changed document with a new batch.
    DocLine l;
    addBatch(p, l, 10, 6, 100, 600);
    addLine(p, l);
    ASSERT_TRUE(saveSales());
    reopen("XS250105000001");
    DocLine fresh = l;
    fresh.ph = "NEW";
    addLine(p, fresh);
    openWorkingLines(p);
    const QString savedBefore = savedLines("XS250105000001");

    // The header insert aborts; the checks below expect stock, saved lines, goods rows and the
    // working table as before the call, the new batch NEW included.
    p.sql("create trigger fail_header before insert on x_djhzb begin "
          "select raise(abort, 'header refused'); end");
    DocumentHeader h = salesHeader();
    h.party = "别的医院";
    EXPECT_THROW(saveSalesDocument(p.session, h), DbError);

    EXPECT_EQ(stockOf(p, l), (QStringList{"98", "588"}));
    EXPECT_EQ(savedLines("XS250105000001"), savedBefore);
    EXPECT_EQ(p.count("x_djhzb"), 1);
    EXPECT_EQ(p.count("x_spmcb"), 1);
    EXPECT_EQ(p.count("x_jxcb"), 1);
    EXPECT_EQ(p.scalar("select group_concat(distinct khmc) from x_djmxlsb"), "华东医院");
    // The grid shows the working table as the rollback left it.
    EXPECT_EQ(p.dm->qsplsb.recordCount(), 2);
    EXPECT_EQ(p.dm->qsplsb.field("khmc").asString(), "华东医院");

    // The delete is one piece too.
    p.sql("drop trigger fail_header");
    // The delete aborts on the header; stock, saved lines and the two working lines stay as they
    // were.
    p.sql("create trigger fail_delete before delete on x_djhzb begin "
          "select raise(abort, 'delete refused'); end");
    p.prompter.answers = {true};
    EXPECT_THROW(deleteSalesDocument(p.session), DbError);
    EXPECT_EQ(stockOf(p, l), (QStringList{"98", "588"}));
    EXPECT_EQ(savedLines("XS250105000001"), savedBefore);
    EXPECT_EQ(p.count("x_djmxlsb"), 2);
}
