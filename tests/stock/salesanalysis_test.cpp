/*
 * Tests the sales analysis tab, which totals outbound lines within a date range, grouped by
 * customer, goods name or salesman depending on the checked radio button. Each grouping has its
 * own grid, and only the chosen grid is visible. All three grids read the same dataset, and the
 * status panels show overall quantity and amount. SetUp seeds five lines and sets a range that
 * keeps three of them.
 */
#include "stockfixture.h"

#include "data/gbk.h"
#include "stock/statuspanels.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

using namespace stocktest;

namespace
{

class SalesAnalysisTest : public MainWindowTest
{
protected:
    // The tab's controls, by name.
    struct Controls {
        // Declared first because the initializers below read it, and members initialize in
        // declaration order.
        QWidget *page;
        QLineEdit *Edit34 = named<QLineEdit>(page, "Edit34"),
                  *Edit35 = named<QLineEdit>(page, "Edit35");
        QRadioButton *rb1 = named<QRadioButton>(page, "rb1"),
                     *rb2 = named<QRadioButton>(page, "rb2"),
                     *rb5 = named<QRadioButton>(page, "rb5");
        QAbstractButton *BitBtn32 = named<QAbstractButton>(page, "BitBtn32"),
                        *BitBtn33 = named<QAbstractButton>(page, "BitBtn33");
        DataGrid *DBGrid8 = named<DataGrid>(page, "DBGrid8"),
                 *DBGrid9 = named<DataGrid>(page, "DBGrid9"),
                 *DBGrid16 = named<DataGrid>(page, "DBGrid16");
        StatusPanels *sb4 = named<StatusPanels>(page, "sb4");
    } tab{main.salesAnalysisTab};
    // The one dataset behind all three grouping grids.
    Dataset &qfx = p.dm->qfx;

    void SetUp() override
    {
        addLine(p, {.khmc = "客户甲",
                    .spmc = "阿莫西林",
                    .sl = 2,
                    .dj = 10,
                    .drq = QDate(2025, 1, 1),
                    .ywy = "张三"});
        // It has a different model from the line above but the same goods name, so grouping by
        // goods gives 阿莫西林 2+3 = 5 units and 20+30 = 50.
        addLine(p, {.khmc = "客户乙",
                    .spmc = "阿莫西林",
                    .xhgg = "0.5g",
                    .sl = 3,
                    .dj = 10,
                    .drq = QDate(2025, 1, 5),
                    .ywy = "李四"});
        addLine(p, {.khmc = "客户甲",
                    .spmc = "布洛芬",
                    .sl = 1,
                    .dj = 8.5,
                    .drq = QDate(2024, 12, 6),
                    .ywy = "张三"});
        addLine(p, {.khmc = "客户乙",
                    .spmc = "布洛芬",
                    .sl = 4,
                    .dj = 10,
                    .drq = QDate(2024, 12, 5),
                    .ywy = "李四"}); // before the range
        addLine(p, {.djlx = "入库单",
                    .khmc = "供应商丙",
                    .spmc = "阿莫西林",
                    .sl = 100,
                    .dj = 10,
                    .drq = QDate(2025, 1, 2),
                    .ywy = "张三"}); // never counted
        // Both ends are inclusive: the 2024-12-06 and 2025-01-05 lines count, and the 2024-12-05
        // line does not.
        tab.Edit34->setText("2024-12-06");
        tab.Edit35->setText("2025-01-05");
    }

    // key|quantity|amount of each listed row.
    QStringList listed(const char *key)
    {
        QStringList out;
        // expr1001 and expr1002 are the dataset's computed quantity and amount columns; all three
        // lists come from one dataset, so they have equal length.
        const QStringList k = columnOf(qfx, key), q = columnOf(qfx, "expr1001"),
                          a = columnOf(qfx, "expr1002");
        for (int i = 0; i < k.size(); ++i)
            out << k[i] + '|' + q[i] + '|' + a[i];
        return out;
    }
};

TEST_F(SalesAnalysisTest, EnteringTheTabRunsNothing)
{
    enter(main.salesAnalysisTab);
    EXPECT_FALSE(qfx.active());
    // The customer grid is the one shown before any grouping is chosen.
    EXPECT_TRUE(tab.DBGrid8->isVisibleTo(main.salesAnalysisTab));
    EXPECT_FALSE(tab.DBGrid9->isVisibleTo(main.salesAnalysisTab));
    EXPECT_FALSE(tab.DBGrid16->isVisibleTo(main.salesAnalysisTab));
}

// Worked: by customer, 客户甲 has 2+1 = 3 units worth 20+8.5 = 28.5 and 客户乙 has 3 worth 30. Whatever
// the grouping, the panels show 6 and 58.5.
TEST_F(SalesAnalysisTest, EachGroupingTotalsTheOutboundLinesOfTheRange)
{
    struct Case {
        QRadioButton *radio;
        DataGrid *grid;
        const char *key, *title;
        QStringList rows;
    } cases[] = {
        {tab.rb1, tab.DBGrid8, "khmc", "购买单位", {"客户甲|3|28.5", "客户乙|3|30"}},
        {tab.rb2, tab.DBGrid9, "spmc", "商品名称", {"阿莫西林|5|50", "布洛芬|1|8.5"}},
        {tab.rb5, tab.DBGrid16, "ywy", "业务员", {"李四|3|30", "张三|3|28.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        c.radio->setChecked(true);
        click(tab.BitBtn32);
        EXPECT_EQ(listed(c.key), c.rows);
        // Only the grid of the checked grouping is visible.
        for (DataGrid *g : {tab.DBGrid8, tab.DBGrid9, tab.DBGrid16})
            EXPECT_EQ(g->isVisibleTo(main.salesAnalysisTab), g == c.grid);
        EXPECT_EQ(c.grid->titleOf(0), c.title);
        EXPECT_EQ(c.grid->titleOf(1), "总数量");
        EXPECT_EQ(c.grid->titleOf(2), "总金额");
        EXPECT_EQ(tab.sb4->panelText(0), "总数量");
        EXPECT_EQ(tab.sb4->panelText(1), "6");
        EXPECT_EQ(tab.sb4->panelText(2), "总金额");
        EXPECT_EQ(tab.sb4->panelText(3), "58.5");
    }
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(SalesAnalysisTest, SwitchingTheGroupingEmptiesTheGridAndKeepsTheTotals)
{
    click(tab.BitBtn32);
    ASSERT_TRUE(qfx.active());
    // Changing the grouping closes the dataset and empties the new grid, but the panels keep the
    // last totals.
    tab.rb2->setChecked(true);
    EXPECT_FALSE(qfx.active());
    EXPECT_EQ(tab.DBGrid9->gridModel().rowCount(), 0);
    EXPECT_EQ(tab.sb4->panelText(1), "6");
    EXPECT_EQ(tab.sb4->panelText(3), "58.5");
}

TEST_F(SalesAnalysisTest, DatesAreCheckedBeforeAnyQuery)
{
    struct Case {
        const char *from, *to, *message;
    } cases[] = {
        {"", "2025-01-05", "日期不能为空！"},
        {"2024-12-06", "", "日期不能为空！"},
        {"2024/12/06", "2025-01-05", "日期格式不对！"},
        {"2024-12-06", "2025-02-30", "日期格式不对！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared so each case's message is checked on its own.
        p.prompter.clear();
        tab.Edit34->setText(c.from);
        tab.Edit35->setText(c.to);
        click(tab.BitBtn32);
        EXPECT_EQ(p.prompter.messages(), QStringList{c.message});
        EXPECT_FALSE(qfx.active());
    }
}

TEST_F(SalesAnalysisTest, RangeWithoutSalesGivesAnEmptyListAndZeroTotals)
{
    tab.Edit34->setText("2020-01-01");
    tab.Edit35->setText("2020-12-31");
    click(tab.BitBtn32);
    // Active but empty tells a query that ran apart from one refused by the date checks.
    EXPECT_TRUE(qfx.active());
    EXPECT_TRUE(qfx.isEmpty());
    EXPECT_EQ(tab.sb4->panelText(1), "0");
    EXPECT_EQ(tab.sb4->panelText(3), "0");
}

TEST_F(SalesAnalysisTest, ExportWritesTheGridOfTheCurrentGrouping)
{
    const QString file = QDir(p.dir()).filePath("sales.xls");
    // Two paths are queued for the two export clicks.
    p.prompter.paths = {file, file};
    click(tab.BitBtn33); // nothing queried: nothing
    EXPECT_TRUE(p.prompter.records.empty());

    tab.rb5->setChecked(true);
    click(tab.BitBtn32);
    click(tab.BitBtn33);
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is GBK-encoded and holds the salesman grid's title and rows, not the customer
    // grid's title.
    EXPECT_TRUE(bytes.contains(toGbk("业务员")));
    EXPECT_TRUE(bytes.contains(toGbk("李四")));
    EXPECT_FALSE(bytes.contains(toGbk("购买单位")));
}

} // namespace
