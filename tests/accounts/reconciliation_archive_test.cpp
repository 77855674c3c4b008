/*
 * Drives the reconciliation forms from building a statement through archiving it into x_cwmxb_bak
 * and x_cwhzb_bak. It then covers the history tab's query, row edit, delete, print and export. The
 * fixture seeds three parties, two sales lines and a payment for 甲医院, plus an inbound line for
 * 丙药业, and opens a customer form. Helpers fill the forms' boxes and click their buttons. A Yes is
 * queued on the prompter before each confirming click, so the order build, archive, query matters.
 * Each test checks both what the prompter recorded and the rows left in the database.
 */
#include "accounts/customerreconciliationform.h"
#include "accounts/supplierreconciliationform.h"
#include "data/datamodule.h"
#include "platform/datagrid.h"
#include "platform/preparedreport.h"
#include "platform/reportpreview.h"
#include "reconciliation_fixture.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace recon;

namespace
{

class ReconciliationArchiveTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // This name reaches the archived head's zdr column, as the head string below shows.
        p.session.CurrentOperatorName = "张三";
        // The fourth argument lands in the head's lxdh; the fifth is the short code the history
        // party pick resolves, as yyy→乙医院 below.
        addParty(p, "甲医院", "客户", "0571-1", "jyy");
        addParty(p, "乙医院", "客户", "0571-2", "yyy");
        addParty(p, "丙药业", "供应商", "0571-3", "byy");
        add(p, DocLine{"2024-11-10", "XS1", "阿莫西林", 10, 5, "甲医院"});
        add(p, DocLine{"2024-12-10", "XS2", "布洛芬", 2, 30, "甲医院"});
        add(p, Money{"2024-12-05", 80, "转账", "HK1", "甲医院"});
        add(p, DocLine{"2024-12-12", "RK1", "感冒灵", 3, 4, "丙药业", "入库单"});
        // Created with no parent, so the unique_ptr alone owns the form; it is shown so visibility
        // checks and clicks act on a live window.
        customer = std::make_unique<CustomerReconciliationForm>(p.session, nullptr);
        customer->show();
    }

    FormControls ui() { return FormControls(customer.get()); }

    // Builds a statement on a form and archives it, answering Yes.
    void archive(ReconciliationForm &form, const QString &party, const QString &start,
                 const QString &end)
    {
        // BitBtn1 builds the statement first; the Yes is queued only after it, so the archive
        // confirmation consumes it.
        FormControls f(&form);
        f.Edit1->setText(party);
        f.Edit2->setText(start);
        f.Edit3->setText(end);
        f.BitBtn1->click();
        p.prompter.answers.push_back(true);
        f.BitBtn3->click();
    }
    // The default window covers every date the fixtures use, so an empty party lists every
    // archived head.
    void query(const QString &party, const QString &from = "2024-01-01",
               const QString &to = "2025-01-05")
    {
        ui().Edit5->setText(party);
        ui().Edit6->setText(from);
        ui().Edit7->setText(to);
        ui().BitBtn10->click();
    }
    // Clicks a row of a history grid as the operator does.
    void clickRow(DataGrid &grid, int row)
    {
        // Setting the index moves the selection, but only the emitted clicked signal runs the
        // form's handler that reloads the detail grid.
        grid.setCurrentIndex(grid.model()->index(row, 1));
        emit grid.clicked(grid.model()->index(row, 1));
    }
    // Looks the column up by field name, so the result does not depend on column order.
    QStringList shown(DataGrid &grid, const QString &field)
    {
        QStringList out;
        const int c = grid.columnOfField(field);
        for (int r = 0; r < grid.gridModel().rowCount(); ++r)
            out << grid.cellText(r, c);
        return out;
    }

    std::unique_ptr<CustomerReconciliationForm> customer;
};

} // namespace

TEST_F(ReconciliationArchiveTest, ArchiveKeepsOneCopyPerPartyAndPeriodInTheOrderShown)
{
    // The archive button is not visible before a build, yet click() still reaches its handler
    // below.
    EXPECT_FALSE(ui().BitBtn3->isVisibleTo(customer.get()));
    // Nothing shown: nothing asked.
    p.sql("delete from x_cwmxb");
    showStatementRows(p.session);
    ui().BitBtn3->click();
    EXPECT_TRUE(p.prompter.records.empty());

    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要保存当前的对账数据吗？"});
    EXPECT_EQ(p.prompter.lastMessage(), "数据保存成功，可以到历史对账查询里查询！");
    EXPECT_EQ(ui().pgg1->value(), 0);
    // The archive copies rows in the order shown, here by date, so the 12-05 payment precedes the
    // 12-10 line; the total's qkje is 0+110−80=30.
    const QStringList rows = {"甲医院|甲医院||上期余额(欠款)||||0|0|0||2024-11-01|2024-12-31|",
                              "甲医院|甲医院|2024-11-10|2024-11-10|XS1|阿莫西林|10|50|||"
                              "|2024-11-01|2024-12-31|",
                              "甲医院|甲医院||小计||||50|0|||2024-11-01|2024-12-31|",
                              "甲医院|甲医院|2024-12-05|2024-12-05||客户付款|||80||转账"
                              "|2024-11-01|2024-12-31|",
                              "甲医院|甲医院|2024-12-10|2024-12-10|XS2|布洛芬|2|60|||"
                              "|2024-11-01|2024-12-31|",
                              "甲医院|甲医院||小计||||60|80|||2024-11-01|2024-12-31|",
                              "甲医院|甲医院||总计||||110|80|30||2024-11-01|2024-12-31|"};
    const QStringList fields = {"khbh", "khmc",  "drq",  "strdrq", "djh",  "spmc", "sl",
                                "je",   "yfkje", "qkje", "bzsm",   "ksrq", "jsrq", "zdjh"};
    auto archived = [&] { return rowsOf(p, "select * from x_cwmxb_bak order by iid", fields); };
    EXPECT_EQ(archived(), rows);
    // sqje 0, bqxsje 110, bqfkje 80, bqjyje 30; dzrq is the fixture's today and zdr the operator
    // set in SetUp.
    const QString head =
        "甲医院|甲医院||0571-1||2024-11-01|2024-12-31|0|110|80|30|2025-01-05|张三||";
    auto heads = [&] {
        return rowsOf(p, "select * from x_cwhzb_bak order by iid",
                      {"khbh", "khmc", "lxr", "lxdh", "czhm", "ksrq", "jsrq", "sqje", "bqxsje",
                       "bqfkje", "bqjyje", "dzrq", "zdr", "zdjh", "bzsm"});
    };
    EXPECT_EQ(heads(), QStringList{head});

    // Archived again after the form showed the rows in writing order: one copy, in that order.
    customer->hide();
    // After re-showing, the rows appear in writing order, with December's line before its payment.
    // A second archive of the same party and period still leaves one head and seven rows, now in
    // that order.
    customer->show();
    ui().Edit1->setText("甲医院");
    ui().Edit2->setText("2024-11-01");
    ui().Edit3->setText("2024-12-31");
    p.prompter.answers.push_back(true);
    ui().BitBtn3->click();
    EXPECT_EQ(heads(), QStringList{head});
    EXPECT_EQ(rowsOf(p, "select * from x_cwmxb_bak order by iid", {"strdrq"}),
              (QStringList{"上期余额(欠款)", "2024-11-10", "小计", "2024-12-10", "2024-12-05",
                           "小计", "总计"}));

    // Boxes changed after the build: the copy replaced is the statement's own, and another
    // statement archived for what the boxes now say stays.
    archive(*customer, "甲医院", "2024-12-01", "2024-12-31");
    // The shown statement is the December one while Edit2 now says November. The archive replaces
    // the December copy and keeps the November one: two heads and 7 + 5 rows.
    ui().Edit2->setText("2024-11-01");
    p.prompter.answers.push_back(true);
    ui().BitBtn3->click();
    EXPECT_EQ(rowsOf(p, "select * from x_cwhzb_bak order by iid", {"ksrq"}),
              (QStringList{"2024-11-01", "2024-12-01"}));
    EXPECT_EQ(p.count("x_cwmxb_bak"), 7 + 5);

    // No, or an empty party box: nothing changes.
    p.prompter.clear();
    // No Yes is queued, so this click is the "No" case and must change nothing.
    ui().BitBtn3->click();
    ui().Edit1->clear();
    p.prompter.answers.push_back(true);
    ui().BitBtn3->click();
    // Only the empty-name refusal appears among messages; the unanswered click above added a
    // question, not a message.
    EXPECT_EQ(p.prompter.messages(), QStringList{"客户名称不能为空！"});
    EXPECT_EQ(p.count("x_cwmxb_bak"), 7 + 5);
}

TEST_F(ReconciliationArchiveTest, AFailedArchiveKeepsTheEarlierCopy)
{
    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    // The trigger makes every insert into the archived heads abort, so the second archive fails
    // partway.
    p.sql("create trigger fail_head before insert on x_cwhzb_bak begin select raise(abort, 'x'); "
          "end");
    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    // One error is shown, and the first copy's seven rows and head survive, so the replace is
    // undone as a whole.
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(p.count("x_cwmxb_bak"), 7);
    EXPECT_EQ(p.count("x_cwhzb_bak"), 1);
}

TEST_F(ReconciliationArchiveTest, HistoryListsHeadsByNameAndStartAndShowsTheRowsOfTheClickedOne)
{
    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    archive(*customer, "甲医院", "2024-12-01", "2024-12-31"); // a shorter one inside
    archive(*customer, "乙医院", "2024-10-01", "2024-12-31");
    // 丙药业 is archived through a supplier form so the history holds both kinds of party.
    auto supplier = std::make_unique<SupplierReconciliationForm>(p.session, nullptr);
    supplier->show();
    archive(*supplier, "丙药业", "2024-12-01", "2025-01-05");

    p.prompter.clear();
    ui().Edit6->clear();
    // An empty start refuses with the start message; the next click, with an empty end, refuses
    // with the end message, in that order.
    ui().BitBtn10->click();
    ui().Edit6->setText("2024-01-01");
    ui().Edit7->clear();
    ui().BitBtn10->click();
    EXPECT_EQ(p.prompter.messages(), (QStringList{"账期开始日期不能为空！", "截止日期不能为空！"}));

    // An empty name lists customers and suppliers alike.
    query("");
    EXPECT_EQ(shown(*ui().DBGridEh1, "khmc"),
              (QStringList{"甲医院", "甲医院", "乙医院", "丙药业"}));
    // The first head's own rows, not those of the shorter statement archived inside it.
    EXPECT_EQ(shown(*ui().DBGridEh3, "strdrq"),
              (QStringList{"上期余额(欠款)", "2024-11-10", "小计", "2024-12-05", "2024-12-10",
                           "小计", "总计"}));
    // Selecting the second head swaps in the December statement's five rows.
    clickRow(*ui().DBGridEh1, 1);
    EXPECT_EQ(shown(*ui().DBGridEh3, "strdrq"),
              (QStringList{"上期余额(欠款)", "2024-12-05", "2024-12-10", "小计", "总计"}));

    // Part of a name; only the start is tested against the window.
    query("医院", "2024-11-01", "2024-12-01");
    EXPECT_EQ(shown(*ui().DBGridEh1, "ksrq"), (QStringList{"2024-11-01", "2024-12-01"}));
    query("丁");
    EXPECT_EQ(ui().DBGridEh1->gridModel().rowCount(), 0);
    // With no heads listed, the detail dataset is left inactive, not open on stale rows.
    EXPECT_FALSE(p.dm->qckmxcx.active());

    // The party pick of the history lists customers, also on the supplier form.
    FormControls su(supplier.get());
    su.Edit5->setText("yyy");
    su.BitBtn16->click();
    EXPECT_EQ(su.Edit5->text(), "乙医院");
    // byy belongs to a supplier, and the pick searches customers only, so the box keeps the typed
    // code.
    su.Edit5->setText("byy");
    su.BitBtn16->click();
    EXPECT_EQ(su.Edit5->text(), "byy");
}

TEST_F(ReconciliationArchiveTest, RowEditChangesThatRowOnly)
{
    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    query("甲");
    DataGrid &rows = *ui().DBGridEh3;
    // In view order, row 0 is the opening, 1 the XS1 line, 2 the November subtotal and 3 the 12-05
    // payment.
    clickRow(rows, 3); // the money row
    const qint64 iid = p.dm->qckmxcx.field("iid").asInt();
    EXPECT_EQ(p.dm->qckmxcx.field("strdrq").asString(), "2024-12-05");

    QStringList filled;
    // Queues a handler for the edit dialog that records the four boxes' prefilled values, writes
    // new ones and returns the given result; then fires the N1 action.
    auto edit = [&](const QStringList &values, int result) {
        p.prompter.dialogs.push_back([&filled, values, result](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), "修改记录");
            const char *boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
            filled.clear();
            for (int i = 0; i < 4; ++i) {
                filled << named<QLineEdit>(&d, boxes[i])->text();
                named<QLineEdit>(&d, boxes[i])->setText(values[i]);
            }
            return result;
        });
        named<QAction>(customer.get(), "N1")->trigger();
    };
    edit({"1", "2", "3", "改"}, 7);
    // The dialog opens with the payment row's values: blank je and qkje read as 0, the 80 paid,
    // its note.
    EXPECT_EQ(filled, (QStringList{"0", "80", "0", "转账"}));
    // A non-numeric amount raises one error rather than writing the row.
    edit({"1", "x", "3", "改"}, 6);
    EXPECT_EQ(p.prompter.errors().size(), 1);
    edit({"1", "75.5", "3", "改了"}, 6);
    // Only the payment row has both yfkje and drq set, so this query isolates it and shows the
    // accepted edit written to that row alone.
    EXPECT_EQ(rowsOf(p, "select * from x_cwmxb_bak where yfkje is not null and drq is not null",
                     {"je", "yfkje", "qkje", "bzsm"}),
              QStringList{"1|75.5|3|改了"});
    // The selection returns to the edited row's iid after the reload.
    EXPECT_EQ(p.dm->qckmxcx.field("iid").asInt(), iid);
    // The total and the head stay as archived.
    EXPECT_EQ(shown(rows, "qkje").last(), "30");
    EXPECT_EQ(rowsOf(p, "select * from x_cwhzb_bak", {"bqfkje"}), QStringList{"80"});
}

TEST_F(ReconciliationArchiveTest, DeleteTakesTheStatementButNotAShorterOneInsideIt)
{
    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    archive(*customer, "甲医院", "2024-12-01", "2024-12-31");
    query("甲医院");
    p.prompter.clear();
    // With no Yes queued, the question is asked and both heads remain.
    ui().BitBtn21->click(); // No
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要删除选择的对账数据吗？"});
    EXPECT_EQ(p.count("x_cwhzb_bak"), 2);

    p.prompter.answers.push_back(true);
    // The selected head is the November one; its seven rows go, while December's five rows and
    // head stay.
    ui().BitBtn21->click();
    EXPECT_EQ(p.prompter.lastMessage(), "数据删除成功！");
    EXPECT_EQ(rowsOf(p, "select * from x_cwhzb_bak", {"ksrq"}), QStringList{"2024-12-01"});
    EXPECT_EQ(p.count("x_cwmxb_bak"), 5);
    EXPECT_EQ(shown(*ui().DBGridEh1, "ksrq"), QStringList{"2024-12-01"});
    EXPECT_EQ(shown(*ui().DBGridEh3, "strdrq").size(), 5);

    p.prompter.answers.push_back(true);
    ui().BitBtn21->click();
    EXPECT_EQ(p.count("x_cwmxb_bak") + p.count("x_cwhzb_bak"), 0);
    EXPECT_EQ(ui().DBGridEh3->gridModel().rowCount(), 0);
    p.prompter.clear();
    // With the list empty, delete asks nothing and export shows nothing.
    ui().BitBtn21->click(); // nothing selected: nothing asked
    ui().BitBtn11->click(); // nothing to export
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(ReconciliationArchiveTest, HistoryPrintNumbersTheSelectedStatementAndPrintsItWhole)
{
    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    archive(*customer, "乙医院", "2024-12-01", "2024-12-31");
    // The window ends before 甲医院's statement does: it is listed and still prints whole.
    query("", "2024-10-01", "2024-12-15");
    clickRow(*ui().DBGridEh1, 0);

    QString title;
    QStringList pages;
    // Captures the preview's title and each page's joined text, then closes it with 0.
    p.prompter.dialogs.push_back([&](QDialog &d) {
        title = d.windowTitle();
        for (const PreparedPage &page : dynamic_cast<ReportPreview &>(d).preparedReport().pages)
            pages << page.texts().join(' ');
        return 0;
    });
    auto supplier = std::make_unique<SupplierReconciliationForm>(p.session, nullptr);
    // Clicked on a new supplier form that was never queried, yet it prints the head selected in
    // the customer form's history.
    FormControls(supplier.get()).BitBtn13->click();
    EXPECT_EQ(title, "打印预览 - sdgck2w_dz.rmf");
    ASSERT_EQ(pages.size(), 1);
    // The number is the earliest document row's XS1 followed by _1.
    EXPECT_TRUE(pages[0].contains("对账单号：XS1_1")) << pages[0].toStdString();

    // The print rows are numbered 1 to 7 in ixh, carry the unit price in dj, and each carry XS1_1
    // in zdjh.
    EXPECT_EQ(rowsOf(p, "select * from tb_mxb order by ixh",
                     {"ixh", "strdrq", "ddbh", "khbh", "khmc", "ddsl", "dj", "ddje", "yfkje",
                      "qkje", "ye", "zdjh"}),
              (QStringList{"1|上期余额(欠款)||甲医院|甲医院|||0|0|0||XS1_1",
                           "2|2024-11-10|XS1|甲医院|甲医院|10|5|50||||XS1_1",
                           "3|小计||甲医院|甲医院|||50|0|||XS1_1",
                           "4|2024-12-05||甲医院|甲医院||||80|||XS1_1",
                           "5|2024-12-10|XS2|甲医院|甲医院|2|30|60||||XS1_1",
                           "6|小计||甲医院|甲医院|||60|80|||XS1_1",
                           "7|总计||甲医院|甲医院|||110|80|30||XS1_1"}));
    EXPECT_EQ(
        rowsOf(p, "select * from tb_khb", {"ddbh", "khbh", "khmc", "lxdh", "czy", "bzsm", "zdjh"}),
        QStringList{"|甲医院|甲医院|0571-1|张三|账期：2024-11-01 到 2024-12-31|XS1_1"});
    // Another party's archived rows keep no number of this statement.
    EXPECT_EQ(rowsOf(p, "select distinct zdjh from x_cwmxb_bak where khbh= :k", {"zdjh"},
                     {{"k", "乙医院"}}),
              QStringList{""});

    // A statement without document rows is numbered "_1".
    query("乙医院", "2024-10-01", "2024-12-15");
    p.prompter.dialogs.push_back([](QDialog &) { return 0; });
    ui().BitBtn13->click();
    EXPECT_EQ(rowsOf(p, "select * from tb_khb", {"khmc", "zdjh"}), QStringList{"乙医院|_1"});
}

TEST_F(ReconciliationArchiveTest, AStatementArchivedInsideAnotherIsItsOwnAndPrintsItsCredit)
{
    // A 100 payment before both periods makes each statement open with a credit of 100.
    add(p, Money{"2024-10-01", 100, "预付", "HK0", "甲医院"});
    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    archive(*customer, "甲医院", "2024-12-01", "2024-12-31");
    // Signed head balances: credit 100 brought forward; -100 + 110 - 80 and -100 + 60 - 80.
    EXPECT_EQ(rowsOf(p, "select * from x_cwhzb_bak order by iid",
                     {"ksrq", "sqje", "bqxsje", "bqfkje", "bqjyje"}),
              (QStringList{"2024-11-01|-100|110|80|-70", "2024-12-01|-100|60|80|-120"}));
    query("甲医院");

    QStringList pages;
    auto print = [&] {
        pages.clear();
        p.prompter.dialogs.push_back([&](QDialog &d) {
            for (const PreparedPage &page : dynamic_cast<ReportPreview &>(d).preparedReport().pages)
                pages << page.texts().join(' ');
            return 0;
        });
        ui().BitBtn13->click();
        return rowsOf(p, "select * from tb_mxb order by ixh",
                      {"ixh", "strdrq", "ddje", "yfkje", "qkje", "ye", "zdjh"});
    };
    // Lists, per archived period, which zdjh values its rows hold, showing which statements
    // printing has numbered.
    auto numbers = [&] {
        return rowsOf(p,
                      "select ksrq, group_concat(distinct zdjh) as z from x_cwmxb_bak group "
                      "by ksrq order by ksrq",
                      {"ksrq", "z"});
    };
    // The longer statement: one opening row, one total row, its credits under 余款.
    EXPECT_EQ(print(), (QStringList{"1|上期余额(欠款)|0|100|0|100|XS1_1",
                                    "2|2024-11-10|50||||XS1_1", "3|小计|50|0|||XS1_1",
                                    "4|2024-12-05||80|||XS1_1", "5|2024-12-10|60||||XS1_1",
                                    "6|小计|60|80|||XS1_1", "7|总计|110|80|0|70|XS1_1"}));
    ASSERT_EQ(pages.size(), 1);
    // The printed total shows each amount with two decimals.
    EXPECT_TRUE(pages[0].contains("总计       110.00 80.00 0.00 70.00")) << pages[0].toStdString();
    // Printing numbers only the selected November statement; December's rows still hold an empty
    // zdjh.
    EXPECT_EQ(numbers(), (QStringList{"2024-11-01|XS1_1", "2024-12-01|"}));

    // The December head's earliest document row is XS2, so its number is XS2_1; its ye is
    // 100−60+80=120.
    clickRow(*ui().DBGridEh1, 1);
    EXPECT_EQ(print(), (QStringList{"1|上期余额(欠款)|0|100|0|100|XS2_1",
                                    "2|2024-12-05||80|||XS2_1", "3|2024-12-10|60||||XS2_1",
                                    "4|小计|60|80|||XS2_1", "5|总计|60|80|0|120|XS2_1"}));
    EXPECT_EQ(rowsOf(p, "select * from tb_khb", {"bzsm", "zdjh"}),
              QStringList{"账期：2024-12-01 到 2024-12-31|XS2_1"});
    EXPECT_EQ(numbers(), (QStringList{"2024-11-01|XS1_1", "2024-12-01|XS2_1"}));
}

TEST_F(ReconciliationArchiveTest, HistoryExportWritesTheRowsShown)
{
    archive(*customer, "甲医院", "2024-11-01", "2024-12-31");
    query("甲医院");
    const QString file = p.dir() + "history.xls";
    // Queues the path the export's save dialog returns.
    p.prompter.paths.push_back(file);
    ui().BitBtn11->click();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(p.prompter.lastMessage(), "数据导出完毕！");
}
