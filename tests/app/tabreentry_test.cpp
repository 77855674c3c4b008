#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "fixture.h"
#include "platform/datagrid.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace
{

class TabReentryTest : public ::testing::Test
{
protected:
    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};

    void SetUp() override
    {
        p.answerLoginAs005();
        ASSERT_TRUE(main.onShow());
    }
    void enter(QWidget *page) { named<QTabWidget>(&main, "pg1")->setCurrentWidget(page); }
};

// Entering the master-data tab again while its long lists are still being read drops their
// unread rests and lists them anew: a customer added on the tab shows, every row is there once,
// and goods marked since are cleared.
TEST_F(TabReentryTest, MasterDataListsWhatWasAddedAndClearsNewMarksOnEachEntry)
{
    // More customers than a first screen reads, so the list is still loading when the tab is left.
    p.sql("with recursive n(i) as (select 1 union all select i+1 from n where i<400) "
          "insert into x_khmcb(khmc,bz) select printf('客户%03d',i),'客户' from n");
    p.sql("insert into x_spmcb(spmc,sfxz) values('甲',0),('乙',0)");
    MasterDataTab *tab = main.masterDataTab;
    Dataset &customers = p.dm->qkh2;
    const auto grid = named<DataGrid>(tab, "DBGrid5");

    enter(tab);
    p.sql("update x_spmcb set sfxz=1 where spmc='乙'");
    named<QLineEdit>(tab, "Edit18")->setText("新客户");
    QTest::mouseClick(named<QAbstractButton>(tab, "BitBtn21"), Qt::LeftButton);
    enter(main.salesAnalysisTab);
    ASSERT_TRUE(customers.loading());
    enter(tab);

    EXPECT_EQ(p.scalar("select count(*) from x_spmcb where sfxz<>0"), "0");
    ASSERT_EQ(customers.recordCount(), 401);
    EXPECT_EQ(grid->model()->rowCount(), 401);
    EXPECT_EQ(grid->cellText(400, grid->columnOfField("khmc")), "新客户");
    EXPECT_EQ(grid->cellText(0, grid->columnOfField("khmc")), "客户001");

    EXPECT_TRUE(p.prompter.errors().isEmpty());
    EXPECT_TRUE(p.prompter.messages().isEmpty());
}

} // namespace
