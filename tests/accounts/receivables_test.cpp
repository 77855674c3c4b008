/*
 * GUI tests for the receivables and payables tabs. These tabs total open amounts per party from
 * the x_djhzb headers and list money records from x_hkb. Each test seeds rows with the helpers of
 * incomeexpensedata.h, fills the search boxes, clicks a query or export button and reads the grid
 * cells and total labels. cu() and su() look the controls up by object name on every call. The
 * tabs stay children of a window that is never shown.
 */
#include "accounts/payablestab.h"
#include "accounts/receivablestab.h"
#include "incomeexpensedata.h"
#include "platform/datagrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// The controls of each tab the tests use, found by name as a user finds them.
struct CustomerControls {
    // Each control is looked up by its object name and type through named.
    explicit CustomerControls(const QObject *form)
        : DBGrid14(named<DataGrid>(form, "DBGrid14")), DBGrid15(named<DataGrid>(form, "DBGrid15")),
          sbb5_panel1(named<QLabel>(form, "sbb5_panel1")),
          sbb6_panel1(named<QLabel>(form, "sbb6_panel1")), Edit58(named<QLineEdit>(form, "Edit58")),
          Edit59(named<QLineEdit>(form, "Edit59")), Edit60(named<QLineEdit>(form, "Edit60")),
          Edit61(named<QLineEdit>(form, "Edit61")), BitBtn52(named<QPushButton>(form, "BitBtn52")),
          BitBtn53(named<QPushButton>(form, "BitBtn53")),
          BitBtn55(named<QPushButton>(form, "BitBtn55")),
          BitBtn56(named<QPushButton>(form, "BitBtn56")), rbkh(named<QRadioButton>(form, "rbkh")),
          rbrq(named<QRadioButton>(form, "rbrq"))
    {
    }
    DataGrid *DBGrid14, *DBGrid15;
    QLabel *sbb5_panel1, *sbb6_panel1;
    QLineEdit *Edit58, *Edit59, *Edit60, *Edit61;
    QPushButton *BitBtn52, *BitBtn53, *BitBtn55, *BitBtn56;
    QRadioButton *rbkh, *rbrq;
};
struct SupplierControls {
    explicit SupplierControls(const QObject *form)
        : DBGrid18(named<DataGrid>(form, "DBGrid18")), DBGrid19(named<DataGrid>(form, "DBGrid19")),
          sbb8_panel1(named<QLabel>(form, "sbb8_panel1")),
          sbb9_panel0(named<QLabel>(form, "sbb9_panel0")),
          sbb9_panel1(named<QLabel>(form, "sbb9_panel1")),
          BitBtn58(named<QPushButton>(form, "BitBtn58")),
          BitBtn59(named<QPushButton>(form, "BitBtn59")),
          BitBtn60(named<QPushButton>(form, "BitBtn60")),
          BitBtn61(named<QPushButton>(form, "BitBtn61"))
    {
    }
    DataGrid *DBGrid18, *DBGrid19;
    QLabel *sbb8_panel1, *sbb9_panel0, *sbb9_panel1;
    QPushButton *BitBtn58, *BitBtn59, *BitBtn60, *BitBtn61;
};

class ReceivablesTest : public ProgramTest
{
protected:
    // Both tabs get the same parent window, which owns them.
    ReceivablesTest()
    {
        customers = new ReceivablesTab(p.session, &window);
        suppliers = new PayablesTab(p.session, &window);
    }
    CustomerControls cu() { return CustomerControls(customers); }
    SupplierControls su() { return SupplierControls(suppliers); }
    // The rows a grid shows, one "a/b" text per row over the given columns.
    static QStringList shown(DataGrid *g, const QList<int> &columns)
    {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << g->cellText(r, c);
            out << cells.join("/");
        }
        return out;
    }

    QWidget window;
    ReceivablesTab *customers;
    PayablesTab *suppliers;
};

} // namespace

TEST_F(ReceivablesTest, OpenAmountsPerPartyByNameOrSearchCodePrefix)
{
    // Fields in order: djh, khmc, khzjh, djlx, yfkje and wfkje. The two 1.004 sales headers sum to
    // 2.008, which the grid shows as 2.01. RK1 has the same party, but as a purchase it counts
    // only on the payables tab.
    addHeader(p, {"XS1", "甲医院", "jyy", "出库单", 0, 1.004});
    addHeader(p, {"XS2", "甲医院", "jyy", "出库单", 0, 1.004});
    addHeader(p, {"XS3", "乙药店", "yyd", "出库单", 0, 50});
    addHeader(p, {"RK1", "甲医院", "jyy", "入库单", 0, 7});
    addHeader(p, {"RK2", "华北制药", "hbzy", "入库单", 0, 3});
    EXPECT_EQ(cu().DBGrid14->titleOf(1), "总应收款(欠款)金额");
    EXPECT_EQ(su().DBGrid18->titleOf(0), "供应商名称");

    const struct {
        const char *typed;
        QStringList rows;
        const char *total;
    } cases[] = {
        // Each party rounded to cents; the total sums the unrounded amounts.
        {"", {"甲医院/2.01", "乙药店/50"}, "52.008"},
        {"jy", {"甲医院/2.01"}, "2.008"},
        {"甲", {"甲医院/2.01"}, "2.008"},
        {"医", {}, "0"}, // a prefix, not a contains match
    };
    for (const auto &c : cases) {
        cu().Edit58->setText(c.typed);
        click(cu().BitBtn55);
        EXPECT_EQ(shown(cu().DBGrid14, {0, 1}), c.rows) << c.typed;
        EXPECT_EQ(cu().sbb5_panel1->text(), c.total) << c.typed;
    }
    // Payables take only purchase headers: 3 + 7 = 10, listed by name.
    click(su().BitBtn58);
    EXPECT_EQ(shown(su().DBGrid18, {0, 1}), (QStringList{"华北制药/3", "甲医院/7"}));
    EXPECT_EQ(su().sbb9_panel1->text(), "10");
    EXPECT_EQ(su().sbb9_panel0->text(), "总应付款金额");
}

TEST_F(ReceivablesTest, RecordsOfAKindByNamePrefixPeriodAndOrder)
{
    // Fields in order: zddh, khmc, djrq, hkje and, where given, bz.
    addRecord(p, {"HK03", "乙医院", "2025-01-01", 20});
    addRecord(p, {"HK01", "甲医院", "2025-01-03", 10});
    addRecord(p, {"HK02", "甲医院", "2025-01-02", 5});
    addRecord(p, {"HK04", "甲医院", "2025-02-01", 1});
    // A payable record, listed only on the supplier tab.
    addRecord(p, {"HK05", "甲供应", "2025-01-02", 8, "应付款"});
    const struct {
        const char *typed, *from, *to;
        bool byDate;
        QStringList rows; // by date: the numbers; by party: the names
        const char *total;
    } cases[] = {
        {"", "", "", true, {"HK03", "HK02", "HK01", "HK04"}, "36"},
        {"", "", "", false, {"甲医院", "甲医院", "甲医院", "乙医院"}, "36"}, // jia before yi
        {"甲", "2025-01-02", "", true, {"HK02", "HK01", "HK04"}, "16"},
        {"甲", "", "2025-01-02", true, {"HK02"}, "5"},
        {"jyy", "", "", true, {}, "0"}, // records are found by name only
    };
    for (const auto &c : cases) {
        cu().Edit59->setText(c.typed);
        cu().Edit60->setText(c.from);
        cu().Edit61->setText(c.to);
        (c.byDate ? cu().rbrq : cu().rbkh)->setChecked(true);
        click(cu().BitBtn52);
        // Column 0 holds the entry number and column 3 the party.
        EXPECT_EQ(shown(cu().DBGrid15, {c.byDate ? 0 : 3}), c.rows) << c.typed << c.from << c.to;
        EXPECT_EQ(cu().sbb6_panel1->text(), c.total) << c.typed << c.from << c.to;
    }
    EXPECT_EQ(cu().DBGrid15->titleOf(2), "销售单号");

    click(su().BitBtn60);
    EXPECT_EQ(shown(su().DBGrid19, {0, 3, 6, 7}), QStringList{"HK05/甲供应/8/2025-01-02"});
    EXPECT_EQ(su().sbb8_panel1->text(), "8");
    EXPECT_EQ(su().DBGrid19->titleOf(6), "付款金额");
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(ReceivablesTest, ADateThatIsNoDateEmptiesTheGridAndKeepsTheTotal)
{
    addRecord(p, {"HK01", "甲医院", "2025-01-03", 10});
    click(cu().BitBtn52);
    ASSERT_EQ(cu().sbb6_panel1->text(), "10");
    // An unreadable start date makes the query fail with one error box.
    cu().Edit60->setText("yesterday");
    click(cu().BitBtn52);
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(cu().DBGrid15->model()->rowCount(), 0);
    // The total label keeps the 10 of the last good query.
    EXPECT_EQ(cu().sbb6_panel1->text(), "10");
}

TEST_F(ReceivablesTest, ExportWithNothingShownDoesNothing)
{
    // All four export buttons with empty grids prompt nothing.
    for (QPushButton *b : {cu().BitBtn56, cu().BitBtn53, su().BitBtn59, su().BitBtn61})
        click(b);
    EXPECT_TRUE(p.prompter.records.empty());
    addHeader(p, {"XS1", "甲医院", "jyy", "出库单", 0, 3});
    click(cu().BitBtn55);
    // One path is queued for the save-file prompt of the export.
    p.prompter.paths = {p.dir() + "open.xls"};
    click(cu().BitBtn56);
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});
}
