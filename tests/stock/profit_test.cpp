/*
 * Tests the profit tab, which lists outbound document lines grouped into rows by goods name, model
 * and unit. Each row carries its summed quantity, sales amount and profit, and the status panels
 * show total amount and total profit. The fixture seeds six outbound lines and one inbound line.
 * Each test sets the filter boxes, clicks the query button, and reads the grid, its dataset and
 * the panels. Querying and exporting depend on the session's operator code, so SetUp sets it
 * before any click.
 */
#include "stockfixture.h"

#include "stock/statuspanels.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace stocktest;

namespace
{

class ProfitTest : public MainWindowTest
{
protected:
    // The tab's controls, by name.
    struct Controls {
        // Declared first because every initializer below reads it; members initialize in
        // declaration order, so moving it down would hand an unset pointer to named.
        QWidget *page;
        QLineEdit *Edit53 = named<QLineEdit>(page, "Edit53"),
                  *Edit54 = named<QLineEdit>(page, "Edit54"),
                  *Edit55 = named<QLineEdit>(page, "Edit55"),
                  *Edit56 = named<QLineEdit>(page, "Edit56");
        QComboBox *ComboBox9 = named<QComboBox>(page, "ComboBox9");
        QAbstractButton *BitBtn47 = named<QAbstractButton>(page, "BitBtn47"),
                        *BitBtn48 = named<QAbstractButton>(page, "BitBtn48");
        DataGrid *DBGrid12 = named<DataGrid>(page, "DBGrid12");
        StatusPanels *sbb1 = named<StatusPanels>(page, "sbb1");
    } tab{main.profitTab};
    // The dataset behind the grid; tests read its unrounded values and whether it is active.
    Dataset &qllcx = p.dm->qllcx;

    void SetUp() override
    {
        // Other operator codes are refused both query and export (see
        // OnlyOperator005MayQueryOrExport), so every other test depends on this line.
        p.session.CurrentOperatorCode = "005";
        // Two specifications and two units of one name are separate profit rows.
        addLine(p, {.khmc = "客户甲",
                    .spmc = "阿莫西林",
                    .xhgg = "0.25g",
                    .sl = 3,
                    .dj = 10.4,
                    .jhdj = 7.1,
                    .drq = QDate(2025, 1, 5),
                    .ywy = "张三",
                    .spzjh = "amxl"});
        addLine(p, {.khmc = "客户乙",
                    .spmc = "阿莫西林",
                    .xhgg = "0.25g",
                    .sl = 1,
                    .dj = 11,
                    .jhdj = 7.1,
                    .drq = QDate(2024, 12, 6),
                    .ywy = "李四",
                    .spzjh = "amxl"});
        addLine(p, {.khmc = "客户甲",
                    .spmc = "阿莫西林",
                    .xhgg = "0.5g",
                    .sl = 2,
                    .dj = 20,
                    .jhdj = 15,
                    .drq = QDate(2025, 1, 1),
                    .ywy = "张三",
                    .spzjh = "amxl"});
        // Same name and model as the line above but a different unit, so it forms its own row.
        addLine(p, {.khmc = "客户甲",
                    .spmc = "阿莫西林",
                    .xhgg = "0.5g",
                    .dw = "瓶",
                    .sl = 1,
                    .dj = 20,
                    .jhdj = 15,
                    .drq = QDate(2025, 1, 2),
                    .ywy = "张三",
                    .spzjh = "amxl"});
        // Sold below cost, so this line gives the negative profit 5×4 − 5×4.6 = −3.
        addLine(p, {.khmc = "客户乙",
                    .spmc = "布洛芬",
                    .xhgg = "0.2g",
                    .sl = 5,
                    .dj = 4,
                    .jhdj = 4.6,
                    .drq = QDate(2025, 1, 3),
                    .ywy = "李四",
                    .spzjh = "blf"});
        // Dated one day before the preset range, so it counts only when the date boxes are empty.
        // 布洛芬 then sums to 14 units and 56 in amount, with profit (20−23) + (36−9) = 24.
        addLine(p, {.khmc = "客户乙",
                    .spmc = "布洛芬",
                    .xhgg = "0.2g",
                    .sl = 9,
                    .dj = 4,
                    .jhdj = 1,
                    .drq = QDate(2024, 12, 5),
                    .ywy = "李四",
                    .spzjh = "blf"});
        // An inbound line: it is never listed or summed, whatever the filters.
        addLine(p, {.djlx = "入库单",
                    .khmc = "供应商丙",
                    .spmc = "阿莫西林",
                    .xhgg = "0.25g",
                    .sl = 100,
                    .dj = 7.1,
                    .drq = QDate(2025, 1, 4),
                    .spzjh = "amxl"});
    }

    // name|model|unit|quantity|amount|profit as the grid shows them.
    QStringList shown()
    {
        QStringList out;
        // All six columns come from the same grid, so they have equal length and can be zipped by
        // index.
        const QStringList n = shownColumn(*tab.DBGrid12, "spmc"),
                          s = shownColumn(*tab.DBGrid12, "xhgg"),
                          u = shownColumn(*tab.DBGrid12, "dw"),
                          q = shownColumn(*tab.DBGrid12, "sl2"),
                          a = shownColumn(*tab.DBGrid12, "je2"),
                          l = shownColumn(*tab.DBGrid12, "llje");
        for (int i = 0; i < n.size(); ++i)
            out << QStringList{n[i], s[i], u[i], q[i], a[i], l[i]}.join('|');
        return out;
    }
};

TEST_F(ProfitTest, EnteringTheTabPresetsTheLastThirtyDaysAndEveryItemSoldIsListed)
{
    tab.Edit55->setText("2000-01-01");
    enter(main.profitTab);
    // The preset range ends at 2025-01-05 and starts thirty days earlier, overwriting whatever the
    // box held.
    EXPECT_EQ(tab.Edit55->text(), "2024-12-06");
    EXPECT_EQ(tab.Edit56->text(), "2025-01-05");
    // Entering only fills in the dates; nothing is queried until the button is clicked.
    EXPECT_FALSE(qllcx.active());

    // Worked: the 0.25g row sums 3×10.4 + 1×11 = 42.2 against a cost of 4×7.1 = 28.4, giving
    // profit 13.8, shown as 42 and 14. Totals are 42.2+40+20+20 = 122.2 and 13.8+10+5−3 = 25.8.
    click(tab.BitBtn47);
    // Whole numbers in the grid; the status bar keeps the exact totals.
    EXPECT_EQ(shown(), (QStringList{"阿莫西林|0.25g|盒|4|42|14", "阿莫西林|0.5g|盒|2|40|10",
                                    "阿莫西林|0.5g|瓶|1|20|5", "布洛芬|0.2g|盒|5|20|-3"}));
    EXPECT_EQ(columnOf(qllcx, "je2").value(0), "42.2");
    EXPECT_EQ(columnOf(qllcx, "llje").value(0), "13.8");
    EXPECT_EQ(tab.sbb1->panelText(0), "总销售金额");
    EXPECT_EQ(tab.sbb1->panelText(1), "122.2");
    EXPECT_EQ(tab.sbb1->panelText(2), "总利润");
    EXPECT_EQ(tab.sbb1->panelText(3), "25.8");
    EXPECT_EQ(tab.DBGrid12->titleOf(4), "销售金额");
    // No message, error or dialog was raised along the way.
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(ProfitTest, FiltersNarrowTheListAndItsTotalsAlike)
{
    // Worked for 客户乙: the 0.25g line gives 11 − 7.1 = 3.9 (shown as 4), and 布洛芬 adds 56 and 24,
    // for totals of 67 and 27.9.
    struct Case {
        const char *customer, *goods, *from, *to, *salesman;
        QStringList rows;
        const char *amount, *profit;
    } cases[] = {
        {"",
         "",
         "",
         "",
         "", // no dates: every outbound line
         {"阿莫西林|0.25g|盒|4|42|14", "阿莫西林|0.5g|盒|2|40|10", "阿莫西林|0.5g|瓶|1|20|5",
          "布洛芬|0.2g|盒|14|56|24"},
         "158.2",
         "52.8"},
        {"客户乙",
         "",
         "",
         "",
         "",
         {"阿莫西林|0.25g|盒|1|11|4", "布洛芬|0.2g|盒|14|56|24"},
         "67",
         "27.9"},
        {"客户", "", "", "", "", {}, "0", "0"}, // the customer matches exactly
        {"", "bl", "", "", "", {"布洛芬|0.2g|盒|14|56|24"}, "56", "24"}, // mnemonic prefix
        {"",
         "阿莫",
         "2025-01-01",
         "2025-01-02",
         "",
         {"阿莫西林|0.5g|盒|2|40|10", "阿莫西林|0.5g|瓶|1|20|5"},
         "60",
         "15"},
        {"", "莫西", "", "", "", {}, "0", "0"}, // a prefix, not a contains match
        {"",
         "",
         "",
         "",
         "李四",
         {"阿莫西林|0.25g|盒|1|11|4", "布洛芬|0.2g|盒|14|56|24"},
         "67",
         "27.9"},
    };
    // Every case sets all five filters, so nothing carries over from the case before.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1|%2|%3|%4|%5")
                         .arg(c.customer, c.goods, c.from, c.to, c.salesman)
                         .toStdString());
        tab.Edit53->setText(c.customer);
        tab.Edit54->setText(c.goods);
        tab.Edit55->setText(c.from);
        tab.Edit56->setText(c.to);
        tab.ComboBox9->setEditText(c.salesman);
        click(tab.BitBtn47);
        EXPECT_EQ(shown(), c.rows);
        EXPECT_EQ(tab.sbb1->panelText(1), c.amount);
        EXPECT_EQ(tab.sbb1->panelText(3), c.profit);
    }
}

TEST_F(ProfitTest, OnlyOperator005MayQueryOrExport)
{
    // No dates are set here, so all four rows are listed.
    click(tab.BitBtn47);
    ASSERT_FALSE(qllcx.isEmpty());
    const QString file = QDir(p.dir()).filePath("profit.xls");
    p.prompter.paths.push_back(file);

    p.session.CurrentOperatorCode = "006";
    tab.Edit54->setText("布洛芬");
    // Both the query and the export are refused with the same message; the list stays as it was
    // and no file appears.
    click(tab.BitBtn47);
    click(tab.BitBtn48);
    const QString refusal = "您不是005操作员不能使用本功能！";
    EXPECT_EQ(p.prompter.messages(), (QStringList{refusal, refusal}));
    EXPECT_EQ(qllcx.recordCount(), 4); // the grid keeps what it showed
    EXPECT_FALSE(QFile::exists(file));

    p.prompter.clear();
    p.session.CurrentOperatorCode = "005";
    // Back as operator 005, the export writes the list that was kept.
    click(tab.BitBtn48);
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ProfitTest, ExportWithoutAListDoesNothingAndABadDateStopsTheQuery)
{
    click(tab.BitBtn48);
    EXPECT_TRUE(p.prompter.records.empty());
    // Day 32 does not exist, so the typed text is rejected before any query runs and the dataset
    // stays closed.
    tab.Edit55->setText("2025-1-32");
    click(tab.BitBtn47);
    EXPECT_EQ(p.prompter.errors(), QStringList{"“2025-1-32”不是有效的日期"});
    EXPECT_FALSE(qllcx.active());
}

} // namespace
