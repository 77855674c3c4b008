/*
 * Drives the sales and purchase entry tabs of EntryTabTest to confirm, refuse and delete unsaved
 * document lines. It checks the rows written to x_djmxlsb and the party, manufacturer and
 * customer-price tables x_khmcb, x_sccjb and x_jyb. Each test types a header and a line with
 * typeSales or typePurchase and confirms through the button or onConfirmLine. It reads the results
 * with rows and count, and the prompter's records show any message, question or error. Refused
 * lines must leave every table empty.
 */
#include "entrytab_fixture.h"

#include "data/settings.h"

namespace
{

// The columns of x_djmxlsb a confirmed line fills, in this order.
const QString LineColumns = "select djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,spzjh,xhgg,dw,dj,sl,je,"
                            "ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,jhdj,scrq,sgdh,zdjh from x_djmxlsb "
                            "order by iid";

// Adds the party boxes of the sales header; the date and number come from the fixture.
class WorkingLinesTest : public EntryTabTest
{
protected:
    // The sales header as an operator fills it.
    void salesHeader()
    {
        s.Edit3->setText("华东医院");
        s.Edit4->setText("021-1");
        s.Edit5->setText("上海");
        s.ComboBox2->setEditText("开票甲");
        s.ComboBox4->setEditText("业务乙");
        s.ComboBox5->setEditText("阴凉");
        s.Edit74->setText("手工1");
    }
};

} // namespace

TEST_F(WorkingLinesTest, ConfirmedSalesLineWritesEveryColumnAndRecordsPartyMakerAndPrice)
{
    const DocLine l;
    // The batch's stock is 100, well above any quantity confirmed here.
    addBatch(p, l, 12.5, 10, 100);
    show(sales);
    salesHeader();
    typeSales(l, "12.5", "3");
    // The amount is computed as 12.5 × 3 = 37.5, then typed over with 37, which is what je stores.
    EXPECT_EQ(s.Edit10->text(), "37.5");
    s.Edit10->setText("37"); // the amount may be changed by hand
    QTest::mouseClick(s.BitBtn5, Qt::LeftButton);

    EXPECT_TRUE(p.prompter.records.empty());
    // On a sales line zdjh is empty; a purchase line stores its own number there.
    EXPECT_EQ(
        rows(LineColumns),
        QStringList{"XS250105000001|华东医院|hdyy|021-1|上海|2025-01-05|开票甲|阿莫西林|amxl|"
                    "0.25g|盒|12.5|3|37|阴凉|业务乙|华北制药|许1|B1|国药准字1|2026-01|出库单|10|"
                    "2024-01|手工1|"});
    // The party is recorded with its derived search code and the kind 客户.
    EXPECT_EQ(rows("select khmc,khdh,khdz,pyzjh,bz from x_khmcb"),
              QStringList{"华东医院|021-1|上海|hdyy|客户"});
    EXPECT_EQ(rows("select sccj,pyzjh from x_sccjb"), QStringList{"华北制药|hbzy"});
    EXPECT_EQ(rows("select spmc,xhgg,sccj,ph,pzwj,yxrq,scrq,dj,khmc from x_jyb"),
              QStringList{"阿莫西林|0.25g|华北制药|B1|国药准字1|2026-01|2024-01|12.5|华东医院"});
    // The biller and salesperson typed are remembered for the next document.
    EXPECT_EQ(p.settings->lastBiller, "开票甲");
    EXPECT_EQ(p.settings->lastSalesperson, "业务乙");
    // The status panels show the document's total quantity and amount.
    EXPECT_EQ(s.sb1p1->text(), "3");
    EXPECT_EQ(s.sb1p3->text(), "37");
    // The line editors are empty for the next line; the header stays.
    for (QLineEdit *box : {s.Edit6, s.Edit7, s.Edit8, s.Edit9, s.Edit10, s.Edit32, s.Edit33,
                           s.Edit36, s.Edit37, s.Edit73})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_EQ(s.ComboBox6->currentText(), "");
    EXPECT_EQ(s.Edit3->text(), "华东医院");
    EXPECT_EQ(s.Edit57->text(), "0");

    // A second line: the grid is on it, the totals add up, the manufacturer is not doubled.
    typeSales(l, "12", "2");
    sales.onConfirmLine();
    EXPECT_EQ(p.count("x_djmxlsb"), 2);
    EXPECT_EQ(p.count("x_sccjb"), 1);
    EXPECT_EQ(p.dm->qsplsb.recNo(), 1);
    EXPECT_EQ(s.sb1p1->text(), "5");
    EXPECT_EQ(s.sb1p3->text(), "61");
    // One price per customer and batch: the last one.
    EXPECT_EQ(rows("select dj from x_jyb"), QStringList{"12"});
}

TEST_F(WorkingLinesTest, EmptyBoxesRefuseTheLineInOrder)
{
    struct Case {
        bool sales;
        const char *empty; // the box left empty
        const char *message;
    } cases[] = {
        {true, "Edit1", "日期不能为空！"},           {true, "Edit2", "单据号不能为空！"},
        {true, "Edit3", "客户名称不能为空！"},       {true, "Edit6", "商品规格不能为空！"},
        {true, "Edit7", "商品名称不能为空！"},       {false, "Edit81", "日期不能为空！"},
        {false, "Edit82", "自动入库单号不能为空！"}, {false, "Edit83", "供应商名称不能为空！"},
        {false, "Edit87", "商品规格不能为空！"},     {false, "Edit89", "商品名称不能为空！"}};
    // Each pass starts fresh documents on both tabs and fills them both, then empties one box, so
    // the message shows which check comes first.
    for (const Case &c : cases) {
        s.Edit1->setText("2025-01-05");
        sales.onNewDocument();
        purchase.onNewDocument();
        p.prompter.clear();
        p.settings->lastBiller.clear();
        typeSales(DocLine{}, "", "1");
        typePurchase(DocLine{}, "", "1");
        // Picks the tab whose box is emptied, for the child lookup.
        QWidget &tab = c.sales ? static_cast<QWidget &>(sales) : purchase;
        child<QLineEdit>(tab, c.empty)->clear();
        if (c.sales)
            sales.onConfirmLine();
        else
            purchase.onConfirmLine();
        EXPECT_EQ(p.prompter.messages(), QStringList{QString::fromUtf8(c.message)}) << c.empty;
        EXPECT_EQ(p.prompter.records.front().caption, Prompter::appTitle());
        // A refusal writes no line, party or manufacturer.
        EXPECT_EQ(p.count("x_djmxlsb") + p.count("x_khmcb") + p.count("x_sccjb"), 0) << c.empty;
        EXPECT_EQ(s.Edit8->text(), ""); // refused before anything is filled in
        // The biller is remembered only by a line that is accepted.
        EXPECT_EQ(p.settings->lastBiller, "");
    }
}

TEST_F(WorkingLinesTest, OutboundQuantityIsCheckedAgainstTheStock)
{
    DocLine stocked, unstocked;
    unstocked.ph = "B2";
    // The stocked batch holds 5 and the unstocked one 0.
    addBatch(p, stocked, 12.5, 10, 5);
    addBatch(p, unstocked, 12.5, 10, 0, 0, false);
    struct Case {
        const DocLine &batch;
        const char *check; // str_kc
        const char *quantity;
        bool accepted;
    } cases[] = {{stocked, "Y", "5", true},   {stocked, "Y", "5.5", false},
                 {stocked, "Y", "-2", true},  {unstocked, "Y", "1", false},
                 {unstocked, "Y", "0", true}, {unstocked, "N", "100", true},
                 {stocked, "y", "100", true}};
    for (const Case &c : cases) {
        // A new document each pass keeps the expected count at 0 or 1.
        sales.onNewDocument();
        p.prompter.clear();
        p.settings->refuseBeyondStock.setText(c.check);
        salesHeader();
        typeSales(c.batch, "12.5", c.quantity);
        sales.onConfirmLine();
        const QString what = QString("%1 of %2, check %3").arg(c.quantity, c.batch.ph, c.check);
        EXPECT_EQ(p.count("x_djmxlsb"), c.accepted ? 1 : 0) << what.toStdString();
        EXPECT_EQ(p.prompter.messages(),
                  c.accepted ? QStringList{} : QStringList{"数量超出库存数量，不能出库！"})
            << what.toStdString();
    }
    // The purchase tab checks no stock.
    purchase.onNewDocument();
    // Inbound lines pass even with the check on and no stock.
    p.settings->refuseBeyondStock.setText("Y");
    typePurchase(unstocked, "10", "50");
    purchase.onConfirmLine();
    EXPECT_EQ(p.count("x_djmxlsb"), 1);
}

TEST_F(WorkingLinesTest, RecordedCustomerPriceIsProposedByTheNextPick)
{
    const DocLine l;
    addBatch(p, l, 12.5, 10, 100);
    salesHeader();
    // Both lines record a price for the same customer and batch; x_jyb keeps one row with the
    // later price.
    for (const char *price : {"13", "14.5"}) {
        typeSales(l, price, "1");
        sales.onConfirmLine();
    }
    EXPECT_EQ(rows("select khmc,dj from x_jyb"), QStringList{"华东医院|14.5"});

    s.Edit6->setText("0.25g");
    // A pick for the same customer proposes the recorded 14.5 instead of the goods price.
    pickRow(0);
    sales.onPickGoodsBatch();
    EXPECT_EQ(s.Edit8->text(), "14.5");
    // Another customer is offered the goods price.
    s.Edit3->setText("华西医院");
    pickRow(0);
    sales.onPickGoodsBatch();
    EXPECT_EQ(s.Edit8->text(), "12.5");

    // Without price tracking nothing is recorded.
    p.settings->followLastPrice.setText("N");
    typeSales(l, "9", "1");
    sales.onConfirmLine();
    EXPECT_EQ(rows("select khmc,dj from x_jyb"), QStringList{"华东医院|14.5"});
}

TEST_F(WorkingLinesTest, PartiesAreRecordedPerKindWithTheirLatestTelephoneAndAddress)
{
    DocLine l;
    l.sccj = "";
    addBatch(p, l, 1, 1, 100);
    salesHeader();
    typeSales(l, "1", "1");
    sales.onConfirmLine();
    // The second line updates the same party row with the new telephone and the cleared address.
    s.Edit4->setText("021-2");
    s.Edit5->clear();
    typeSales(l, "1", "1");
    sales.onConfirmLine();
    EXPECT_EQ(rows("select khmc,khdh,khdz,bz from x_khmcb"), QStringList{"华东医院|021-2||客户"});
    EXPECT_EQ(p.count("x_sccjb"), 0); // an empty manufacturer is no manufacturer

    purchase.onNewDocument();
    r.Edit84->setText("025-1");
    typePurchase(l, "1", "1");
    purchase.onConfirmLine();
    // The same name on the purchase tab adds a second row of kind 供应商 rather than changing the
    // customer.
    EXPECT_EQ(rows("select khmc,khdh,pyzjh,bz from x_khmcb order by iid"),
              (QStringList{"华东医院|021-2|hdyy|客户", "华东医院|025-1|hdyy|供应商"}));
}

TEST_F(WorkingLinesTest, PurchaseLineIsInboundAtPurchasePriceZeroAndKeepsTheLicence)
{
    addBatch(p, DocLine{}, 12.5, 10, 100);
    show(purchase);
    purchase.onNewDocument();
    r.ComboBox10->setEditText("开票甲");
    r.Edit84->setText("025-1");
    // Empty price and quantity write 0 to dj, sl, je and jhdj; ylk and ywy stay empty, and zdjh
    // repeats the document number.
    typePurchase(DocLine{}, "", "");
    QTest::mouseClick(r.BitBtn81, Qt::LeftButton);
    EXPECT_TRUE(p.prompter.records.empty());
    EXPECT_EQ(
        rows(LineColumns),
        QStringList{"RK250105000001|华东医院|hdyy|025-1||2025-01-05|开票甲|阿莫西林|amxl|0.25g|"
                    "盒|0|0|0|||华北制药|许1|B1|国药准字1|2026-01|入库单|0|2024-01|"
                    "RK250105000001|"});
    // A purchase records no customer price, and the biller is not remembered even though one was
    // typed.
    EXPECT_EQ(p.count("x_jyb"), 0);
    EXPECT_EQ(p.settings->lastBiller, "");
    // The licence box keeps its text after confirmation, and focus returns to the spec box for the
    // next line.
    EXPECT_EQ(r.Edit94->text(), "许1");
    EXPECT_EQ(focused(), r.Edit87);
    EXPECT_EQ(r.sb1rp1->text(), "0");
}

TEST_F(WorkingLinesTest, TextThatIsNotADateOrANumberWritesNothing)
{
    struct Case {
        const char *date, *price, *quantity, *amount;
    } cases[] = {{"2025-13-01", "1", "1", "1"},
                 {"2025-01-05", "一元", "1", "1"},
                 {"2025-01-05", "1", "1", "1,5"},
                 {"2025-01-05", "1", "x", "1"}}; // the stock check converts the quantity first
    addBatch(p, DocLine{}, 12.5, 10, 100);
    for (const Case &c : cases) {
        p.prompter.clear();
        salesHeader();
        typeSales(DocLine{}, "", "");
        s.Edit1->setText(c.date);
        s.Edit8->setText(c.price);
        s.Edit9->setText(c.quantity);
        s.Edit10->setText(c.amount);
        s.BitBtn5->click();
        // Each bad text gives exactly one error and writes to none of the three tables.
        EXPECT_EQ(p.prompter.errors().size(), 1) << c.date << c.price << c.quantity << c.amount;
        EXPECT_EQ(p.count("x_djmxlsb") + p.count("x_khmcb") + p.count("x_jyb"), 0);
    }
}

TEST_F(WorkingLinesTest, AFailurePartWayLeavesNoHalfRecordedLine)
{
    addBatch(p, DocLine{}, 12.5, 10, 100);
    // Without x_jyb the price recording fails; the line, party and manufacturer tables must still
    // be empty afterwards.
    p.sql("drop table x_jyb");
    salesHeader();
    typeSales(DocLine{}, "12.5", "1");
    s.BitBtn5->click();
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(p.count("x_djmxlsb") + p.count("x_khmcb") + p.count("x_sccjb"), 0);
    EXPECT_EQ(s.Edit7->text(), "阿莫西林"); // the editors keep the line for another try
}

TEST_F(WorkingLinesTest, DeleteAsksAboutTheCurrentLine)
{
    QList<qint64> iids;
    for (const char *model : {"1g", "2g", "3g"}) {
        DocLine l;
        l.xhgg = model;
        iids << addLine(p, l);
    }
    show(purchase);
    // reloadWorkingLines leaves the grid on the last line, 3g, which both tabs share.
    sales.reloadWorkingLines(); // on the last line, as after adding one

    // Answering no leaves all three lines; the question names the current line by its spec.
    p.prompter.answers = {false};
    purchase.onDeleteLine();
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要删除型号规格为3g的一行记录吗？"});
    EXPECT_EQ(p.prompter.records.back().caption, "询问");
    EXPECT_EQ(p.count("x_djmxlsb"), 3);

    p.dm->qsplsb.setRecNo(0);
    p.prompter.answers = {true};
    // Yes through the button deletes the first line, 1g; the panel shows 2 + 2 = 4 for the two
    // lines left.
    QTest::mouseClick(r.BitBtn106, Qt::LeftButton);
    EXPECT_EQ(rows("select xhgg from x_djmxlsb"), (QStringList{"2g", "3g"}));
    EXPECT_EQ(r.sb1rp1->text(), "4");
    EXPECT_EQ(p.dm->qsplsb.field("xhgg").asString(), "3g");
    EXPECT_EQ(focused(), r.Edit87);

    // The sales tab deletes the remaining lines from the same list, and its totals drop to 0.
    for (int i = 0; i < 2; ++i) {
        p.prompter.answers = {true};
        sales.onDeleteLine();
    }
    EXPECT_EQ(p.count("x_djmxlsb"), 0);
    EXPECT_EQ(s.sb1p1->text(), "0");
    EXPECT_EQ(s.sb1p3->text(), "0");
    p.prompter.clear();
    // With no line left, no question is asked.
    sales.onDeleteLine(); // nothing left: no question
    EXPECT_TRUE(p.prompter.records.empty());
}
