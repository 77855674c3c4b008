/*
 * Drives the two reconciliation forms through their widgets against a small data set: two
 * customers whose names share 医院, one supplier, and their December documents and money. Each test
 * opens a form shown and active, wraps it in FormControls, clicks buttons with QTest, then reads
 * widget texts, grid columns and the prompter's records. The prompter's queued dialog handlers,
 * answers and paths script every dialog, question and file chooser the forms raise, in order. Both
 * forms show the same work table, so a statement built for one side is what the other shows.
 */
#include "accounts/customerreconciliationform.h"
#include "accounts/reconciliationform.h"
#include "accounts/reconciliationopeners.h"
#include "accounts/supplierreconciliationform.h"
#include "data/datamodule.h"
#include "platform/datagrid.h"
#include "reconciliation_fixture.h"

#include <QApplication>
#include <QFile>
#include <QTest>

using namespace recon;

namespace
{

void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// The texts of one grid column, in the rows shown.
QStringList columnShown(DataGrid &grid, const QString &field)
{
    QStringList out;
    // The row count comes from the grid's model, so only the rows the grid holds are read, in the
    // order it shows them.
    const int c = grid.columnOfField(field);
    for (int r = 0; r < grid.gridModel().rowCount(); ++r)
        out << grid.cellText(r, c);
    return out;
}

class ReconciliationFormTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // The operator name is set before given() and before any form is opened.
        p.session.CurrentOperatorName = "张三";
        given();
    }
    // Two customers whose names share 医院, one supplier, and the quarter of the worked example
    // of 甲医院 in the last weeks.
    void given()
    {
        addParty(p, "甲医院", "客户", "0571-1", "jyy");
        addParty(p, "乙医院", "客户", "0571-2", "yyy");
        addParty(p, "丙药业", "供应商", "0571-3", "byy");
        // The customer's worked numbers: 10×5 = 50 and 2×30 = 60 sold, then 80 paid, so a December
        // statement ends owing 50 + 60 − 80 = 30.
        add(p, DocLine{"2024-12-10", "XS1", "阿莫西林", 10, 5, "甲医院"});
        add(p, DocLine{"2024-12-20", "XS2", "布洛芬", 2, 30, "甲医院"});
        add(p, Money{"2024-12-25", 80, "转账", "HK1", "甲医院"});
        // The supplier's only row, 3×4 = 12; the customer statements never include it.
        add(p, DocLine{"2024-12-12", "RK1", "感冒灵", 3, 4, "丙药业", "入库单"});
    }

    // Opens a form as its opener does, shown and active.
    template <typename Form> std::unique_ptr<Form> open()
    {
        // The form has no parent; the unique_ptr owns it and destroys it when the test drops it.
        auto form = std::make_unique<Form>(p.session, nullptr);
        form->show();
        // Focus checks later in the tests depend on the window being active, so the test waits for
        // activation before going on.
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

} // namespace

TEST_F(ReconciliationFormTest, TwinFormsOpenOnTheLastMonthAndShowTheWorkTableInWritingOrder)
{
    // A supplier statement built earlier is what the customer form shows, in insertion order.
    ASSERT_TRUE(buildPeriodStatement(p.session, ReconciliationSide::Supplier,
                                     {"丙药业", "2024-12-01", "2024-12-31"}));
    // One entry per form: how to open it and the texts it must show, so both forms run the same
    // checks.
    struct Twin {
        std::function<std::unique_ptr<ReconciliationForm>()> open;
        const char *objectName, *caption, *tab, *label, *amount, *money, *hintEnd;
    };
    const Twin twins[] = {
        {[this] { return open<CustomerReconciliationForm>(); }, "Formcwskgl",
         "财务应收账期对账管理", "财务应收款账期对账管理", "客户名称", "销售金额", "收款金额",
         "收款金额"},
        {[this] { return open<SupplierReconciliationForm>(); }, "Formcwskgl_fk",
         "财务应付款对账管理(和供应商对账)", "财务应付款账期对账管理", "供应商名", "购货金额",
         "付款金额", "付款金额"},
    };
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.objectName);
        auto form = t.open();
        FormControls ui(form.get());
        EXPECT_EQ(form->objectName(), t.objectName);
        EXPECT_EQ(form->windowTitle(), t.caption);
        EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(ui.pgc->tabText(0), t.tab);
        // The second tab exists but is hidden.
        EXPECT_FALSE(ui.pgc->isTabVisible(1));
        EXPECT_EQ(ui.pgc->currentWidget(), ui.TabSheet1);
        EXPECT_EQ(ui.Label1->text(), t.label);
        EXPECT_TRUE(ui.Label4->text().startsWith("提示：最后一行总的\"欠款\"=上期欠款“加”"));
        EXPECT_TRUE(ui.Label4->text().endsWith(t.hintEnd));
        EXPECT_EQ(ui.Label8->text(), "如欠款为负数的话，则转到余款里！");
        // These buttons start hidden; BitBtn9 and BitBtn7 appear only while their box has the
        // focus, as tested below.
        for (QWidget *hidden :
             {static_cast<QWidget *>(ui.btnfh), static_cast<QWidget *>(ui.BitBtn3),
              static_cast<QWidget *>(ui.BitBtn9), static_cast<QWidget *>(ui.BitBtn7),
              static_cast<QWidget *>(ui.BitBtn8)})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

        EXPECT_EQ(ui.Edit1->text(), "");
        // All the expected dates count back from the day Edit3 shows: Edit2 one month earlier plus
        // a day, Edit6 two months earlier plus a day.
        EXPECT_EQ(ui.Edit2->text(), "2024-12-06");
        EXPECT_EQ(ui.Edit3->text(), "2025-01-05");
        EXPECT_EQ(ui.Edit6->text(), "2024-11-06");
        EXPECT_EQ(ui.Edit7->text(), "2025-01-05");

        DataGrid &grid = *ui.DBGridEh2;
        QStringList titles;
        for (int c : grid.visibleModelColumns())
            titles << grid.titleOf(c);
        EXPECT_EQ(titles, (QStringList{"序号", "日期", "单据号", "商品名称", "规格", "单位", "数量",
                                       "单价", t.amount, t.money, "欠款", "余款", "备注说明"}));
        // These are the rows of the supplier build: the customer form shows the work table as it
        // stands, not a build of its own.
        EXPECT_EQ(columnShown(grid, "strdrq"),
                  (QStringList{"上期余额(欠款)", "2024-12-12", "小计", "总计"}));
        // BitBtn6 closes the form, and the form also closes qcwhzbd.
        click(ui.BitBtn6);
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(p.dm->qcwhzbd.active());
    }
}

TEST_F(ReconciliationFormTest, OpenersRunTheFormModally)
{
    QStringList shown;
    // Each opener runs its form as a dialog. The queued handler records the form's name and the
    // end date it opens on, then returns 0 so the run ends.
    for (auto opener : {openCustomerReconciliation, openSupplierReconciliation}) {
        p.prompter.dialogs.push_back([&](QDialog &d) {
            shown << d.objectName();
            d.show();
            shown << named<QLineEdit>(&d, "Edit3")->text();
            return 0;
        });
        opener(p.session, nullptr);
    }
    EXPECT_EQ(shown, (QStringList{"Formcwskgl", "2025-01-05", "Formcwskgl_fk", "2025-01-05"}));
}

TEST_F(ReconciliationFormTest, PartyPickCompletesOneMatchListsSeveralAndKeepsUnknownText)
{
    auto form = open<CustomerReconciliationForm>();
    FormControls ui(form.get());

    // The button shows while the box has the focus and stays when the focus moves onto it.
    ui.Edit1->setFocus();
    // BitBtn9 is visible only while Edit1 has the focus.
    EXPECT_TRUE(ui.BitBtn9->isVisible());
    ui.Edit2->setFocus();
    EXPECT_FALSE(ui.BitBtn9->isVisible());
    ui.Edit1->setFocus();

    ui.Edit1->setText("jy");
    // "jy" matches one party alone, so its name goes straight into the box, the focus moves on to
    // Edit2, and the customer form leaves PickSuppliers false.
    click(ui.BitBtn9);
    EXPECT_EQ(ui.Edit1->text(), "甲医院");
    EXPECT_EQ(QApplication::focusWidget(), ui.Edit2);
    EXPECT_FALSE(p.session.PickSuppliers);

    ui.Edit1->setText("医院");
    // Two names contain 医院, so the list dialog opens. The handler moves qdckh to row 1, the second
    // row, and the form takes 乙医院 from it.
    p.prompter.dialogs.push_back([this](QDialog &d) {
        EXPECT_EQ(d.objectName(), "Formdckhxx");
        p.dm->qdckh.setRecNo(1);
        return 6;
    });
    click(ui.BitBtn9);
    EXPECT_EQ(ui.Edit1->text(), "乙医院");

    // No match: the text stays, no message, the focus back in the box.
    ui.Edit1->setText("丙药");
    // The focus is moved away first, so its return to Edit1 is the form's own doing.
    ui.Edit3->setFocus();
    click(ui.BitBtn9);
    EXPECT_EQ(ui.Edit1->text(), "丙药");
    EXPECT_EQ(QApplication::focusWidget(), ui.Edit1);
    EXPECT_TRUE(p.prompter.messages().isEmpty());
    // The form closes qdckh again when nothing matches.
    EXPECT_FALSE(p.dm->qdckh.active());

    // The supplier form lists suppliers and leaves the focus where it is on no match.
    auto supplier = open<SupplierReconciliationForm>();
    FormControls su(supplier.get());
    su.Edit1->setText("byy");
    click(su.BitBtn9);
    EXPECT_EQ(su.Edit1->text(), "丙药业");
    EXPECT_TRUE(p.session.PickSuppliers);
    // A customer's name finds nothing on the supplier form, because that form lists suppliers
    // only.
    su.Edit1->setText("甲医院");
    su.Edit3->setFocus();
    QWidget *before = QApplication::focusWidget();
    click(su.BitBtn9);
    EXPECT_EQ(su.Edit1->text(), "甲医院");
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(ReconciliationFormTest, BuildShowsTheStatementExportsItAndDeletesIt)
{
    auto form = open<CustomerReconciliationForm>();
    FormControls ui(form.get());
    DataGrid &grid = *ui.DBGridEh2;

    // Nothing to export or delete yet: nothing asked, nothing shown.
    click(ui.BitBtn5);
    click(ui.BitBtn4);
    EXPECT_TRUE(p.prompter.records.empty());

    // The checks run in order: party first, then the start date. Each refusal shows one message
    // and stops the build.
    click(ui.BitBtn1);
    EXPECT_EQ(p.prompter.messages(), QStringList{"客户名称不能为空！"});
    ui.Edit1->setText("甲医院");
    ui.Edit2->clear();
    click(ui.BitBtn1);
    EXPECT_EQ(p.prompter.lastMessage(), "账期开始日期不能为空！");
    ui.Edit2->setText("2024-12-01");
    ui.Edit3->setText("2024-12-31");
    // The prompter is cleared so that the empty check covers only the successful build.
    p.prompter.clear();
    click(ui.BitBtn1);
    EXPECT_TRUE(p.prompter.records.empty());
    // Six rows: the opening balance, the three December entries in date order, then the subtotal
    // and the total.
    EXPECT_EQ(
        columnShown(grid, "strdrq"),
        (QStringList{"上期余额(欠款)", "2024-12-10", "2024-12-20", "2024-12-25", "小计", "总计"}));
    EXPECT_EQ(columnShown(grid, "spmc"),
              (QStringList{"", "阿莫西林", "布洛芬", "客户付款", "", ""}));
    // Only the opening row and the total carry qkje: 0 brought forward, and 30 = 50 + 60 − 80 at
    // the end.
    EXPECT_EQ(columnShown(grid, "qkje"), (QStringList{"0", "", "", "", "", "30"}));
    // The progress bar is back at zero once the build has finished.
    EXPECT_EQ(ui.pgg1->value(), 0);

    // A date that is not one: the error box, the statement stays.
    ui.Edit3->setText("2024-12-32");
    // The invalid date gives exactly one error box, and the six rows already shown stay in the
    // grid.
    click(ui.BitBtn1);
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(grid.gridModel().rowCount(), 6);
    ui.Edit3->setText("2024-12-31");

    const QString file = p.dir() + "statement.xls";
    // The queued path answers the save dialog, so the export writes to the test folder.
    p.prompter.paths.push_back(file);
    click(ui.BitBtn5);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(p.prompter.lastMessage(), "数据导出完毕！");

    p.prompter.clear();
    click(ui.BitBtn4); // No
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要删除当前对账数据吗？"});
    // Without a queued answer the question is answered No, and all six rows stay.
    EXPECT_EQ(p.count("x_cwmxb"), 6);
    p.prompter.answers.push_back(true);
    click(ui.BitBtn4);
    // Yes empties both work tables, while x_hkb keeps its one money row: only the statement is
    // deleted.
    EXPECT_EQ(p.count("x_cwmxb") + p.count("x_cwhzb"), 0);
    EXPECT_EQ(p.count("x_hkb"), 1);
    EXPECT_EQ(grid.gridModel().rowCount(), 0);
    EXPECT_EQ(p.prompter.lastMessage(), "数据删除成功！");
}

TEST_F(ReconciliationFormTest, SupplierBuildRefusesAnEmptyPartyWithTheFocusInItsBox)
{
    auto form = open<SupplierReconciliationForm>();
    FormControls ui(form.get());
    // The focus starts in Edit3, so its move to Edit1 after the refusal is the form's doing.
    ui.Edit3->setFocus();
    click(ui.BitBtn1);
    EXPECT_EQ(p.prompter.messages(), QStringList{"供应商名称不能为空！"});
    EXPECT_EQ(QApplication::focusWidget(), ui.Edit1);

    ui.Edit1->setText("丙药业");
    click(ui.BitBtn1);
    EXPECT_EQ(columnShown(*ui.DBGridEh2, "strdrq"),
              (QStringList{"上期余额(欠款)", "2024-12-12", "小计", "总计"}));
    // je reads 0 brought forward, then 12 for the single line, and 12 again in both the subtotal
    // and the total.
    EXPECT_EQ(columnShown(*ui.DBGridEh2, "je"), (QStringList{"0", "12", "12", "12"}));
}

TEST_F(ReconciliationFormTest, DatePickAndTemplateDesign)
{
    auto form = open<CustomerReconciliationForm>();
    FormControls ui(form.get());
    ui.Edit2->setFocus();
    EXPECT_TRUE(ui.BitBtn7->isVisible());
    ui.Edit2->clear();
    // The handler accepts without picking anything, so Edit2 gets the date the picker opens on,
    // the same day as Edit3's default.
    p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    click(ui.BitBtn7);
    EXPECT_EQ(ui.Edit2->text(), "2025-01-05");
    // After the pick the focus moves on to Edit3, which hides BitBtn7 again.
    EXPECT_EQ(QApplication::focusWidget(), ui.Edit3);
    EXPECT_FALSE(ui.BitBtn7->isVisible());

    // The designer opens on the customer statement template.
    QString designed;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        designed = d.windowTitle();
        return 0;
    });
    // BitBtn2 opens the report designer; its title names the customer template file.
    click(ui.BitBtn2);
    EXPECT_TRUE(designed.contains("sdgck2w_dz.rmf")) << designed.toStdString();
}
