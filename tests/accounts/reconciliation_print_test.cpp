/*
 * Checks what the print button BitBtn17 writes into the print tables tb_mxb and tb_khb, and what
 * the preview shows. SetUp stores company settings and 甲医院's records from before and inside the
 * period. Each test fills a form's boxes, builds with BitBtn1, queues a preview handler and
 * prints. The tables are read back as joined rows and the preview pages as text, so row order,
 * head fields and number formats are all checked against the statement as the grid shows it.
 */
#include "accounts/customerreconciliationform.h"
#include "accounts/reconciliationprint.h"
#include "accounts/supplierreconciliationform.h"
#include "data/datamodule.h"
#include "data/settings.h"
#include "platform/datagrid.h"
#include "platform/preparedreport.h"
#include "platform/reportpreview.h"
#include "reconciliation_fixture.h"

#include <QFile>
#include <QHeaderView>
#include <QTest>

using namespace recon;

namespace
{

void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

class ReconciliationPrintTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        p.session.CurrentOperatorName = "张三";
        // These settings come back as gsmc, gsdh and gsdz in the head row.
        p.settings->companyName = "康宁医药";
        p.settings->companyPhone = "0571-9";
        p.settings->companyAddress = "杭州";
        addParty(p, "甲医院", "客户", "0571-1");
        // Before the period: 100 sold and 150 paid, so the opening row shows 0 owed and 50 credit.
        add(p, DocTotal{"2024-11-01", 100, "甲医院"});
        add(p, Money{"2024-11-02", 150, "预付", "HK0", "甲医院"});
        add(p, DocLine{"2024-12-10", "XS1", "阿莫西林", 10, 20, "甲医院"});
        add(p, Money{"2024-12-25", 80, "转账", "HK1", "甲医院"});
        // This money is added after the 12-25 entry but is dated earlier, so it prints before the
        // December line because rows follow the date.
        add(p, Money{"2024-12-05", 20, "现金", "HK2", "甲医院"});
    }

    template <typename Form> std::unique_ptr<Form> openOn(const QString &party)
    {
        // The form is shown but not made active. The boxes are filled directly, and nothing is
        // built until a test clicks BitBtn1.
        auto form = std::make_unique<Form>(p.session, nullptr);
        form->show();
        FormControls f(form.get());
        f.Edit1->setText(party);
        f.Edit2->setText("2024-12-01");
        // The period runs past December, so money dated in the next month falls inside it and
        // prints after the subtotal.
        f.Edit3->setText("2025-01-05");
        return form;
    }

    // The next preview: its title and the texts of its pages.
    void expectPreview()
    {
        // Must be queued before the print click. The handler keeps the title and joins each page's
        // texts with spaces; the cast to a reference throws, and the test fails, if the dialog is
        // not a ReportPreview.
        p.prompter.dialogs.push_back([this](QDialog &d) {
            previewTitle = d.windowTitle();
            for (const PreparedPage &page : dynamic_cast<ReportPreview &>(d).preparedReport().pages)
                pages << page.texts().join(' ');
            return 0;
        });
    }

    QStringList lines()
    {
        // ixh numbers the print rows from 1 in the order they print.
        return rowsOf(p, "select * from tb_mxb order by ixh",
                      {"ixh", "strdrq", "ddbh", "khbh", "khmc", "spmc", "ddsl", "dj", "ddje",
                       "yfkje", "qkje", "ye", "bzsm", "zdjh", "drq"});
    }
    QStringList heads()
    {
        return rowsOf(p, "select * from tb_khb order by iid",
                      {"ddbh", "khbh", "khmc", "khdz", "lxr", "lxdh", "ywy", "ddsl", "ddje", "drq",
                       "czy", "bzsm", "zdjh", "jedx", "gsmc", "gsdh", "gsdz"});
    }

    QString previewTitle;
    QStringList pages;
};

} // namespace

TEST_F(ReconciliationPrintTest, PrintFollowsTheStatementAsShownWithOneHeadAndPreviews)
{
    // Money after December, which makes the after-subtotal row in the expected list below.
    add(p, Money{"2025-01-03", 5, "月后", "HK3", "甲医院"});
    auto form = openOn<CustomerReconciliationForm>("甲医院");
    click(FormControls(form.get()).BitBtn1);
    expectPreview();
    click(FormControls(form.get()).BitBtn17);

    // The order of the grid: the opening balance with its credit, the December money and line
    // by date, the subtotal, the money after the last month with lines, the total whose
    // missing balance prints 0 (0 + 200 - 105 - 50 credit = 45).
    EXPECT_EQ(lines(),
              (QStringList{
                  "1|上期余额(欠款)||甲医院|甲医院||||100|150|0|50||XS1_1|2025-01-05 00:00:00",
                  "2|2024-12-05||甲医院|甲医院|客户付款||||20|||现金|XS1_1|2025-01-05 00:00:00",
                  "3|2024-12-10|XS1|甲医院|甲医院|阿莫西林|10|20|200|||||XS1_1|2025-01-05 00:00:00",
                  "4|2024-12-25||甲医院|甲医院|客户付款||||80|||转账|XS1_1|2025-01-05 00:00:00",
                  "5|小计||甲医院|甲医院||||200|100||||XS1_1|2025-01-05 00:00:00",
                  "6|2025-01-03||甲医院|甲医院|客户付款||||5|||月后|XS1_1|2025-01-05 00:00:00",
                  "7|总计||甲医院|甲医院||||200|105|45|0||XS1_1|2025-01-05 00:00:00"}));
    // The head carries 0 in ddsl and ddje, the operator's name, the period text in bzsm, and the
    // statement number in zdjh.
    EXPECT_EQ(
        heads(),
        QStringList{"|甲医院|甲医院|||0571-1||0|0|2025-01-05 00:00:00|张三|账期：2024-12-01 到 "
                    "2025-01-05|XS1_1||康宁医药|0571-9|杭州"});
    EXPECT_EQ(previewTitle, "打印预览 - sdgck2w_dz.rmf");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("客户往来对账单")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("对账单号：XS1_1"));
    // Every printed amount with two decimals: sales, money, owed and credit.
    for (const char *row :
         {"上期余额(欠款)       100.00 150.00 0.00 50.00 ",
          "2024-12-05  客户付款      20.00   现金",
          "2024-12-10 XS1 阿莫西林 10g 盒 10 20.00 200.00    ", "小计       200.00 100.00   ",
          "2025-01-03  客户付款      5.00   月后", "总计       200.00 105.00 45.00 0.00 "})
        EXPECT_TRUE(pages[0].contains(row)) << row;
    // The statement number stays on the work table; the grid is back on its first row.
    EXPECT_EQ(rowsOf(p, "select distinct zdjh from x_cwmxb", {"zdjh"}), QStringList{"XS1_1"});
    // Printing walks the grid's rows and leaves it on row 0 again.
    EXPECT_EQ(p.dm->qcwhzbd.recNo(), 0);
    EXPECT_FALSE(p.dm->qkhdz.active());

    // Rows sorted by a title print in that order.
    DataGrid &grid = *FormControls(form.get()).DBGridEh2;
    // The header click is emitted as a user's click would be. The new sort order carries into the
    // print, and the date texts sort before the Chinese labels.
    emit grid.horizontalHeader()->sectionClicked(grid.columnOfField("strdrq"));
    expectPreview();
    click(FormControls(form.get()).BitBtn17);
    EXPECT_EQ(rowsOf(p, "select * from tb_mxb order by ixh", {"strdrq"}),
              (QStringList{"2024-12-05", "2024-12-10", "2024-12-25", "2025-01-03", "上期余额(欠款)",
                           "小计", "总计"}));
}

TEST_F(ReconciliationPrintTest, HeadNamesThePartyAndPeriodTheStatementWasBuiltFor)
{
    auto form = openOn<CustomerReconciliationForm>("甲医院");
    click(FormControls(form.get()).BitBtn1);
    // The head comes from what the build stored in x_cwhzb: the changed lxr shows, while the boxes
    // edited after the build are ignored.
    p.sql("update x_cwhzb set lxr='王五'");
    FormControls(form.get()).Edit1->setText("别家");
    FormControls(form.get()).Edit2->setText("2024-01-01");
    FormControls(form.get()).Edit3->setText("2024-12-31");
    expectPreview();
    click(FormControls(form.get()).BitBtn17);
    EXPECT_EQ(rowsOf(p, "select * from tb_khb", {"khmc", "lxr", "lxdh", "bzsm"}),
              QStringList{"甲医院|王五|0571-1|账期：2024-12-01 到 2025-01-05"});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("客户名称：甲医院"));
    EXPECT_TRUE(pages[0].contains("账期：2024-12-01 到 2025-01-05"));

    // A form opened later prints the statement the work table holds, in the order shown.
    form.reset();
    auto other = std::make_unique<SupplierReconciliationForm>(p.session, nullptr);
    other->show();
    expectPreview();
    click(FormControls(other.get()).BitBtn17);
    EXPECT_EQ(rowsOf(p, "select * from tb_khb", {"khmc", "bzsm"}),
              QStringList{"甲医院|账期：2024-12-01 到 2025-01-05"});
    EXPECT_EQ(rowsOf(p, "select * from tb_mxb order by ixh", {"strdrq"}),
              rowsOf(p, "select * from x_cwmxb order by iid", {"strdrq"}));
}

TEST_F(ReconciliationPrintTest, SupplierPrintsItsTemplateAndAStatementWithoutDocumentsIsNumbered_1)
{
    auto form = openOn<SupplierReconciliationForm>("甲医院");
    click(FormControls(form.get()).BitBtn1);
    expectPreview();
    click(FormControls(form.get()).BitBtn17);
    EXPECT_EQ(previewTitle, "打印预览 - sdgck2w_dzf.rmf");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("供应商往来对账单"));
    // With no document in the statement the number is only "_1", where the customer print above
    // had "XS1_1".
    EXPECT_EQ(rowsOf(p, "select distinct zdjh from tb_mxb", {"zdjh"}), QStringList{"_1"});
    EXPECT_EQ(rowsOf(p, "select * from tb_khb", {"zdjh"}), QStringList{"_1"});
}

TEST_F(ReconciliationPrintTest, NothingShownPrintsNothing)
{
    // A line of another party, which is not part of 甲医院's statement.
    add(p, DocLine{"2024-12-11", "XS9", "旧单", 1, 1, "乙"});
    auto form = openOn<CustomerReconciliationForm>("甲医院");
    click(FormControls(form.get()).BitBtn1);
    expectPreview();
    click(FormControls(form.get()).BitBtn17);
    const QStringList printed = lines();

    p.prompter.answers.push_back(true);
    click(FormControls(form.get()).BitBtn4); // delete the statement
    p.prompter.clear();
    // After the delete the grid is empty, so printing raises nothing and leaves tb_mxb exactly as
    // the previous print wrote it.
    click(FormControls(form.get()).BitBtn17);
    EXPECT_TRUE(p.prompter.records.empty());
    EXPECT_EQ(lines(), printed);
}

TEST_F(ReconciliationPrintTest, AMissingTemplateIsReportedAfterTheBuffersAreFilled)
{
    auto form = openOn<CustomerReconciliationForm>("甲医院");
    click(FormControls(form.get()).BitBtn1);
    // The template is removed only after the build, so the print gets as far as filling the
    // tables.
    QFile::remove(p.dir() + "report/sdgck2w_dz.rmf");
    click(FormControls(form.get()).BitBtn17);
    EXPECT_EQ(p.prompter.lastMessage(), "报表模板没有找到！");
    // Six rows: the opening, the three December entries, the subtotal and the total; this test
    // adds no money after December.
    EXPECT_EQ(p.count("tb_mxb"), 6);
}
