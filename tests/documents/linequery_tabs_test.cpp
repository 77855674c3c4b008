#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "documents/purchaselinequerytab.h"
#include "documents/saleslinequerytab.h"
#include "linequery_rows.h"
#include "platform/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

using namespace linequerytest;

// The controls of the sales line-query tab the tests press and read, found by name.
struct SalesControls {
    explicit SalesControls(const QWidget *tab)
        : Edit11(named<QLineEdit>(tab, "Edit11")), Edit12(named<QLineEdit>(tab, "Edit12")),
          Edit13(named<QLineEdit>(tab, "Edit13")), Edit14(named<QLineEdit>(tab, "Edit14")),
          Edit15(named<QLineEdit>(tab, "Edit15")), ComboBox8(named<QComboBox>(tab, "ComboBox8")),
          px1(named<QRadioButton>(tab, "px1")), px2(named<QRadioButton>(tab, "px2")),
          px3(named<QRadioButton>(tab, "px3")), px4(named<QRadioButton>(tab, "px4")),
          BitBtn14(named<QPushButton>(tab, "BitBtn14")),
          BitBtn16(named<QPushButton>(tab, "BitBtn16")),
          BitBtn17(named<QPushButton>(tab, "BitBtn17")),
          BitBtn127(named<QPushButton>(tab, "BitBtn127")),
          btnfh2(named<QPushButton>(tab, "btnfh2")), DBGrid2(named<DataGrid>(tab, "DBGrid2")),
          sb2_0(named<QLabel>(tab, "sb2_0")), sb2_1(named<QLabel>(tab, "sb2_1")),
          sb2_2(named<QLabel>(tab, "sb2_2")), sb2_3(named<QLabel>(tab, "sb2_3"))
    {
    }
    QLineEdit *Edit11, *Edit12, *Edit13, *Edit14, *Edit15;
    QComboBox *ComboBox8;
    QRadioButton *px1, *px2, *px3, *px4;
    QPushButton *BitBtn14, *BitBtn16, *BitBtn17, *BitBtn127, *btnfh2;
    DataGrid *DBGrid2;
    QLabel *sb2_0, *sb2_1, *sb2_2, *sb2_3;
};

// The same of the purchase line-query tab.
struct PurchaseControls {
    explicit PurchaseControls(const QWidget *tab)
        : Edit98(named<QLineEdit>(tab, "Edit98")), Edit99(named<QLineEdit>(tab, "Edit99")),
          Edit101(named<QLineEdit>(tab, "Edit101")), Edit102(named<QLineEdit>(tab, "Edit102")),
          rbpx3(named<QRadioButton>(tab, "rbpx3")), BitBtn116(named<QPushButton>(tab, "BitBtn116")),
          BitBtn118(named<QPushButton>(tab, "BitBtn118")),
          BitBtn119(named<QPushButton>(tab, "BitBtn119")),
          BitBtn128(named<QPushButton>(tab, "BitBtn128")),
          btnfh2r(named<QPushButton>(tab, "btnfh2r")), DBGridEh1(named<DataGrid>(tab, "DBGridEh1")),
          sb2r_1(named<QLabel>(tab, "sb2r_1")), sb2r_2(named<QLabel>(tab, "sb2r_2")),
          sb2r_3(named<QLabel>(tab, "sb2r_3"))
    {
    }
    QLineEdit *Edit98, *Edit99, *Edit101, *Edit102;
    QRadioButton *rbpx3;
    QPushButton *BitBtn116, *BitBtn118, *BitBtn119, *BitBtn128, *btnfh2r;
    DataGrid *DBGridEh1;
    QLabel *sb2r_1, *sb2r_2, *sb2r_3;
};

// Both line-query tabs in one window, over saved lines of both kinds. The dates are preset as
// start-up does: 2024-12-06 to 2025-01-05.
class LineQueryTest : public ProgramTest
{
protected:
    LineQueryTest()
    {
        insertLines(p,
                    {
                        // iid 1, 2: one document at the first day of the range
                        {"XS250101000001", "华东医药", "hdyy", "阿莫西林胶囊", "amxljn",
                         "2024-12-06 00:00:00", "出库单", 2, 20, "张三", "B2", "2026-05", "0.25g"},
                        {"XS250101000001", "华东医药", "hdyy", "布洛芬片", "blfp",
                         "2024-12-06 00:00:00", "出库单", 3, 15, "张三", "A1", "2025-12", "0.1g"},
                        // iid 3: the last day of the range, with a time of day
                        {"XS250105000001", "北京同仁堂", "bjtrt", "阿莫西林胶囊", "amxljn",
                         "2025-01-05 15:20:00", "出库单", 1.5, 7.25, "李四", "C3", "2027-01"},
                        // iid 4: before the range
                        {"XS241201000001", "华东医药", "hdyy", "维生素C", "wssc",
                         "2024-12-01 00:00:00", "出库单", 10, 100, "", "D4", "2025-3"},
                        // iid 5: inbound
                        {"RK250103000001", "国药供应", "gygy", "阿莫西林胶囊", "amxljn",
                         "2025-01-03 00:00:00", "入库单", 100, 500, "", "E5"},
                        // iid 6: after the range
                        {"XS250106000001", "北京同仁堂", "bjtrt", "布洛芬片", "blfp",
                         "2025-01-06 00:00:00", "出库单", 4, 20, "李四", "a0", "2024-11"},
                    });
        s.Edit14->setText("2024-12-06");
        s.Edit15->setText("2025-01-05");
        r.Edit101->setText("2024-12-06");
        r.Edit102->setText("2025-01-05");
    }

    QStringList listed(const char *field = "iid") { return column(p.dm->qdjcx, field); }
    // The totals follow the list's first screen: the panel fills once events have run.
    void query()
    {
        QTest::mouseClick(s.BitBtn14, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !s.sb2_1->text().isEmpty(); }));
    }
    void queryPurchases()
    {
        QTest::mouseClick(r.BitBtn116, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !r.sb2r_1->text().isEmpty(); }));
    }
    void clearDates()
    {
        s.Edit14->clear();
        s.Edit15->clear();
    }

    QWidget window;
    SalesLineQueryTab *sales = new SalesLineQueryTab(p.session, &window);
    PurchaseLineQueryTab *purchase = new PurchaseLineQueryTab(p.session, &window);
    SalesControls s{sales};
    PurchaseControls r{purchase};
};

} // namespace

TEST_F(LineQueryTest, EachTabListsItsKindInTheDateRangeWithTotals)
{
    query();
    EXPECT_EQ(listed(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(s.sb2_0->text(), "总数量");
    EXPECT_EQ(s.sb2_1->text(), "6.5");
    EXPECT_EQ(s.sb2_2->text(), "总销售金额");
    EXPECT_EQ(s.sb2_3->text(), "42.25");
    EXPECT_EQ(s.DBGrid2->titleOf(0), "序号");
    EXPECT_EQ(s.DBGrid2->titleOf(2), "购买单位");
    EXPECT_EQ(s.DBGrid2->titleOf(10), "销售金额");

    // The shared list now shows the inbound lines in the purchase tab's grid.
    queryPurchases();
    EXPECT_EQ(listed(), QStringList{"5"});
    EXPECT_EQ(r.DBGridEh1->dataset(), &p.dm->qdjcx);
    EXPECT_EQ(r.DBGridEh1->titleOf(1), "入库单号");
    EXPECT_EQ(r.DBGridEh1->titleOf(2), "供应商单位");
    EXPECT_EQ(r.DBGridEh1->titleOf(10), "入库金额");
    EXPECT_EQ(r.sb2r_1->text(), "100");
    EXPECT_EQ(r.sb2r_2->text(), "总入库金额");
    EXPECT_EQ(r.sb2r_3->text(), "500");

    // Every box empty: every line of the kind.
    clearDates();
    query();
    EXPECT_EQ(listed(), (QStringList{"4", "1", "2", "3", "6"}));
    EXPECT_EQ(s.sb2_1->text(), "20.5");
    EXPECT_TRUE(p.prompter.records.empty());
}

// The list shows before its totals; the panel never shows the totals of an earlier query beside
// a newer list, even when the newer query comes before the earlier totals were read.
TEST_F(LineQueryTest, TheTotalsFollowTheListAndBelongToTheLatestQuery)
{
    query();
    EXPECT_EQ(s.sb2_1->text(), "6.5");
    s.Edit14->setText("2025-01-05");
    QTest::mouseClick(s.BitBtn14, Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList{"3"});
    EXPECT_EQ(s.sb2_1->text(), "");
    EXPECT_EQ(s.sb2_3->text(), "");
    clearDates();
    QTest::mouseClick(s.BitBtn14, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !s.sb2_1->text().isEmpty(); }));
    EXPECT_EQ(s.sb2_1->text(), "20.5");
    EXPECT_EQ(s.sb2_3->text(), "162.25");
}

namespace
{
// What a shown tab has painted by the time its quantity panel first paints a sum: whether the
// list's grid painted first, and how many of the list's rows were read then.
struct TotalsPaintOrder : QObject {
    TotalsPaintOrder(QWidget *grid, QLabel *total, const Dataset &list)
        : grid(grid), total(total), list(list)
    {
        grid->installEventFilter(this);
        total->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || rowsAtTotals >= 0)
            return false;
        if (o == grid)
            gridPainted = true;
        else if (!total->text().isEmpty())
            rowsAtTotals = list.loadedCount();
        return false;
    }
    QWidget *grid;
    QLabel *total;
    const Dataset &list;
    bool gridPainted = false;
    int rowsAtTotals = -1;
};
} // namespace

// On screen the totals come after the list's first screen and before the rest of the list is
// read in the background: the operator waits for the sum, not for the rows below the screen.
TEST_F(LineQueryTest, TheTotalsPaintAfterTheFirstScreenAndBeforeTheListReadsOn)
{
    p.sql("with recursive n(i) as (select 1 union all select i+1 from n where i<300) "
          "insert into x_djmxb(djh,khmc,khzjh,spmc,spzjh,drq,djlx,sl,je) select "
          "printf('XS250102%06d',i),'华东医药','hdyy','布洛芬片','blfp','2025-01-02 00:00:00',"
          "'出库单',1,2 from n");
    purchase->hide();
    window.resize(1000, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TotalsPaintOrder order(s.DBGrid2->viewport(), s.sb2_1, p.dm->qdjcx);
    QTest::mouseClick(s.BitBtn14, Qt::LeftButton);
    const int firstScreen = p.dm->qdjcx.loadedCount();
    ASSERT_LT(firstScreen, 303);
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.rowsAtTotals >= 0; }));
    EXPECT_TRUE(order.gridPainted);
    EXPECT_EQ(order.rowsAtTotals, firstScreen);
    EXPECT_EQ(s.sb2_1->text(), "306.5");
    EXPECT_EQ(s.sb2_3->text(), "642.25");
    EXPECT_EQ(p.dm->qdjcx.recordCount(), 303);
}

TEST_F(LineQueryTest, FiltersMatchFromTheStartAndDatesIncludeTheWholeLastDay)
{
    insertLines(p, {{"XS25_1", "A_B公司", "a_bgs", "x", "x", "2025-01-01 00:00:00"},   // iid 7
                    {"XS2591", "AxB公司", "axbgs", "x", "x", "2025-01-01 00:00:00"}}); // iid 8
    struct Case {
        const char *party, *number, *goods, *from, *to, *salesman;
        QStringList iids;
    };
    const Case cases[] = {
        {"华东", "", "", "", "", "", {"4", "1", "2"}},
        {"HD", "", "", "", "", "", {"4", "1", "2"}}, // search code, any case
        {"东医", "", "", "", "", "", {}},            // inside the name only
        {"", "XS2501", "", "", "", "", {"1", "2", "3", "6"}},
        {"", "xs250105", "", "", "", "", {"3"}},
        {"", "", "阿莫", "", "", "", {"1", "3"}},
        {"", "", "blf", "", "", "", {"2", "6"}},
        {"", "", "", "", "", "张三", {"1", "2"}},
        {"", "", "", "", "", "张", {}}, // the salesperson is compared whole
        {"", "", "", "2025-01-05", "2025-01-05", "", {"3"}},
        {"", "", "", "2025-01-06", "", "", {"6"}},
        {"", "", "", "", "2024-12-06", "", {"4", "1", "2"}},
        {"", "", "", "2025-01-06", "2025-01-05", "", {}},
        // Wildcards typed by the operator match themselves.
        {"", "XS25_", "", "", "", "", {"7"}},
        {"", "XS250_", "", "", "", "", {}},
        {"A_B", "", "", "", "", "", {"7"}},
        {"%东", "", "", "", "", "", {}},
    };
    for (const Case &c : cases) {
        s.Edit12->setText(QString::fromUtf8(c.party));
        s.Edit11->setText(QString::fromUtf8(c.number));
        s.Edit13->setText(QString::fromUtf8(c.goods));
        s.Edit14->setText(QString::fromUtf8(c.from));
        s.Edit15->setText(QString::fromUtf8(c.to));
        s.ComboBox8->setEditText(QString::fromUtf8(c.salesman));
        query();
        const QString what =
            QStringList{c.party, c.number, c.goods, c.from, c.to, c.salesman}.join("|");
        EXPECT_EQ(listed(), c.iids) << what.toStdString();
        if (c.iids.isEmpty()) {
            EXPECT_EQ(s.sb2_1->text(), "0") << what.toStdString();
            EXPECT_EQ(s.sb2_3->text(), "0") << what.toStdString();
        }
    }
    EXPECT_TRUE(p.prompter.records.empty());

    // Enter in the salesperson box runs the query as well.
    s.ComboBox8->setEditText("李四");
    s.Edit14->clear();
    s.Edit15->clear();
    s.Edit12->clear();
    s.Edit11->clear();
    s.Edit13->clear();
    QTest::keyClick(s.ComboBox8, Qt::Key_Return);
    EXPECT_EQ(listed(), (QStringList{"3", "6"}));
    EXPECT_EQ(s.ComboBox8->count(), 0); // nothing added to the staff list
}

TEST_F(LineQueryTest, SortRadiosOrderTheList)
{
    clearDates();
    const QList<QPair<QRadioButton *, QStringList>> cases{
        {s.px1, {"3", "1", "6", "2", "4"}}, // pinyin order of the name, then the model
        {s.px2, {"6", "2", "4", "1", "3"}}, // expiry dates as text: "2025-3" after "2025-12"
        {s.px3, {"6", "2", "1", "3", "4"}}, // batch numbers, case ignored
        {s.px4, {"4", "1", "2", "3", "6"}},
    };
    for (const auto &[radio, iids] : cases) {
        radio->setChecked(true);
        query();
        EXPECT_EQ(listed(), iids) << radio->objectName().toStdString();
    }
    r.rbpx3->setChecked(true);
    r.Edit101->clear();
    r.Edit102->clear();
    insertLines(p, {{"RK250104000001", "国药供应", "gygy", "x", "x", "2025-01-04 00:00:00",
                     "入库单", 1, 1, "", "A0"}});
    purchase->onSearch();
    EXPECT_EQ(listed(), (QStringList{"7", "5"}));
}

TEST_F(LineQueryTest, ABadDateShowsTheErrorAndKeepsTheOldTotals)
{
    query();
    s.Edit15->setText("2025-02-30");
    query();
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_TRUE(p.prompter.errors().value(0).contains("2025-02-30"));
    EXPECT_FALSE(p.dm->qdjcx.active());
    EXPECT_EQ(s.sb2_1->text(), "6.5");
    EXPECT_EQ(s.sb2_3->text(), "42.25");

    r.Edit101->setText("yesterday");
    QTest::mouseClick(r.BitBtn116, Qt::LeftButton);
    EXPECT_EQ(p.prompter.errors().size(), 2);
    EXPECT_TRUE(r.sb2r_1->text().isEmpty());
}

TEST_F(LineQueryTest, AClickOnTheSalesListRemembersTheLine)
{
    window.resize(1000, 600);
    window.show();
    DataGrid *g = s.DBGrid2;
    auto clickRow = [g](int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, 2)).center());
    };
    clickRow(0); // no list yet: nothing
    EXPECT_EQ(p.session.CurrentRowIid, 0);
    query();
    clickRow(2);
    EXPECT_EQ(p.session.CurrentRowIid, 3);
    EXPECT_EQ(p.dm->qdjcx.field("iid").asInt(), 3);

    // The list sorted by a title click: the row under the mouse counts.
    g->horizontalHeader()->sectionClicked(g->columnOfField("je"));
    clickRow(0);
    EXPECT_EQ(p.session.CurrentRowIid, 3); // 7.25 is the smallest amount
    clickRow(1);
    EXPECT_EQ(p.session.CurrentRowIid, 2);
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(LineQueryTest, PartyPickFindsTheNameAnywhereAndTakesASingleMatch)
{
    p.sql("insert into x_khmcb(khmc,pyzjh,bz) values('华东医药','hdyy','客户'),"
          "('华东制药','hdzy','客户'),('国药供应','gygy','供应商'),('北京同仁堂','bjtrt','客户')");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // One match, found inside the name: taken at once, the focus goes on to the number box.
    s.Edit12->setText("同仁");
    QTest::mouseClick(s.BitBtn127, Qt::LeftButton);
    EXPECT_EQ(s.Edit12->text(), "北京同仁堂");
    EXPECT_EQ(QApplication::focusWidget(), s.Edit11);
    EXPECT_FALSE(p.session.PickSuppliers);
    EXPECT_FALSE(p.dm->qdckh.active());

    // Several: the pick list, and the chosen row.
    s.Edit12->setText("hd");
    p.prompter.dialogs.push_back([&](QDialog &) {
        EXPECT_EQ(column(p.dm->qdckh, "khmc"), (QStringList{"华东医药", "华东制药"}));
        p.dm->qdckh.setRecNo(1);
        return 6;
    });
    sales->onPickCustomer();
    EXPECT_EQ(s.Edit12->text(), "华东制药");

    // None: the notice on the sales tab, the text stays; a supplier is no customer.
    s.Edit12->setText("国药");
    sales->onPickCustomer();
    EXPECT_EQ(p.prompter.messages(), QStringList{"没有查询到您需要的数据！"});
    EXPECT_EQ(s.Edit12->text(), "国药");
    EXPECT_EQ(QApplication::focusWidget(), s.Edit12);

    // The purchase tab picks suppliers and stays silent when none matches.
    r.Edit99->setText("药供");
    purchase->onPickSupplier();
    EXPECT_EQ(r.Edit99->text(), "国药供应");
    EXPECT_TRUE(p.session.PickSuppliers);
    EXPECT_EQ(QApplication::focusWidget(), r.Edit98);
    r.Edit99->setText("华东");
    purchase->onPickSupplier();
    EXPECT_EQ(r.Edit99->text(), "华东");
    EXPECT_EQ(QApplication::focusWidget(), r.Edit99);
    EXPECT_EQ(p.prompter.messages().size(), 1);

    // The picked name then filters by the start of the name.
    s.Edit12->setText("华东制药");
    query();
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(LineQueryTest, PartyButtonShowsWhileItsBoxHasTheFocus)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    s.Edit11->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(s.BitBtn127->isVisible());
    EXPECT_FALSE(r.BitBtn128->isVisible());
    EXPECT_FALSE(s.btnfh2->isVisible());
    EXPECT_FALSE(r.btnfh2r->isVisible());
    s.Edit12->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(s.BitBtn127->isVisible());
    s.BitBtn127->setFocus(Qt::MouseFocusReason); // on its way to a click
    EXPECT_TRUE(s.BitBtn127->isVisible());
    s.Edit11->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(s.BitBtn127->isVisible());
    s.Edit12->setFocus(Qt::TabFocusReason);
    s.Edit13->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(s.BitBtn127->isVisible());
    r.Edit99->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(r.BitBtn128->isVisible());
}

TEST_F(LineQueryTest, ExportWritesTheListedLinesOnly)
{
    QTest::mouseClick(s.BitBtn17, Qt::LeftButton); // no list: nothing asked
    EXPECT_TRUE(p.prompter.records.empty());
    query();
    const QString file = p.dir() + "lines.xls";
    p.prompter.paths.push_back(file);
    QTest::mouseClick(s.BitBtn17, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});

    clearDates();
    s.Edit11->setText("none");
    query();
    p.prompter.clear();
    QTest::mouseClick(s.BitBtn17, Qt::LeftButton);
    QTest::mouseClick(r.BitBtn119, Qt::LeftButton);
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(LineQueryTest, ReprintPreviewsTheDocumentOfTheSelectedLine)
{
    QTest::mouseClick(s.BitBtn16, Qt::LeftButton); // no list: nothing
    EXPECT_TRUE(p.prompter.records.empty());

    query();
    p.dm->qdjcx.setRecNo(1);
    QTest::mouseClick(s.BitBtn16, Qt::LeftButton);
    ASSERT_EQ(p.prompter.records.size(), 1u);
    EXPECT_EQ(p.prompter.records[0].kind, "dialog");
    EXPECT_TRUE(p.prompter.records[0].caption.startsWith("打印预览"))
        << p.prompter.records[0].caption.toStdString();
    EXPECT_EQ(p.scalar("select group_concat(zdjh,' ') from x_djmxb where djh='XS250101000001'"),
              "XS250101000001_1 XS250101000001_1");
    EXPECT_EQ(p.scalar("select zdjh from x_djmxb where iid=3"), "");
    EXPECT_EQ(p.scalar("select distinct khmc from tb_mxb"), "华东医药");

    QTest::mouseClick(r.BitBtn116, Qt::LeftButton);
    QTest::mouseClick(r.BitBtn118, Qt::LeftButton);
    EXPECT_EQ(p.scalar("select zdjh from x_djmxb where iid=5"), "RK250103000001_1");
    EXPECT_EQ(p.scalar("select distinct khmc from tb_mxb"), "国药供应");
}

TEST_F(LineQueryTest, FindMovesToTheNextRowShowingTheText)
{
    clearDates();
    query(); // 4, 1, 2, 3, 6
    DataGrid *g = s.DBGrid2;
    p.prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QLineEdit *>("findText")->setText("同仁");
        return int(QDialog::Accepted);
    });
    QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(p.dm->qdjcx.field("iid").asInt(), 3);
    QTest::keyClick(g, Qt::Key_F3);
    EXPECT_EQ(p.dm->qdjcx.field("iid").asInt(), 6);
    QTest::keyClick(g, Qt::Key_F3); // round from the top
    EXPECT_EQ(p.dm->qdjcx.field("iid").asInt(), 3);

    p.prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QLineEdit *>("findText")->setText("nowhere");
        return int(QDialog::Accepted);
    });
    QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(p.prompter.messages(), QStringList{"没有找到“nowhere”"});
    EXPECT_EQ(p.dm->qdjcx.field("iid").asInt(), 3);
}

namespace
{

// The line-query tabs inside the main window, entered as the operator switches tabs.
class LineQueryFrameTest : public ProgramTest
{
protected:
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
};

} // namespace

TEST_F(LineQueryFrameTest, EnteringTheSalesTabQueriesAgainAndFindsTheRememberedLine)
{
    insertLines(p, {
                       {"XS250105000001", "甲", "j", "a", "a", "2025-01-05 00:00:00"},
                       {"XS250105000001", "甲", "j", "b", "b", "2025-01-05 00:00:00"},
                       {"RK250105000001", "乙", "y", "c", "c", "2025-01-05 00:00:00", "入库单"},
                   });
    QTabWidget *pg1 = named<QTabWidget>(&main, "pg1");
    pg1->setCurrentWidget(main.salesLineQueryTab);
    EXPECT_EQ(column(p.dm->qdjcx, "iid"), (QStringList{"1", "2"}));
    EXPECT_EQ(p.dm->qdjcx.recNo(), 0);
    p.session.CurrentRowIid = 2; // as a click on the second line leaves it

    pg1->setCurrentWidget(main.purchaseLineQueryTab);
    EXPECT_EQ(column(p.dm->qdjcx, "iid"), QStringList{"3"});
    pg1->setCurrentWidget(main.salesLineQueryTab);
    EXPECT_EQ(column(p.dm->qdjcx, "iid"), (QStringList{"1", "2"}));
    EXPECT_EQ(p.dm->qdjcx.field("iid").asInt(), 2);
    EXPECT_EQ(named<DataGrid>(main.salesLineQueryTab, "DBGrid2")->currentIndex().row(), 1);

    // A remembered line no longer listed: the first row stays current.
    p.session.CurrentRowIid = 3;
    pg1->setCurrentWidget(main.purchaseLineQueryTab);
    pg1->setCurrentWidget(main.salesLineQueryTab);
    EXPECT_EQ(p.dm->qdjcx.recNo(), 0);
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(LineQueryFrameTest, EnteringTheSalesTabReadsUpToTheRememberedLineAndNoFurther)
{
    // 700 sales lines of one day, more than the first screen, and a purchase line.
    p.sql("with recursive n(i) as (select 1 union all select i+1 from n where i<700) "
          "insert into x_djmxb(djh,khmc,drq,djlx) select printf('XS%04d',i),'甲',"
          "'2025-01-05 00:00:00','出库单' from n");
    p.sql("insert into x_djmxb(djh,drq,djlx) values('RK0001','2025-01-05 00:00:00','入库单')");
    QTabWidget *pg1 = named<QTabWidget>(&main, "pg1");
    main.salesLineQueryTab->presetQuery("2025-01-01", "2025-01-31");
    Dataset &q = p.dm->qdjcx;
    const auto enter = [&](qint64 remembered) {
        p.session.CurrentRowIid = remembered;
        pg1->setCurrentWidget(main.purchaseLineQueryTab);
        pg1->setCurrentWidget(main.salesLineQueryTab);
    };

    enter(650);
    EXPECT_EQ(q.recNo(), 649);
    EXPECT_EQ(q.field("djh").asString(), "XS0650");

    // Not listed: the first line stays current and the list is not read to its end for it.
    for (const qint64 remembered : {qint64(701), qint64(0)}) {
        enter(remembered);
        EXPECT_EQ(q.recNo(), 0);
        EXPECT_TRUE(q.loading());
    }
    EXPECT_EQ(q.recordCount(), 700);
    EXPECT_TRUE(p.prompter.records.empty());
}
