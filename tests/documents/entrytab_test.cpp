/*
 * Exercises the sales and purchase entry tabs through the fixture's shared program p, the sales
 * widgets s and the purchase widgets r. Clicks and Enter presses drive the tabs, and the
 * assertions read back box texts, focus, the working tables and the dialogs and messages the
 * prompter recorded. Tests that open a dialog first queue its answer with pickRow or
 * prompter.dialogs, so the answer is waiting when the dialog opens. The fixture's today is
 * 2025-01-05, and every expected date and document number assumes it.
 */
#include "entrytab_fixture.h"

#include "data/settings.h"
#include "masterdata/goodspickdialog.h"
#include "platform/calendardialog.h"
#include "platform/datagrid.h"

namespace
{

// Collects every item text of a combo box in index order, so a whole drop-down list can be
// compared at once; an empty box gives an empty list.
QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// A document number is a prefix, a yymmdd date and a six-digit sequence. With XS250105000041
// already saved in x_djmxb, the next sales number of 2025-01-05 is XS250105000042.
TEST_F(EntryTabTest, NewSalesDocumentDrawsTheNextNumberAndEmptiesTheWorkingTable)
{
    DocLine saved;
    saved.djh = "XS250105000041";
    addLine(p, saved, "x_djmxb");
    addLine(p, DocLine{});
    // A working line and a batch are added so the test can check that a new document empties the
    // working table and its dataset.
    addBatch(p, DocLine{}, 12.5, 10, 5);
    addStaff("李四");
    p.settings->lastBiller = "李四";
    QComboBox profitStaff;
    profitStaff.setEditText("旧");
    // The profit-staff drop-down is registered with the sales tab, so a new document refills it
    // with the staff list too.
    sales.setStaffDropDowns({&profitStaff});
    s.Edit1->setText("2025-01-03");
    for (QLineEdit *box : {s.Edit3, s.Edit4, s.Edit5, s.Edit6, s.Edit7, s.Edit8, s.Edit9, s.Edit10,
                           s.Edit33, s.Edit37, s.Edit51, s.Edit57, s.Edit73})
        box->setText("x");
    s.ComboBox6->setEditText("国药准字1");
    s.ComboBox4->setEditText("王五");

    // BitBtn9 starts a new sales document. By default its number follows today, not the 2025-01-03
    // left in the date box.
    QTest::mouseClick(s.BitBtn9, Qt::LeftButton);

    // No prompt is raised: the new document discards the pending line without asking.
    EXPECT_TRUE(p.prompter.records.empty());
    EXPECT_EQ(s.Edit2->text(), "XS250105000042");
    EXPECT_EQ(s.Edit74->text(), "XS250105000042");
    EXPECT_EQ(s.Edit1->text(), "2025-01-03");      // the date stays
    // The biller box lists every staff member and preselects settings->lastBiller, while the other
    // staff box is refilled but left blank.
    EXPECT_EQ(s.ComboBox2->currentText(), "李四"); // the last biller
    EXPECT_EQ(items(s.ComboBox2), (QStringList{"系统管理员", "李四"}));
    EXPECT_EQ(items(s.ComboBox4), (QStringList{"系统管理员", "李四"}));
    EXPECT_EQ(s.ComboBox4->currentText(), "");
    EXPECT_EQ(items(&profitStaff), (QStringList{"系统管理员", "李四"}));
    // The unit drop-down is reset to its single default item, with nothing chosen.
    EXPECT_EQ(items(s.ComboBox1), QStringList{"盒"});
    EXPECT_EQ(s.ComboBox1->currentText(), "");
    EXPECT_EQ(s.ComboBox6->currentText(), "");
    for (QLineEdit *box : {s.Edit3, s.Edit4, s.Edit5, s.Edit6, s.Edit7, s.Edit8, s.Edit9, s.Edit10,
                           s.Edit33, s.Edit37, s.Edit51, s.Edit57, s.Edit73})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_EQ(p.count("x_djmxlsb"), 0);
    // The goods working dataset is left open with no rows rather than closed.
    EXPECT_TRUE(p.dm->qsplsb.active() && p.dm->qsplsb.isEmpty());
    EXPECT_EQ(s.sb1p1->text(), "");
    EXPECT_EQ(s.sb1p3->text(), "");
    // The status captions keep their text while their value labels are blanked.
    EXPECT_EQ(s.sb1p0->text(), "总数量");
    EXPECT_EQ(s.sb1p2->text(), "总销售金额");

    // Numbers that follow the entry date.
    p.settings->numberByEntryDate.setText("是");
    // With numbering by entry date, the date box decides the date part. No line of 2024-12-31
    // exists, so the sequence starts at 000001.
    s.Edit1->setText("2024-12-31");
    sales.onNewDocument();
    EXPECT_EQ(s.Edit2->text(), "XS241231000001");
    // An empty date box is filled with today before the number is drawn, so the number carries
    // 250105 again.
    s.Edit1->clear(); // an empty date box gets today
    sales.onNewDocument();
    EXPECT_EQ(s.Edit1->text(), "2025-01-05");
    EXPECT_TRUE(s.Edit2->text().startsWith("XS250105")) << s.Edit2->text().toStdString();
}

// The staff lists are read again on every new document, not kept from the first read.
TEST_F(EntryTabTest, NewDocumentsShowTheStaffAsTheyAreNowARenamedOneToo)
{
    addStaff("李四");
    sales.onNewDocument();
    purchase.onNewDocument();
    // Renamed as the master-data tab renames: the lists keep their length.
    p.sql("update zgxxb set zgxm='李思' where zgxm='李四'");
    s.ComboBox4->setEditText("王五");

    // Each tab's new-document button, sales then purchase, refreshes its own staff boxes.
    QTest::mouseClick(s.BitBtn9, Qt::LeftButton);
    QTest::mouseClick(r.BitBtn112, Qt::LeftButton);

    for (QComboBox *box : {s.ComboBox2, s.ComboBox4, r.ComboBox11})
        EXPECT_EQ(items(box), (QStringList{"系统管理员", "李思"}))
            << box->objectName().toStdString();
    EXPECT_EQ(s.ComboBox4->currentText(), "");
}

TEST_F(EntryTabTest, SelectingTheInboundRadioFromCodeLeavesAnEmptyOutboundDocument)
{
    addLine(p, DocLine{});
    s.Label3->setText("购买单位");
    // Checking the inbound radio from code is turned back to the outbound one. The tab then resets
    // to a fresh outbound document with its default labels and the inbound-only widgets hidden.
    s.rrb8->setChecked(true);
    EXPECT_TRUE(s.rrb7->isChecked());
    EXPECT_FALSE(s.rrb8->isChecked());
    EXPECT_EQ(p.count("x_djmxlsb"), 0);
    // No sales line of today is saved, so the sequence is 000001, and the working line added above
    // is gone.
    EXPECT_EQ(s.Edit2->text(), "XS250105000001");
    EXPECT_EQ(s.Label3->text(), "购货单位");
    EXPECT_EQ(s.Label75->text(), "已付款金额");
    EXPECT_TRUE(s.GroupBox15->isHidden());
    EXPECT_TRUE(s.Edit57->isHidden());

    // Choosing outbound explicitly switches the paid-amount caption to the received-amount text.
    sales.onChooseOutbound();
    EXPECT_EQ(s.Label75->text(), "已收款金额");
}

// A new purchase document resets the date to today but leaves the biller box as it was.
TEST_F(EntryTabTest, NewPurchaseDocumentSetsTodayAndKeepsTheBiller)
{
    addLine(p, DocLine{});
    addStaff("李四");
    r.ComboBox10->setEditText("系统管理员");
    r.Edit81->setText("2024-01-01");
    for (QLineEdit *box : {r.Edit83, r.Edit84, r.Edit85, r.Edit86, r.Edit87, r.Edit89, r.Edit90,
                           r.Edit91, r.Edit92, r.Edit93, r.Edit94, r.Edit95, r.Edit96, r.Edit97})
        box->setText("x");
    for (QComboBox *box : {r.ComboBox11, r.ComboBox12, r.ComboBox13, r.ComboBox14})
        box->setEditText("x");

    QTest::mouseClick(r.BitBtn112, Qt::LeftButton);

    // Purchase numbers use the RK prefix with the same date and sequence layout, written to both
    // the number box and its copy.
    EXPECT_EQ(r.Edit82->text(), "RK250105000001");
    EXPECT_EQ(r.Edit88->text(), "RK250105000001");
    EXPECT_EQ(r.Edit81->text(), "2025-01-05");
    EXPECT_EQ(r.ComboBox10->currentText(), "系统管理员");
    EXPECT_EQ(items(r.ComboBox11), (QStringList{"系统管理员", "李四"}));
    // The storage-condition drop-down is refilled with its four fixed choices, and then all four
    // combo edits are emptied.
    EXPECT_EQ(items(r.ComboBox12), (QStringList{"阴凉", "常温", "冷冻", "2-8度冷藏"}));
    for (QLineEdit *box : {r.Edit83, r.Edit84, r.Edit85, r.Edit86, r.Edit87, r.Edit89, r.Edit90,
                           r.Edit91, r.Edit92, r.Edit93, r.Edit94, r.Edit95, r.Edit96, r.Edit97})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    for (QComboBox *box : {r.ComboBox11, r.ComboBox12, r.ComboBox13, r.ComboBox14})
        EXPECT_EQ(box->currentText(), "") << box->objectName().toStdString();
    EXPECT_EQ(p.count("x_djmxlsb"), 0);
    EXPECT_EQ(r.sb1rp2->text(), "总入库金额");
}

// The party lookup matches by name prefix. A single customer match fills the phone and address
// without a dialog.
TEST_F(EntryTabTest, PartyPickTakesASingleMatchAndListsSeveral)
{
    addParty("华东医院", "客户", "021-1", "上海");
    addParty("华东药业", "客户", "021-2", "杭州");
    addParty("华东医院", "供应商", "021-9", "南京");
    show(sales);

    // Not in the table: the typed name stays and the entry goes on.
    s.Edit3->setText("新客户");
    // A name with no match keeps the typed text, moves on to the phone box and leaves the party
    // dataset qdckh closed.
    s.Edit3->setFocus();
    enter(s.Edit3);
    EXPECT_EQ(s.Edit3->text(), "新客户");
    EXPECT_EQ(focused(), s.Edit4);
    EXPECT_FALSE(p.dm->qdckh.active());

    // "华东医" matches only the customer 华东医院. The supplier of the same name is not counted, so no
    // list opens.
    s.Edit3->setText("华东医");
    enter(s.Edit3);
    EXPECT_EQ(s.Edit4->text(), "021-1");
    EXPECT_EQ(s.Edit5->text(), "上海");
    EXPECT_EQ(focused(), s.Edit4);
    EXPECT_EQ(dialogsShown(), 0);

    QStringList listed;
    // The callback runs while the list dialog is open and records the listed names before row 1 is
    // taken.
    pickRow(1, [&](QDialog &) {
        for (int i = 0; i < p.dm->qdckh.recordCount(); ++i)
            listed << p.dm->qdckh.value(i, p.dm->qdckh.fieldIndex("khmc")).asString();
    });
    s.Edit3->setText("华东");
    s.Edit3->setFocus();
    // BitBtn7 is visible only while the name box has the focus, so the focus is set first.
    QTest::mouseClick(s.BitBtn7, Qt::LeftButton); // shown while the box has the focus
    EXPECT_EQ(dialogsShown(), 1);
    // Two customers match "华东" and are listed in pinyin order, with 华东医院 at row 1. The supplier is
    // left out, and PickSuppliers stays false.
    EXPECT_EQ(listed, (QStringList{"华东药业", "华东医院"})); // customers, in pinyin order
    EXPECT_EQ(s.Edit3->text(), "华东医院");
    EXPECT_EQ(s.Edit4->text(), "021-1");
    EXPECT_FALSE(p.session.PickSuppliers);

    // Row -1 chooses nothing, so the typed prefix stays.
    pickRow(-1);
    s.Edit3->setText("华东");
    sales.onPickParty();
    EXPECT_EQ(s.Edit3->text(), "华东");

    // The purchase tab lists suppliers only, and closes the list afterwards.
    r.Edit83->setText("华东");
    // The purchase tab searches suppliers only, so "华东" has one match, and its phone 021-9 and
    // address fill in directly.
    purchase.onPickParty();
    EXPECT_EQ(r.Edit83->text(), "华东医院");
    EXPECT_EQ(r.Edit84->text(), "021-9");
    EXPECT_EQ(r.Edit85->text(), "南京");
    EXPECT_TRUE(p.session.PickSuppliers);
    EXPECT_FALSE(p.dm->qdckh.active());
}

TEST_F(EntryTabTest, GoodsPickFillsTheLineWithTheTabsPrice)
{
    const DocLine l;
    addBatch(p, l, 12.5, 10, 100);
    show(sales);
    bool saleShown = false, purchaseHidden = false;
    // The pick list must show the sale price column dj at width 88 and hide the purchase price
    // column jhdj.
    pickRow(0, [&](QDialog &d) {
        DataGrid *g = static_cast<GoodsPickDialog &>(d).grid();
        saleShown = !g->isColumnHidden(g->columnOfField("dj")) &&
                    g->columnWidth(g->columnOfField("dj")) == 88;
        purchaseHidden = g->isColumnHidden(g->columnOfField("jhdj"));
    });
    s.Edit9->setText("2");
    s.Edit6->setText("0.25");
    s.Edit6->setFocus();
    // Enter in the model box opens the goods list even when a single batch matches.
    enter(s.Edit6);
    EXPECT_EQ(dialogsShown(), 1); // the list shows for a single batch too
    EXPECT_TRUE(saleShown && purchaseHidden);
    const QStringList filled{
        s.Edit6->text(),  s.Edit7->text(),  s.ComboBox1->currentText(), s.Edit8->text(),
        s.Edit33->text(), s.Edit36->text(), s.Edit37->text(),           s.ComboBox6->currentText(),
        s.Edit32->text(), s.Edit73->text()};
    EXPECT_EQ(filled, (QStringList{"0.25g", "阿莫西林", "盒", "12.5", "许1", "B1", "2026-01",
                                   "国药准字1", "华北制药", "2024-01"}));
    // The amount is price times quantity, 12.5 × 2 = 25, and the focus then moves to the name box.
    EXPECT_EQ(s.Edit10->text(), "25");
    EXPECT_EQ(focused(), s.Edit7);

    // With price tracking the customer's last price is proposed; without, the goods price.
    p.sql("insert into x_jyb(spmc,xhgg,sccj,ph,pzwj,yxrq,scrq,dj,khmc) values('阿莫西林','0.25g',"
          "'华北制药','B1','国药准字1','2026-01','2024-01',11,'华东医院')");
    // x_jyb now holds a sale of this batch to 华东医院 at 11. With price tracking on, that price
    // replaces the goods price of 12.5.
    s.Edit3->setText("华东医院");
    pickRow(0);
    sales.onPickGoodsBatch();
    EXPECT_EQ(s.Edit8->text(), "11");
    // Switching followLastPrice off brings back the batch's own price.
    p.settings->followLastPrice.setText("N");
    pickRow(0);
    sales.onPickGoodsBatch();
    EXPECT_EQ(s.Edit8->text(), "12.5");

    // Nothing matches: no list, the name box is next.
    s.Edit6->setText("没有");
    // No batch matches "没有", so the dialog count stays at 3 (one from Enter, two from the repeated
    // picks), qdcsp stays closed and the focus goes to the name box.
    sales.onPickGoodsBatch();
    EXPECT_EQ(dialogsShown(), 3);
    EXPECT_FALSE(p.dm->qdcsp.active());
    EXPECT_EQ(focused(), s.Edit7);
}

// The purchase pick fills the purchase price jhdj (10), whatever sale price x_jyb records for a
// party of the same name.
TEST_F(EntryTabTest, PurchaseGoodsPickTakesThePurchasePriceOnly)
{
    addBatch(p, DocLine{}, 12.5, 10, 100);
    // A supplier named like a customer with a recorded sale price is not offered that price.
    p.sql("insert into x_jyb(spmc,xhgg,sccj,ph,pzwj,yxrq,scrq,dj,khmc) values('阿莫西林','0.25g',"
          "'华北制药','B1','国药准字1','2026-01','2024-01',11,'华东医院')");
    show(purchase);
    bool purchaseShown = false, saleHidden = false;
    pickRow(0, [&](QDialog &d) {
        DataGrid *g = static_cast<GoodsPickDialog &>(d).grid();
        purchaseShown = !g->isColumnHidden(g->columnOfField("jhdj"));
        saleHidden = g->isColumnHidden(g->columnOfField("dj"));
    });
    r.Edit83->setText("华东医院");
    // "amxl" is the goods' pinyin code, so the lookup matches codes as well as names. Afterwards
    // the focus goes to the quantity box Edit91.
    r.Edit87->setText("amxl");
    r.Edit87->setFocus();
    enter(r.Edit87);
    EXPECT_TRUE(purchaseShown && saleHidden);
    EXPECT_EQ(r.Edit89->text(), "阿莫西林");
    EXPECT_EQ(r.Edit90->text(), "10");
    EXPECT_EQ(focused(), r.Edit91);
    EXPECT_FALSE(p.dm->qdcsp.active());
}

TEST_F(EntryTabTest, ManufacturerPickByPrefixOfNameOrCode)
{
    p.sql("insert into x_sccjb(sccj,pyzjh) values('华北制药','hbzy'),('华东制药','hdzy')");
    show(sales);
    // Each case gives the typed text, the row to pick when a list opens (-1 for none), the
    // expected text and the dialogs it adds.
    struct Case {
        const char *typed;
        int row; // the row chosen in the list, when one shows
        const char *result;
        int dialogs;
    } cases[] = {{"不在", -1, "不在", 0},
                 {"华北", -1, "华北制药", 0},
                 {"hd", -1, "华东制药", 0},
                 {"华", 1, "华东制药", 1},
                 {"%", -1, "%", 1}}; // a typed wildcard matches itself only
    int shown = 0;
    for (const Case &c : cases) {
        // Only the ambiguous prefix "华" queues an answer. A single match fills in without a
        // dialog, and a non-match keeps the text.
        if (c.row >= 0)
            pickRow(c.row);
        s.Edit32->setText(QString::fromUtf8(c.typed));
        s.Edit32->setFocus();
        enter(s.Edit32);
        shown += c.dialogs;
        EXPECT_EQ(s.Edit32->text(), QString::fromUtf8(c.result)) << c.typed;
        EXPECT_EQ(focused(), s.Edit36) << c.typed;
    }
    EXPECT_EQ(dialogsShown(), 1);

    // The purchase tab also fills the manufacturer from a single prefix match and then closes
    // qdccj.
    r.Edit93->setText("华北");
    purchase.onPickManufacturer();
    EXPECT_EQ(r.Edit93->text(), "华北制药");
    EXPECT_FALSE(p.dm->qdccj.active());
}

TEST_F(EntryTabTest, EnterWalksTheBoxesOfEachTab)
{
    show(sales);
    // Each pair is the focused box and the box Enter moves the focus to. Boxes whose Enter runs a
    // lookup (Edit3, Edit6, Edit32) are not starting points here.
    const std::vector<std::pair<const char *, const char *>> salesSteps = {
        {"Edit1", "Edit3"},      {"Edit4", "Edit5"},         {"Edit5", "Edit51"},
        {"Edit51", "ComboBox2"}, {"ComboBox2", "ComboBox4"}, {"ComboBox4", "ComboBox5"},
        {"ComboBox5", "Edit6"},  {"Edit7", "ComboBox1"},     {"ComboBox1", "Edit8"},
        {"Edit8", "Edit9"},      {"Edit9", "Edit10"},        {"Edit10", "Edit32"},
        {"Edit36", "Edit37"},    {"Edit73", "Edit37"},       {"Edit37", "Edit33"},
        {"Edit33", "ComboBox6"}, {"ComboBox6", "BitBtn5"}};
    for (const auto &[from, to] : salesSteps) {
        // child finds the widget by object name inside the tab, so the table can name boxes as
        // text.
        auto *box = child<QWidget>(sales, from);
        box->setFocus();
        enter(box);
        EXPECT_EQ(focused()->objectName(), to) << from;
    }
    // The price box lets only the characters of a number in; Enter is not typed either.
    s.Edit8->setText("1");
    // Typing "a2.-" after "1" keeps the 2, the dot and the minus and drops the letter, giving
    // "12.-". Only characters are filtered; the box does not check that the text is a valid
    // number.
    QTest::keyClicks(s.Edit8, "a2.-");
    EXPECT_EQ(s.Edit8->text(), "12.-");
    s.Edit74->setFocus();
    // Enter in Edit74 leaves the focus where it is.
    enter(s.Edit74); // the manual number has no step
    EXPECT_EQ(focused(), s.Edit74);

    show(purchase);
    // The purchase tab starts from a new document, so the steps run on cleared boxes.
    purchase.onNewDocument();
    const std::vector<std::pair<const char *, const char *>> purchaseSteps = {
        {"Edit81", "Edit83"},      {"Edit84", "Edit85"},         {"Edit85", "Edit86"},
        {"Edit86", "ComboBox10"},  {"ComboBox10", "ComboBox11"}, {"ComboBox11", "ComboBox12"},
        {"ComboBox12", "Edit88"},  {"Edit88", "Edit87"},         {"Edit89", "ComboBox13"},
        {"ComboBox13", "Edit90"},  {"Edit90", "Edit91"},         {"Edit91", "Edit92"},
        {"Edit92", "Edit93"},      {"Edit93", "Edit95"},         {"Edit95", "Edit97"},
        {"Edit97", "Edit96"},      {"Edit96", "Edit94"},         {"Edit94", "ComboBox14"},
        {"ComboBox14", "BitBtn81"}};
    for (const auto &[from, to] : purchaseSteps) {
        auto *box = child<QWidget>(purchase, from);
        box->setFocus();
        enter(box);
        EXPECT_EQ(focused()->objectName(), to) << from;
    }
    // Enter on the focused confirm button confirms the line.
    enter(r.BitBtn81);
    EXPECT_EQ(p.prompter.messages(), QStringList{"供应商名称不能为空！"});
    // The purchase price box takes any key.
    r.Edit90->clear();
    // Unlike the sales price box Edit8, Edit90 keeps letters.
    QTest::keyClicks(r.Edit90, "a1");
    EXPECT_EQ(r.Edit90->text(), "a1");
}

// Pick and date buttons appear only while their own box, or the button itself, has the focus.
TEST_F(EntryTabTest, PickButtonsShowWhileTheirBoxHasTheFocus)
{
    show(sales);
    s.Edit74->setFocus();
    for (QAbstractButton *b : {s.BitBtn6, s.BitBtn7, s.BitBtn8, s.BitBtn36, s.BitBtn37, s.BitBtn71})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    s.Edit3->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(s.BitBtn7->isVisible());
    // Moving the focus onto the button keeps it visible, so a mouse click can still land on it.
    s.BitBtn7->setFocus(Qt::MouseFocusReason); // on its way to a click
    EXPECT_TRUE(s.BitBtn7->isVisible());
    s.Edit4->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(s.BitBtn7->isVisible());

    s.Edit6->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(s.BitBtn8->isVisible());
    s.Edit32->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(s.BitBtn8->isVisible());
    EXPECT_TRUE(s.BitBtn36->isVisible());
    s.Edit1->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(s.BitBtn36->isVisible());
    EXPECT_TRUE(s.BitBtn6->isVisible());

    // The date buttons pick into their box and pass the focus on, per tab.
    s.Edit73->setFocus(Qt::MouseFocusReason);
    // The queued answer accepts the calendar dialog, which then writes today's date.
    p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    QTest::mouseClick(s.BitBtn71, Qt::LeftButton);
    EXPECT_EQ(s.Edit73->text(), "2025-01-05");
    // After the pick, the focus moves to the next box in the sales Enter order and the button
    // hides.
    EXPECT_EQ(focused(), s.ComboBox6);
    EXPECT_FALSE(s.BitBtn71->isVisible());

    show(purchase);
    r.Edit97->setFocus(Qt::MouseFocusReason);
    p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    purchase.onPickProductionDate();
    EXPECT_EQ(r.Edit97->text(), "2025-01-05");
    // On the purchase tab the production date passes the focus to Edit96, following the purchase
    // Enter order.
    EXPECT_EQ(focused(), r.Edit96);
}

TEST_F(EntryTabTest, AmountIsPriceTimesQuantityToTwoDecimals)
{
    // The amount is rounded to two decimals (0.125 → 0.12, 0.135 → 0.14) and written without
    // trailing zeros (2.5 × 4 → 10). An empty, lone "-" or malformed input leaves "old". A price
    // or quantity typed as a plain 0 also leaves "old", while "0.0" gives 0. A leading space is
    // accepted.
    struct Case {
        const char *price, *quantity, *amount; // the amount box held "old" before
    } cases[] = {{"2.5", "4", "10"}, {"0.125", "1", "0.12"}, {"0.135", "1", "0.14"},
                 {"3", "-2", "-6"},  {"0", "5", "old"},      {"5", "0", "old"},
                 {"0.0", "5", "0"},  {"", "5", "old"},       {"5", "", "old"},
                 {"-", "5", "old"},  {"1.2.3", "2", "old"},  {" 2", "3", "6"}};
    // Every case runs on the sales boxes and then on the purchase boxes.
    for (const Case &c : cases) {
        for (auto [price, quantity, amount] :
             {std::tuple{s.Edit8, s.Edit9, s.Edit10}, std::tuple{r.Edit90, r.Edit91, r.Edit92}}) {
            // Clearing both inputs and then seeding "old" shows whether setting the texts
            // recomputed the amount.
            price->clear();
            quantity->clear();
            amount->setText("old");
            price->setText(QString::fromUtf8(c.price));
            quantity->setText(QString::fromUtf8(c.quantity));
            EXPECT_EQ(amount->text(), QString::fromUtf8(c.amount))
                << c.price << " x " << c.quantity << " on " << price->objectName().toStdString();
        }
    }
    // Invalid inputs raise no message.
    EXPECT_TRUE(p.prompter.records.empty()); // errors are swallowed
}

// Reset (BitBtn1) empties the line boxes and the licence box, keeps the header and moves the
// working dataset and grid to the last line, XS3 at row 2.
TEST_F(EntryTabTest, ResetClearsTheLineEditorsAndShowsTheLastLine)
{
    for (const char *djh : {"XS1", "XS2", "XS3"}) {
        DocLine l;
        l.djh = djh;
        addLine(p, l);
    }
    s.Edit3->setText("华东医院");
    s.Edit33->setText("许1");
    r.Edit94->setText("许2");
    r.Edit83->setText("供货商");
    for (QLineEdit *box : {s.Edit6, s.Edit7, s.Edit8, r.Edit87, r.Edit89, r.Edit90})
        box->setText("x");

    QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(s.Edit33->text(), "");
    EXPECT_EQ(s.Edit3->text(), "华东医院"); // the header stays
    EXPECT_EQ(s.Edit6->text() + s.Edit7->text() + s.Edit8->text(), "");
    EXPECT_EQ(p.dm->qsplsb.field("djh").asString(), "XS3");
    EXPECT_EQ(s.DBGrid1->currentIndex().row(), 2);

    // The purchase reset (BitBtn80) keeps Edit94 and the supplier header and clears the line
    // boxes.
    QTest::mouseClick(r.BitBtn80, Qt::LeftButton);
    EXPECT_EQ(r.Edit94->text(), "许2"); // the purchase tab keeps the licence number
    EXPECT_EQ(r.Edit83->text(), "供货商");
    EXPECT_EQ(r.Edit87->text() + r.Edit89->text() + r.Edit90->text(), "");
}

// A click on a grid cell stores the line's iid in the tab and in session.CurrentRowIid, and moves
// qsplsb onto that line.
TEST_F(EntryTabTest, ClickOnAGridLineRemembersItsIid)
{
    QList<qint64> iids;
    for (const char *model : {"1g", "2g", "3g"}) {
        DocLine l;
        l.xhgg = model;
        iids << addLine(p, l);
    }
    sales.reloadWorkingLines();
    show(sales);
    // Row 1, column 3 is a visible cell of the second line, whose iid is iids[1].
    const QRect cell = s.DBGrid1->visualRect(s.DBGrid1->model()->index(1, 3));
    QTest::mouseClick(s.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(sales.clickedLine(), iids[1]);
    EXPECT_EQ(p.session.CurrentRowIid, iids[1]);
    EXPECT_EQ(p.dm->qsplsb.field("xhgg").asString(), "2g");

    // The grid's columns, in order.
    QStringList titles;
    // Hidden model columns are skipped, so the titles come in visible order.
    for (int c : s.DBGrid1->visibleModelColumns())
        titles << s.DBGrid1->titleOf(c);
    EXPECT_EQ(titles, (QStringList{"单据号", "生产厂家", "商品名称", "商品规格", "单位", "数量",
                                   "单价", "销售金额", "批号", "生产日期", "有效日期", "注册证号",
                                   "生产许可证号", "单据类型"}));
    // The purchase grid gives its amount column a different title.
    EXPECT_EQ(r.DBGrid21->titleOf(7), "入库金额");

    // An empty list remembers nothing.
    p.session.CurrentRowIid = 7;
    // After a new document the list is empty. Selecting an invalid index then leaves both the
    // clicked iid and CurrentRowIid unchanged.
    sales.onNewDocument();
    sales.onSelectLine({});
    EXPECT_EQ(sales.clickedLine(), iids[1]);
    EXPECT_EQ(p.session.CurrentRowIid, 7);
}
