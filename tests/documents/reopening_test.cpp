// Reopening saved documents: stepping to the previous and next document of the day on both
// entry tabs, "修改" from the line queries, and saving a reopened document again.
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "data/settings.h"
#include "documentcontrols.h"
#include "documentlines.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// One goods line as typed into an entry tab.
struct Typed {
    QString batch;
    QString quantity;
    QString price = "5";
};

// An entry tab's controls by role, so that one script drives either tab.
struct EntryControls {
    std::function<void()> newDocument;
    QLineEdit *date, *number, *party, *remark, *manualNumber;
    QLineEdit *model, *name;
    QComboBox *unit;
    QLineEdit *price, *quantity, *maker, *batch, *madeOn;
    QPushButton *add, *save, *previous, *next;
    QLabel *totalAmount;
};

// The main window with documents saved through its entry tabs; the line queries reopen into
// the entry tabs as the main window links them.
class ReopeningTest : public ::testing::Test
{
protected:
    ReopeningTest()
    {
        // The sales documents below sell batches that were never bought in most tests, so this
        // setting is switched off before any document is saved.
        p.settings->refuseBeyondStock.setText("N");
        // Each line query tab gets its entry tab and a callback that shows a page on the main
        // window; the line query "修改" buttons only reach an entry tab through this link.
        const auto showPage = [this](QWidget *page) { main.setActivePage(page); };
        main.salesLineQueryTab->setEntryTab(main.salesEntryTab, showPage);
        main.purchaseLineQueryTab->setEntryTab(main.purchaseEntryTab, showPage);
    }

    EntryControls salesTab()
    {
        // Designated initializers must follow the declaration order of EntryControls, so a field
        // added to the struct has to be placed at the same position here and in purchaseTab.
        return {.newDocument = [this] { main.salesEntryTab->onNewDocument(); },
                .date = s.Edit1,
                .number = s.Edit2,
                .party = s.Edit3,
                .remark = s.Edit51,
                .manualNumber = s.Edit74,
                .model = s.Edit6,
                .name = s.Edit7,
                .unit = s.ComboBox1,
                .price = s.Edit8,
                .quantity = s.Edit9,
                .maker = s.Edit32,
                .batch = s.Edit36,
                .madeOn = s.Edit73,
                .add = s.BitBtn5,
                .save = s.BitBtn2,
                .previous = s.BitBtn10,
                .next = s.BitBtn11,
                .totalAmount = s.sb1p3};
    }
    EntryControls purchaseTab()
    {
        return {.newDocument = [this] { main.purchaseEntryTab->onNewDocument(); },
                .date = r.Edit81,
                .number = r.Edit82,
                .party = r.Edit83,
                .remark = r.Edit86,
                .manualNumber = r.Edit88,
                .model = r.Edit87,
                .name = r.Edit89,
                .unit = r.ComboBox13,
                .price = r.Edit90,
                .quantity = r.Edit91,
                .maker = r.Edit93,
                .batch = r.Edit95,
                .madeOn = r.Edit97,
                .add = r.BitBtn81,
                .save = r.BitBtn83,
                .previous = r.BitBtn113,
                .next = r.BitBtn114,
                .totalAmount = r.sb1rp3};
    }

    // Confirms one line of the one goods name, in that batch, on the tab.
    static void confirmLine(const EntryControls &t, const Typed &line)
    {
        // The model, name, unit, maker and production date are the same on every line, so lines
        // differ only by batch, quantity and price; stock() looks up the same goods fields.
        t.model->setText("0.25g");
        t.name->setText("阿莫西林");
        t.unit->setEditText("盒");
        t.price->setText(line.price);
        t.quantity->setText(line.quantity);
        t.maker->setText("华北制药");
        t.batch->setText(line.batch);
        t.madeOn->setText("2024-01");
        QTest::mouseClick(t.add, Qt::LeftButton);
    }
    // Saves a new document of those lines on the tab; returns its number.
    static QString save(const EntryControls &t, const QString &party, const QString &date,
                        const QString &remark, const QList<Typed> &lines)
    {
        // The new document comes first so that the number box holds a freshly drawn number before
        // anything is typed.
        t.newDocument();
        t.date->setText(date);
        t.party->setText(party);
        t.remark->setText(remark);
        for (const Typed &line : lines)
            confirmLine(t, line);
        // The number is read before the save click because after saving the tab shows the
        // following number: three saves leave the box at serial 000004.
        const QString number = t.number->text();
        QTest::mouseClick(t.save, Qt::LeftButton);
        return number;
    }
    QString saveSales(const QString &party, const QList<Typed> &lines,
                      const QString &date = "2025-01-05", const QString &remark = {})
    {
        return save(salesTab(), party, date, remark, lines);
    }
    QString savePurchase(const QString &party, const QList<Typed> &lines,
                         const QString &date = "2025-01-05", const QString &remark = {})
    {
        return save(purchaseTab(), party, date, remark, lines);
    }

    // iid and batch of the lines of a table (of one number), in iid order.
    QStringList lines(const QString &table, const QString &djh = {})
    {
        // Each result entry is "iid|batch|quantity". With no djh the whole table is listed, which
        // is how the temporary table x_djmxlsb is compared with one saved number in x_djmxb.
        Dataset q(p.db, "check");
        q.sql({"select iid,ph,sl from " + table + (djh.isEmpty() ? "" : " where djh= :djh") +
               " order by iid"});
        // The parameter is bound only when the where clause was added above; binding it without
        // the clause would name a parameter the statement lacks.
        if (!djh.isEmpty())
            q.param("djh").setString(djh);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field("iid").asString() + "|" + q.field("ph").asString() + "|" +
                       q.field("sl").asString();
        return out;
    }
    QString header(const QString &djh, const QString &columns)
    {
        // The result is the header row count, a colon, then the requested columns joined by "|".
        // For example, "1:4|20|6|14" means one header row holding those four values.
        Dataset q(p.db, "check");
        q.sql({"select " + columns + " from x_djhzb where djh= :djh"});
        q.param("djh").setString(djh);
        q.open();
        QStringList out;
        for (const QString &f : q.fieldNames())
            out << q.field(f).asString();
        return QString::number(q.recordCount()) + ":" + out.join('|');
    }
    QString stock(const QString &batch)
    {
        // The goods fields match what confirmLine types, and the expiry and the field left unset
        // there stay empty, so stockOf finds the stock of exactly that batch.
        DocLine l;
        l.xhgg = "0.25g";
        l.spmc = "阿莫西林";
        l.sccj = "华北制药";
        l.ph = batch;
        l.yxrq = "";
        l.zl = "";
        l.scrq = "2024-01";
        return stockOf(p, l).join('|');
    }

    // Members are built in declaration order: the login dialog needs p.session, the main window
    // needs the login dialog, and s and r wrap the main window's entry tabs. Reordering these
    // members would hand unbuilt objects to the constructors.
    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
    SalesEntryControls s{main.salesEntryTab};
    PurchaseEntryControls r{main.purchaseEntryTab};
};

} // namespace

TEST_F(ReopeningTest, PreviousAndNextStepThroughTheSavedDocumentsOfTheDay)
{
    // The same script runs on the sales tab and then on the purchase tab, and SCOPED_TRACE names
    // the tab in any failure.
    for (const bool sales : {true, false}) {
        SCOPED_TRACE(sales ? "sales" : "purchase");
        const EntryControls t = sales ? salesTab() : purchaseTab();
        // The second document is dated the 3rd, yet its number still falls under the 5th. Stepping
        // follows the number, so that document is stepped through between the other two.
        const QStringList numbers = {
            save(t, "甲", "2025-01-05", "备注一", {{"B1", "1"}}),
            save(t, "乙", "2025-01-03", "备注二", {{"B2", "2"}, {"B3", "3"}}),
            save(t, "丙", "2025-01-05", "", {{"B4", "4"}})};
        const QString prefix = sales ? "XS250105" : "RK250105";
        ASSERT_EQ(numbers, QStringList({prefix + "000001", prefix + "000002", prefix + "000003"}));
        ASSERT_EQ(t.number->text(), prefix + "000004");
        // This party is typed into the unsaved new document. Stepping back drops it without
        // raising any message.
        t.party->setText("未保存的单位");

        // Back from the new document: each saved document comes in with its lines (iid kept),
        // header boxes, remark and manual number from its header, and totals.
        QTest::mouseClick(t.previous, Qt::LeftButton);
        EXPECT_EQ(t.number->text(), numbers[2]);
        EXPECT_EQ(t.party->text(), "丙");
        EXPECT_EQ(lines("x_djmxlsb"), lines("x_djmxb", numbers[2]));
        // Document 丙 has one line of quantity 4 at price 5, so the total is 20.
        EXPECT_EQ(t.totalAmount->text(), "20");
        QTest::mouseClick(t.previous, Qt::LeftButton);
        EXPECT_EQ(t.number->text(), numbers[1]);
        EXPECT_EQ(t.date->text(), "2025-01-03");
        EXPECT_EQ(t.party->text(), "乙");
        EXPECT_EQ(t.remark->text(), "备注二");
        // No manual number was typed, so the header holds the document number in that field.
        EXPECT_EQ(t.manualNumber->text(), numbers[1]);
        EXPECT_EQ(lines("x_djmxlsb"), lines("x_djmxb", numbers[1]));
        // The two lines of 乙 are 2 × 5 + 3 × 5 = 25.
        EXPECT_EQ(t.totalAmount->text(), "25");
        QTest::mouseClick(t.previous, Qt::LeftButton);
        EXPECT_EQ(t.party->text(), "甲");
        EXPECT_TRUE(p.prompter.messages().isEmpty());

        // The first of the day: a message, and the tab stays as it was.
        QTest::mouseClick(t.previous, Qt::LeftButton);
        // The step past the first document only shows this message; the number and the temporary
        // lines stay those of the first document.
        EXPECT_EQ(p.prompter.messages(), QStringList{"已经是今天第一张了！"});
        EXPECT_EQ(t.number->text(), numbers[0]);
        EXPECT_EQ(lines("x_djmxlsb"), lines("x_djmxb", numbers[0]));

        p.prompter.clear();
        QTest::mouseClick(t.next, Qt::LeftButton);
        EXPECT_EQ(t.number->text(), numbers[1]);
        EXPECT_EQ(t.party->text(), "乙");
        EXPECT_EQ(lines("x_djmxlsb"), lines("x_djmxb", numbers[1]));
        QTest::mouseClick(t.next, Qt::LeftButton);
        EXPECT_EQ(t.number->text(), numbers[2]);
        EXPECT_TRUE(p.prompter.messages().isEmpty());

        // Past the last: an empty document under the number after, the date box as it was.
        QTest::mouseClick(t.next, Qt::LeftButton);
        // Stepping past the last document starts an empty document under serial 000004. It does
        // not reuse a saved number, and it leaves the date box untouched.
        EXPECT_EQ(p.prompter.messages(), QStringList{"已经是今天最后一张了！"});
        EXPECT_EQ(t.number->text(), prefix + "000004");
        EXPECT_EQ(t.manualNumber->text(), prefix + "000004");
        EXPECT_EQ(t.date->text(), "2025-01-05");
        EXPECT_EQ(t.party->text(), "");
        EXPECT_EQ(p.count("x_djmxlsb"), 0);
        EXPECT_EQ(t.totalAmount->text(), "0");
        p.prompter.clear();
    }
    // Nothing saved was touched by the stepping.
    EXPECT_EQ(p.count("x_djmxb"), 8);
    EXPECT_EQ(p.count("x_djhzb"), 6);
}

TEST_F(ReopeningTest, SalesStepsResetTheTabAndShowTheBatchOfTheFirstLine)
{
    // The first document has two lines, so the batch box shows which line's batch a step loads.
    const QString first = saveSales("甲", {{"B1", "1"}, {"B2", "2"}});
    saveSales("乙", {{"B3", "3"}});
    // These values are typed before stepping. They must be gone after the load, which shows that
    // the tab is reset before the reopened document is filled in.
    s.Edit57->setText("99");
    s.Edit6->setText("未确认的规格");

    // Two steps are needed: the first goes from the new document to 乙, and the second goes to the
    // first document.
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    EXPECT_EQ(s.Edit2->text(), first);
    EXPECT_EQ(s.Label3->text(), "购货单位");
    EXPECT_EQ(s.Edit36->text(), "B1");
    EXPECT_EQ(s.Edit32->text(), "华北制药");
    EXPECT_EQ(s.Edit73->text(), "2024-01");
    EXPECT_EQ(s.Edit6->text(), "") << "the tab was reset before the load";
    EXPECT_EQ(s.Edit57->text(), "0");
    EXPECT_TRUE(s.rrb7->isChecked());

    // Stepping forward shows the production date of the batch only.
    s.Edit36->setText("留下的批号");
    QTest::mouseClick(s.BitBtn11, Qt::LeftButton);
    EXPECT_EQ(s.Edit3->text(), "乙");
    EXPECT_EQ(s.Edit36->text(), "");
    EXPECT_EQ(s.Edit73->text(), "2024-01");
}

TEST_F(ReopeningTest, StepsPassOverDeletedNumbers)
{
    // All three documents are dated the 5th, so they carry serials 000001 to 000003.
    const QStringList numbers = {saveSales("甲", {{"B1", "1"}}), saveSales("乙", {{"B2", "1"}}),
                                 saveSales("丙", {{"B3", "1"}})};
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    ASSERT_EQ(s.Edit2->text(), numbers[1]);
    // The single true answer confirms the deletion question raised by the delete button.
    p.prompter.answers = {true};
    QTest::mouseClick(s.BitBtn4, Qt::LeftButton); // 删除整张单据

    // From the tab left after deletion, the first step back reaches the third number, and the next
    // step passes over the deleted second number to the first.
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    EXPECT_EQ(s.Edit2->text(), numbers[2]);
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    EXPECT_EQ(s.Edit2->text(), numbers[0]);
    EXPECT_EQ(s.Edit3->text(), "甲");
    // Stepping forward also passes over the gap. No first-of-day or last-of-day message is raised,
    // because neither end is reached.
    QTest::mouseClick(s.BitBtn11, Qt::LeftButton);
    EXPECT_EQ(s.Edit2->text(), numbers[2]);
    EXPECT_EQ(p.prompter.messages(), QStringList{});
}

TEST_F(ReopeningTest, PreviousWithAnEmptyNumberBoxStartsFromTheNextFreeNumber)
{
    // A day without documents: the number drawn is the first, so there is nothing before it.
    s.Edit2->clear();
    s.Edit1->clear();
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    EXPECT_EQ(s.Edit2->text(), "XS250105000001");
    EXPECT_EQ(s.Edit1->text(), "2025-01-05");
    EXPECT_EQ(p.prompter.messages(), QStringList{"已经是今天第一张了！"});

    // Documents of other days are not stepped to.
    DocLine other;
    // A saved line of the 4th with a higher serial. It must not be reached from the 5th.
    other.djh = "XS250104000007";
    addLine(p, other, "x_djmxb");
    const QString last = saveSales("甲", {{"B1", "1"}});
    // Clearing the number box again makes the step start from the next free number of the 5th, so
    // it lands on the document just saved rather than the line of the 4th.
    s.Edit2->clear();
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    EXPECT_EQ(s.Edit2->text(), last);
}

TEST_F(ReopeningTest, ANumberWithoutASerialIsAnErrorAndChangesNothing)
{
    saveSales("甲", {{"B1", "1"}});
    // Both buttons are tried. Each round confirms another B9 line, so the snapshot of the
    // temporary lines is retaken inside the loop.
    for (QPushButton *button : {s.BitBtn10, s.BitBtn11}) {
        s.Edit3->setText("乙");
        confirmLine(salesTab(), {"B9", "1"});
        const QStringList before = lines("x_djmxlsb");
        // The serial part holds a letter, so no numeric serial can be read from it.
        s.Edit2->setText("XS2501050000A1");
        p.prompter.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one error is raised, and neither the temporary lines nor the party box change.
        EXPECT_EQ(p.prompter.errors().size(), 1);
        EXPECT_EQ(lines("x_djmxlsb"), before);
        EXPECT_EQ(s.Edit3->text(), "乙");
    }
}

TEST_F(ReopeningTest, ModifyOnTheSalesLineQueryOpensTheSelectedLinesDocument)
{
    const QString number = saveSales("甲", {{"B1", "1"}, {"B2", "2"}}, "2025-01-04", "备注");
    saveSales("乙", {{"B3", "3"}});
    // Two payment rows against this number, of 3 and 1, so the reopened tab shows 4.
    p.sql("insert into x_hkb(zddh,qkdh,hkje) values('HK1','" + number + "',3),('HK2','" + number +
          "',1)");
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.salesLineQueryTab); // runs the query
    Dataset &q = p.dm->qdjcx;
    // Selecting the B2 row decides which line's batch the reopened tab shows.
    ASSERT_TRUE(q.locate("ph", "B2"));
    // Unsaved lines on the entry tab are dropped without a question.
    main.salesEntryTab->onNewDocument();
    // One unsaved line is confirmed on the entry tab; "修改" must replace it without asking.
    s.Edit3->setText("丙");
    s.Edit6->setText("0.25g");
    s.Edit7->setText("阿莫西林");
    main.salesEntryTab->onConfirmLine();
    ASSERT_EQ(p.count("x_djmxlsb"), 1);
    p.prompter.clear();

    QTest::mouseClick(named<QPushButton>(main.salesLineQueryTab, "BitBtn15"), Qt::LeftButton);
    EXPECT_EQ(named<QTabWidget>(&main, "pg1")->currentWidget(), main.salesEntryTab);
    // No question was recorded, so the unsaved line was dropped silently.
    EXPECT_TRUE(p.prompter.records.empty());
    EXPECT_EQ(s.Edit2->text(), number) << "the tab's start action would draw a new number";
    EXPECT_EQ(s.Label3->text(), "客户名称");
    EXPECT_EQ(s.Edit1->text(), "2025-01-04");
    EXPECT_EQ(s.Edit3->text(), "甲");
    EXPECT_EQ(s.Edit51->text(), "备注");
    EXPECT_EQ(s.Edit36->text(), "B2") << "the batch of the selected line, not the first";
    EXPECT_EQ(s.Edit57->text(), "4") << "what the money records hold";
    EXPECT_EQ(lines("x_djmxlsb"), lines("x_djmxb", number));
    // Total quantity is 1 + 2 = 3, and the amount is 3 × 5 = 15.
    EXPECT_EQ(s.sb1p1->text(), "3");
    EXPECT_EQ(s.sb1p3->text(), "15");

    // Stepping then moves among today's numbers from the reopened one.
    QTest::mouseClick(s.BitBtn11, Qt::LeftButton);
    EXPECT_EQ(s.Edit3->text(), "乙");
}

TEST_F(ReopeningTest, ModifyOnThePurchaseLineQueryOpensThePurchaseDocumentOnly)
{
    const QString number = savePurchase("供甲", {{"B1", "10"}}, "2025-01-05", "入库备注");
    saveSales("乙", {{"B3", "3"}});
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.purchaseLineQueryTab);
    // Only the purchase document is listed, even though a sales document also exists.
    ASSERT_EQ(p.dm->qdjcx.recordCount(), 1);

    QTest::mouseClick(named<QPushButton>(main.purchaseLineQueryTab, "BitBtn117"), Qt::LeftButton);
    EXPECT_EQ(named<QTabWidget>(&main, "pg1")->currentWidget(), main.purchaseEntryTab);
    EXPECT_EQ(r.Edit82->text(), number);
    EXPECT_EQ(r.Edit83->text(), "供甲");
    EXPECT_EQ(r.Edit86->text(), "入库备注");
    EXPECT_EQ(lines("x_djmxlsb"), lines("x_djmxb", number));
    // One line of 10 at price 5 gives 50.
    EXPECT_EQ(r.sb1rp3->text(), "50");

    // Sales lines in the shared query never go into the purchase tab, nor an empty query.
    p.prompter.answers = {true}; // leave the reopened document
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.salesLineQueryTab);
    // The shared query now holds sales rows, while the purchase query page is shown without
    // rerunning it.
    ASSERT_EQ(p.dm->qdjcx.field("djlx").asString(), "出库单");
    main.setActivePage(main.purchaseLineQueryTab);
    // The purchase button must ignore the sales row. After the query is closed, the sales button
    // must do nothing either, so the page and the reopened number stay as they were.
    QTest::mouseClick(named<QPushButton>(main.purchaseLineQueryTab, "BitBtn117"), Qt::LeftButton);
    p.dm->qdjcx.close();
    QTest::mouseClick(named<QPushButton>(main.salesLineQueryTab, "BitBtn15"), Qt::LeftButton);
    EXPECT_EQ(named<QTabWidget>(&main, "pg1")->currentWidget(), main.purchaseLineQueryTab);
    EXPECT_EQ(r.Edit82->text(), number);
}

TEST_F(ReopeningTest, SavingAReopenedDocumentReplacesTheSavedOne)
{
    const QString bought = savePurchase("供甲", {{"B1", "10"}});
    const QString sold = saveSales("甲", {{"B1", "3"}});
    // 10 bought minus 3 sold leaves 7, and 7 × 5 = 35.
    ASSERT_EQ(stock("B1"), "7|35");
    p.sql("insert into x_hkb(zddh,qkdh,hkje) values('HK1','" + sold + "',6)");
    const QStringList soldLines = lines("x_djmxb", sold);

    // Unchanged: the same lines under the same iids, and the same stock.
    QTest::mouseClick(r.BitBtn113, Qt::LeftButton);
    // The lines are captured after the reopen and before the save, so the comparison shows that
    // saving unchanged keeps each iid.
    const QStringList boughtLines = lines("x_djmxb", bought);
    QTest::mouseClick(r.BitBtn83, Qt::LeftButton);
    EXPECT_EQ(lines("x_djmxb", bought), boughtLines);
    EXPECT_EQ(stock("B1"), "7|35");

    // One more line: the old lines keep their iids, the stock moves once, the header is
    // rebuilt with what was received.
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    ASSERT_EQ(s.Edit2->text(), sold);
    // One more unit of B1 is added to the reopened sale, which makes 3 + 1 = 4.
    confirmLine(salesTab(), {"B1", "1"});
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    const QStringList saved = lines("x_djmxb", sold);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0], soldLines[0]);
    // Stock drops only by the added unit, to 6 and 6 × 5 = 30. Taking all 4 again would leave 3.
    EXPECT_EQ(stock("B1"), "6|30");
    // One header with quantity 4, amount 4 × 5 = 20, the 6 received from the payment row, and 20 −
    // 6 = 14 still owed.
    EXPECT_EQ(header(sold, "zsl,zje,yfkje,wfkje"), "1:4|20|6|14");
    // Still one header per document, so the save replaced the header rather than adding a second
    // one.
    EXPECT_EQ(p.count("x_djhzb"), 2);
}
