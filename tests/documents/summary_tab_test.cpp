#include "documentcontrols.h"
#include "documents/documentsummarytab.h"
#include "linequery_rows.h"
#include "platform/datagrid.h"

#include <QFile>
#include <QHeaderView>
#include <QTest>

namespace
{

using namespace linequerytest;

// The summary tab over saved headers of both kinds with lines for two of them. The dates are
// preset as start-up does: 2024-12-06 to 2025-01-05.
class SummaryTest : public ProgramTest
{
protected:
    SummaryTest()
    {
        insertHeaders(
            p,
            {
                // iid 1..5
                {"XS250105000002", "华东医药", "hdyy", "2025-01-05 16:45:00", "出库单", 2, 30.5,
                 30.5},
                {"XS250102000001", "北京同仁堂", "bjtrt", "2025-01-02 00:00:00", "出库单", 3, 12,
                 0},
                {"RK250103000001", "国药供应", "gygy", "2025-01-03 00:00:00", "入库单", 100, 500,
                 500},
                {"XS241201000001", "华东医药", "hdyy", "2024-12-01 00:00:00", "出库单", 9, 90, 0},
                {"XS250106000001", "华东医药", "hdyy", "2025-01-06 00:00:00", "出库单", 1, 1, 0},
            });
        insertLines(p,
                    {
                        // the lines of XS250102000001 (iid 1, 3) and XS250105000002 (iid 2)
                        {"XS250102000001", "北京同仁堂", "bjtrt", "甲", "j", "2025-01-02 00:00:00"},
                        {"XS250105000002", "华东医药", "hdyy", "乙", "y", "2025-01-05 16:45:00"},
                        {"XS250102000001", "北京同仁堂", "bjtrt", "丙", "b", "2025-01-02 00:00:00"},
                    });
        u.Edit19->setText("2024-12-06");
        u.Edit20->setText("2025-01-05");
    }

    QStringList headers(const char *field = "iid") { return column(p.dm->qdjhz, field); }
    QStringList lines() { return column(p.dm->qdjcx, "spmc"); }
    // The totals follow the list's first screen: the panels fill once events have run.
    void query()
    {
        QTest::mouseClick(u.BitBtn20, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !u.sb3_1->text().isEmpty(); }));
    }

    QWidget window;
    DocumentSummaryTab *tab = new DocumentSummaryTab(p.session, &window);
    SummaryControls u{tab};
};

} // namespace

TEST_F(SummaryTest, ListsTheKindsHeadersByNumberWithTotalsAndTheFirstDocumentsLines)
{
    EXPECT_FALSE(u.GroupBox22->isVisibleTo(&window));
    EXPECT_TRUE(u.rbb1->isChecked());
    EXPECT_EQ(u.dbgrid3->titleOf(2), "名称");

    query();
    // The last day counts whole: the 16:45 header of 2025-01-05 is listed.
    EXPECT_EQ(headers(), (QStringList{"2", "1"}));
    EXPECT_EQ(u.sb3_0->text(), "总数量");
    EXPECT_EQ(u.sb3_1->text(), "5");
    EXPECT_EQ(u.sb3_2->text(), "总金额");
    EXPECT_EQ(u.sb3_3->text(), "42.5");
    EXPECT_EQ(u.dbgrid3->cellText(1, u.dbgrid3->columnOfField("zje")), "30.50");
    EXPECT_EQ(u.dbgrid3->cellText(0, u.dbgrid3->columnOfField("zsl")), "3.00");
    EXPECT_EQ(lines(), (QStringList{"甲", "丙"}));

    u.rrb1->setChecked(true);
    EXPECT_EQ(u.dbgrid3->titleOf(2), "供应商");
    EXPECT_FALSE(p.dm->qdjhz.active()); // emptied until the next query
    EXPECT_FALSE(p.dm->qdjcx.active());
    query();
    EXPECT_EQ(headers(), QStringList{"3"});
    EXPECT_EQ(u.sb3_3->text(), "500");
    EXPECT_TRUE(lines().isEmpty()); // it has no saved lines

    u.rrb2->setChecked(true);
    EXPECT_EQ(u.dbgrid3->titleOf(2), "购货单位");
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(SummaryTest, FiltersByPartyNumberAndDates)
{
    struct Case {
        const char *party, *number, *from, *to;
        QStringList iids;
    };
    const Case cases[] = {
        {"", "", "", "", {"4", "2", "1", "5"}},
        {"华东", "", "", "", {"4", "1", "5"}},
        {"bj", "", "", "", {"2"}}, // the search code
        {"医药", "", "", "", {}},  // inside the name only
        {"", "XS2501", "", "", {"2", "1", "5"}},
        {"", "XS2501_", "", "", {}}, // "_" typed is no wildcard
        {"%", "", "", "", {}},
        {"", "", "2025-01-02", "2025-01-02", {"2"}},
        {"", "", "2025-01-05", "", {"1", "5"}},
        {"", "", "", "2024-12-31", {"4"}},
        {"", "", "2025-01-05", "2025-01-02", {}},
    };
    for (const Case &c : cases) {
        u.Edit17->setText(QString::fromUtf8(c.party));
        u.Edit16->setText(QString::fromUtf8(c.number));
        u.Edit19->setText(QString::fromUtf8(c.from));
        u.Edit20->setText(QString::fromUtf8(c.to));
        query();
        const std::string what =
            QStringList{c.party, c.number, c.from, c.to}.join("|").toStdString();
        EXPECT_EQ(headers(), c.iids) << what;
        if (c.iids.isEmpty()) {
            EXPECT_EQ(u.sb3_1->text(), "0") << what;
            EXPECT_EQ(u.sb3_3->text(), "0") << what;
            EXPECT_TRUE(lines().value(0) == "(closed)") << what;
        }
    }

    // The paid-state radios (not offered on screen) filter by the amount still owed.
    u.Edit19->clear();
    u.Edit20->clear();
    u.rbb2->setChecked(true);
    query();
    EXPECT_EQ(headers(), (QStringList{"4", "2", "5"}));
    u.rbb3->setChecked(true);
    query();
    EXPECT_EQ(headers(), QStringList{"1"});
    EXPECT_EQ(u.sb3_3->text(), "30.5");
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(SummaryTest, ClickingAHeaderRemembersItAndListsItsLines)
{
    window.resize(1000, 700);
    window.show();
    DataGrid *g = u.dbgrid3;
    auto clickRow = [g](int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, 1)).center());
    };
    clickRow(0); // no list: nothing
    EXPECT_EQ(tab->rememberedHeader(), 0);
    EXPECT_EQ(p.session.CurrentRowIid, 0);
    EXPECT_FALSE(p.dm->qdjcx.active());

    query();
    clickRow(1);
    EXPECT_EQ(tab->rememberedHeader(), 1);
    EXPECT_EQ(p.session.CurrentRowIid, 1);
    EXPECT_EQ(lines(), QStringList{"乙"});
    clickRow(0);
    EXPECT_EQ(tab->rememberedHeader(), 2);
    EXPECT_EQ(p.session.CurrentRowIid, 2);
    EXPECT_EQ(lines(), (QStringList{"甲", "丙"}));
    // The lines grid is a plain one: a click on a title leaves them in the order entered.
    QHeaderView *titles = u.DBGrid4->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(u.DBGrid4->columnOfField("spmc")) + 5,
                             titles->height() / 2));
    EXPECT_EQ(lines(), (QStringList{"甲", "丙"}));

    // The receipts tab, when shown, lists the money booked against the clicked header.
    p.sql("insert into x_hkb(zddh,qkdh,hkje,bz) "
          "values('HK2501050010002','XS250105000002',5,'应收款'),"
          "('HK2501050010001','XS250105000002',7,'应收款'),('HK2501050010003','XS250105000002',1,'"
          "应付款')");
    u.pgg2->setCurrentWidget(u.TabSheet10);
    clickRow(1);
    EXPECT_EQ(column(p.dm->qhkmxcx, "hkje"), (QStringList{"7", "5"}));
    EXPECT_EQ(u.DBGrid13->titleOf(5), "收款金额");
    u.pgg2->setCurrentWidget(u.TabSheet11);
    EXPECT_EQ(column(p.dm->qhkmxcx, "hkje"), QStringList{"1"});
    u.pgg2->setCurrentWidget(u.TabSheet9);
    EXPECT_EQ(lines(), QStringList{"乙"});
    EXPECT_TRUE(p.prompter.records.empty());
}

// The list shows before its totals; the panels never show the totals of an earlier query beside
// a newer list, even when the newer query comes before the earlier totals were read.
TEST_F(SummaryTest, TheTotalsFollowTheListAndBelongToTheLatestQuery)
{
    query();
    EXPECT_EQ(u.sb3_1->text(), "5");
    u.Edit19->setText("2025-01-05");
    QTest::mouseClick(u.BitBtn20, Qt::LeftButton);
    EXPECT_EQ(headers(), QStringList{"1"});
    EXPECT_EQ(u.sb3_1->text(), "");
    EXPECT_EQ(u.sb3_3->text(), "");
    u.Edit19->clear();
    u.Edit20->clear();
    query();
    EXPECT_EQ(headers(), (QStringList{"4", "2", "1", "5"}));
    EXPECT_EQ(u.sb3_1->text(), "15");
    EXPECT_EQ(u.sb3_3->text(), "133.5");
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(SummaryTest, ABadDateShowsTheErrorWithTheListEmptyAndTheTotalsKept)
{
    query();
    u.Edit19->setText("2025/01/01");
    QTest::mouseClick(u.BitBtn20, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_FALSE(p.dm->qdjhz.active());
    EXPECT_EQ(u.sb3_1->text(), "5");
    EXPECT_EQ(u.sb3_3->text(), "42.5");

    // Export and a lower-tab change with no list: nothing.
    p.prompter.clear();
    QTest::mouseClick(u.BitBtn23, Qt::LeftButton);
    u.pgg2->setCurrentWidget(u.TabSheet10);
    EXPECT_TRUE(p.prompter.records.empty());
    EXPECT_FALSE(p.dm->qhkmxcx.active());

    u.Edit19->setText("2024-12-06");
    query();
    const QString file = p.dir() + "summary.xls";
    p.prompter.paths.push_back(file);
    QTest::mouseClick(u.BitBtn23, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(file));
}
