/*
 * Drives the finance tab's income and expense pages through their named controls and checks the
 * saved x_hkb rows, the listed datasets and the status-bar totals. The fixture sets operator code
 * 007, builds the tab inside a window and presets January 2025 on both pages. A test queues a
 * dialog script with onDialog before clicking the button that opens the dialog, because the
 * prompter hands each shown dialog to the next queued handler. Results are read back with record()
 * for one entry, columnOf for a list and totals() for a page's status bar.
 */
#include "accounts/financetab.h"
#include "incomeexpensedata.h"
#include "platform/datagrid.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace
{

// QTest::mouseClick presses and releases at the button's centre, so the clicked signal fires as it
// does for a user.
void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// The controls the tests use, found by name as a user finds them.
struct DialogControls {
    // Looks each control up by object name inside the given dialog; a new instance is built for
    // each dialog shown, so the pointers belong to that dialog.
    explicit DialogControls(const QObject *form)
        : GroupBox1(named<QGroupBox>(form, "GroupBox1")), Label2(named<QLabel>(form, "Label2")),
          Label5(named<QLabel>(form, "Label5")), Edit1(named<QLineEdit>(form, "Edit1")),
          Edit2(named<QLineEdit>(form, "Edit2")), Edit3(named<QLineEdit>(form, "Edit3")),
          Edit5(named<QLineEdit>(form, "Edit5")), Edit6(named<QLineEdit>(form, "Edit6")),
          Edit7(named<QLineEdit>(form, "Edit7")), edjh(named<QLineEdit>(form, "edjh")),
          BitBtn1(named<QPushButton>(form, "BitBtn1")),
          BitBtn2(named<QPushButton>(form, "BitBtn2")),
          BitBtn3(named<QPushButton>(form, "BitBtn3")),
          BitBtn4(named<QPushButton>(form, "BitBtn4")), BitBtn5(named<QPushButton>(form, "BitBtn5"))
    {
    }
    QGroupBox *GroupBox1;
    QLabel *Label2, *Label5;
    // As the checks show, Edit1 takes the summary (zy), Edit2 the amount, Edit3 the date, Edit5
    // the party name, Edit6 the value saved as sddh, Edit7 the telephone, and edjh shows the
    // number drawn for the entry.
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit5, *Edit6, *Edit7, *edjh;
    // BitBtn1 saves, BitBtn3 is the date button, BitBtn4 looks up a summary phrase from Edit1's
    // text and BitBtn5 looks up a party from Edit5's text.
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5;
};

// The controls the tests use, found by name as a user finds them.
struct TabControls {
    // Looks each control up by object name among the tab's children.
    explicit TabControls(const QObject *form)
        : DBGridEh2(named<DataGrid>(form, "DBGridEh2")),
          DBGridEh3(named<DataGrid>(form, "DBGridEh3")), Edit75(named<QLineEdit>(form, "Edit75")),
          Edit76(named<QLineEdit>(form, "Edit76")), Edit77(named<QLineEdit>(form, "Edit77")),
          Edit78(named<QLineEdit>(form, "Edit78")), Edit79(named<QLineEdit>(form, "Edit79")),
          Edit80(named<QLineEdit>(form, "Edit80")),
          BitBtn101(named<QPushButton>(form, "BitBtn101")),
          BitBtn102(named<QPushButton>(form, "BitBtn102")),
          BitBtn104(named<QPushButton>(form, "BitBtn104")),
          BitBtn105(named<QPushButton>(form, "BitBtn105")),
          BitBtn75(named<QPushButton>(form, "BitBtn75")),
          BitBtn91(named<QPushButton>(form, "BitBtn91")),
          BitBtn92(named<QPushButton>(form, "BitBtn92")),
          BitBtn93(named<QPushButton>(form, "BitBtn93")),
          BitBtn95(named<QPushButton>(form, "BitBtn95")),
          BitBtn96(named<QPushButton>(form, "BitBtn96")),
          BitBtn97(named<QPushButton>(form, "BitBtn97")),
          BitBtn98(named<QPushButton>(form, "BitBtn98")), rbsr1(named<QRadioButton>(form, "rbsr1")),
          rbsr2(named<QRadioButton>(form, "rbsr2")), rbzc2(named<QRadioButton>(form, "rbzc2")),
          PageControl2(named<QTabWidget>(form, "PageControl2")),
          TabSheet21(named<QWidget>(form, "TabSheet21")),
          TabSheet22(named<QWidget>(form, "TabSheet22")),
          TabSheet23(named<QWidget>(form, "TabSheet23"))
    {
    }
    DataGrid *DBGridEh2, *DBGridEh3;
    // Edit75, Edit76 and Edit77 are the income page's name, from-date and to-date filters; Edit78,
    // Edit79 and Edit80 are the same three filters on the expense page.
    QLineEdit *Edit75, *Edit76, *Edit77, *Edit78, *Edit79, *Edit80;
    // As used below, BitBtn92 and BitBtn101 query the income and expense pages, BitBtn93 and
    // BitBtn102 open the new-entry dialogs, BitBtn95 and BitBtn104 delete, BitBtn96 and BitBtn105
    // export, BitBtn97 and BitBtn98 pick a party, and BitBtn75 and BitBtn91 are the date buttons.
    QPushButton *BitBtn101, *BitBtn102, *BitBtn104, *BitBtn105, *BitBtn75, *BitBtn91, *BitBtn92,
        *BitBtn93, *BitBtn95, *BitBtn96, *BitBtn97, *BitBtn98;
    // rbsr1 and rbsr2 preset the income page's dates to the month or the year; rbzc2 presets the
    // expense page's dates to the year.
    QRadioButton *rbsr1, *rbsr2, *rbzc2;
    QTabWidget *PageControl2;
    // TabSheet21 is the income page, TabSheet22 the expense page and TabSheet23 the reconciliation
    // page.
    QWidget *TabSheet21, *TabSheet22, *TabSheet23;
};

// The tab as the main window shows it after start-up: this month's dates on both pages.
class FinanceTabTest : public ProgramTest
{
protected:
    FinanceTabTest()
    {
        // The code is set before the tab is built, and every saved entry carries it in czy.
        p.session.CurrentOperatorCode = "007";
        tab = new FinanceTab(p.session, &window);
        // The controls can only be found once the tab exists, so they are built here behind a
        // pointer instead of as a member initialised in declaration order.
        controls = std::make_unique<TabControls>(tab);
        // Both pages start on January 2025, so a plain query covers the fixture records dated in
        // that month.
        for (QLineEdit *e : {ui().Edit76, ui().Edit79})
            e->setText("2025-01-01");
        for (QLineEdit *e : {ui().Edit77, ui().Edit80})
            e->setText("2025-01-31");
    }
    TabControls &ui() { return *controls; }

    // Panels 1, 3 and 5 of a page's status bar: income, expense, balance.
    QStringList totals(const QString &bar)
    {
        QStringList out;
        // Reads the labels named bar plus _panel1, _panel3 and _panel5; for example,
        // totals("sbcw1") gives the income page's income, expense and balance.
        for (int i : {1, 3, 5})
            out << tab->findChild<QLabel *>(bar + "_panel" + QString::number(i))->text();
        return out;
    }
    QString record(const QString &zddh)
    {
        // Joins the entry's ten columns with '|' into one string, in the order the expectations
        // are written; the number is spliced into the SQL text.
        return p.scalar("select zddh||'|'||sddh||'|'||qkdh||'|'||zy||'|'||hkje||'|'||djrq||'|'||"
                        "czy||'|'||lxdh||'|'||khmc||'|'||bz from x_hkb where zddh='" +
                        zddh + "'");
    }
    // The dialog runs this script when "新增收入" or "新增支出" opens it.
    void onDialog(std::function<void(QDialog &, DialogControls &)> script)
    {
        // The handler wraps the shown dialog in fresh controls and runs the script while the
        // dialog is up, so the dialog's own buttons act on real widgets.
        p.prompter.dialogs.push_back([script](QDialog &d) {
            DialogControls controls(&d);
            script(d, controls);
            // The dialog's result is 0; the tab requeries its list afterwards whatever the script
            // did.
            return 0;
        });
    }

    // The tab is created as a child of this window, so Qt deletes it when the window is destroyed.
    QWidget window;
    FinanceTab *tab;
    std::unique_ptr<TabControls> controls;
};

} // namespace

TEST_F(FinanceTabTest, IncomeDialogChecksItsBoxesThenSavesEntriesOneAfterAnother)
{
    addParty(p, "甲医院", "客户", "0571-1");
    // The income list is opened first so the check inside the dialog can see it refreshed after a
    // save.
    click(ui().BitBtn92); // entering the tab lists the month
    onDialog([&](QDialog &d, DialogControls &u) {
        EXPECT_EQ(d.windowTitle(), "新增收入");
        EXPECT_EQ(u.Label2->text(), "收入金额");
        EXPECT_EQ(u.GroupBox1->title(), "客户信息（必填）");
        EXPECT_EQ(u.edjh->text(), "HK25010500100001");
        EXPECT_EQ(u.Edit3->text(), "2025-01-05");
        EXPECT_TRUE(u.BitBtn3->isVisibleTo(&d)); // the date button is always there

        // Each refused save stops at the first empty box: first the amount, then the party once an
        // amount is typed, then the date once it is cleared, which gives the three messages in
        // order.
        click(u.BitBtn1);
        u.Edit2->setText("120.5");
        click(u.BitBtn1);
        u.Edit5->setText("甲");
        click(u.BitBtn5); // one match: taken at once with its telephone
        EXPECT_EQ(u.Edit5->text(), "甲医院");
        EXPECT_EQ(u.Edit7->text(), "0571-1");
        u.Edit3->clear();
        click(u.BitBtn1);
        EXPECT_EQ(p.prompter.messages(),
                  (QStringList{"金额不能为空！", "客户名称不能为空！", "登记日期不能为空！"}));
        // None of the three refused saves wrote a row.
        EXPECT_EQ(p.count("x_hkb"), 0);
        EXPECT_EQ(u.Edit2->text(), "120.5"); // the input stays for a correction

        // With the date corrected and the optional boxes filled, this fourth save succeeds.
        u.Edit3->setText("2025-01-31");
        u.Edit1->setText("货款");
        u.Edit6->setText("HT-1");
        click(u.BitBtn1);
        EXPECT_EQ(p.prompter.lastMessage(), "数据保存成功！");
        // Reset for the next entry; the page's list shows the new one already.
        EXPECT_EQ(u.edjh->text(), "HK25010500100002");
        for (QLineEdit *e : {u.Edit1, u.Edit2, u.Edit5, u.Edit6, u.Edit7})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        // The date goes back to its default, not to the 2025-01-31 just saved.
        EXPECT_EQ(u.Edit3->text(), "2025-01-05");
        // The page's list already shows the saved entry while the dialog is still open.
        EXPECT_EQ(columnOf(p.dm->qsrcx, "zddh"), QStringList{"HK25010500100001"});

        // A party typed without a pick is saved as typed; a known summary is not added again.
        u.Edit1->setText("货款");
        u.Edit2->setText("30");
        u.Edit5->setText("路过的客人");
        click(u.BitBtn1);
        click(u.BitBtn2);
    });
    click(ui().BitBtn93);

    // The dialog is the first prompter record, and its text is the form name.
    EXPECT_EQ(p.prompter.records[0].kind, "dialog");
    EXPECT_EQ(p.prompter.records[0].text, "Formxzsr");
    EXPECT_EQ(record("HK25010500100001"),
              "HK25010500100001|HT-1||货款|120.5|2025-01-31 00:00:00|007|0571-1|甲医院|应收款");
    // No pick was made, so lxdh is empty; the amount 30 is stored as 30.0.
    EXPECT_EQ(record("HK25010500100002"),
              "HK25010500100002|||货款|30.0|2025-01-05 00:00:00|007||路过的客人|应收款");
    EXPECT_EQ(p.scalar("select group_concat(zymc) from x_zyb"), "货款");
    // The list is queried again when the dialog has closed.
    EXPECT_EQ(columnOf(p.dm->qsrcx, "zddh"), (QStringList{"HK25010500100001", "HK25010500100002"}));
    // Income 120.5 + 30 = 150.5, no expense, so the balance is 150.5.
    EXPECT_EQ(totals("sbcw1"), (QStringList{"150.5", "0", "150.5"}));
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(FinanceTabTest, AmountAndDateMustConvertButNeedNoSign)
{
    // Rejected inputs are letters, a blank, a decimal comma, 30 February and slashes. A negative
    // amount, surrounding spaces and single-digit month and day parts are accepted: 2025-1-6 is
    // stored as 2025-01-06.
    const struct {
        const char *amount;
        const char *date;
        bool saved;
    } cases[] = {
        {"abc", "2025-01-05", false},
        {" ", "2025-01-05", false},
        {"12,5", "2025-01-05", false},
        {"10", "2025-02-30", false},
        {"10", "2025/01/05", false},
        {"-20", "2025-01-05", true}, // a negative amount is saved unchanged
        {" 7.25 ", "2025-1-6", true},
    };
    addParty(p, "甲医院", "客户");
    onDialog([&](QDialog &, DialogControls &u) {
        for (const auto &c : cases) {
            // Clearing first makes errors() count only this case.
            p.prompter.clear();
            // Each case must add exactly one row or none, measured against the count before it.
            const int before = p.count("x_hkb");
            u.Edit5->setText("甲医院");
            u.Edit2->setText(c.amount);
            u.Edit3->setText(c.date);
            click(u.BitBtn1);
            EXPECT_EQ(p.count("x_hkb"), before + (c.saved ? 1 : 0)) << c.amount << c.date;
            EXPECT_EQ(p.prompter.errors().size(), c.saved ? 0 : 1) << c.amount << c.date;
            if (!c.saved) {
                EXPECT_EQ(u.Edit2->text(), c.amount); // nothing reset
            }
        }
    });
    click(ui().BitBtn93);
    // Only the two accepted cases are stored, in order, with their normalised values.
    EXPECT_EQ(p.scalar("select group_concat(hkje || '@' || djrq, ';') from x_hkb"),
              "-20.0@2025-01-05 00:00:00;7.25@2025-01-06 00:00:00");
    // The negative entry lowers the income total.
    EXPECT_EQ(totals("sbcw1"), (QStringList{"-12.75", "0", "-12.75"}));
}

TEST_F(FinanceTabTest, ExpenseDialogPicksSuppliersAndSummaryPhrases)
{
    addParty(p, "华北制药", "供应商", "0311");
    addParty(p, "华东医药", "供应商", "0571");
    addParty(p, "华南医院", "客户", "020");
    // The phrases are inserted with a bound parameter, so the list starts with three entries.
    for (const char *phrase : {"货款", "货运费", "退款"}) {
        Dataset q(p.db, "fixture");
        q.sql({"insert into x_zyb(zymc) values(:z)"});
        q.param("z").setString(QString::fromUtf8(phrase));
        q.exec();
    }
    QStringList partyList;
    onDialog([&](QDialog &d, DialogControls &u) {
        EXPECT_EQ(d.windowTitle(), "新增支出");
        EXPECT_EQ(u.Label5->text(), "供应商名称");
        u.Edit2->setText("50");
        click(u.BitBtn1);
        EXPECT_EQ(p.prompter.lastMessage(), "供应商名称不能为空！");

        // Two suppliers start with the text: the list, its second row chosen.
        u.Edit5->setText("华");
        // The nested handler answers the party list: it records the listed names, moves to the
        // second row (index 1) and returns 6 as the result; the checks below show that row taken.
        p.prompter.dialogs.push_back([&](QDialog &) {
            partyList = columnOf(p.dm->qdckh, "khmc");
            p.dm->qdckh.setRecNo(1);
            return 6;
        });
        click(u.BitBtn5);
        // The expense dialog looks up suppliers, so the customer 华南医院 is not listed.
        EXPECT_TRUE(p.session.PickSuppliers);
        EXPECT_EQ(u.Edit5->text(), "华东医药");
        EXPECT_EQ(u.Edit7->text(), "0571");

        // Phrases by prefix: two give the list, one is taken, none leaves the text.
        u.Edit1->setText("货");
        p.prompter.dialogs.push_back([&](QDialog &) {
            p.dm->qzy.setRecNo(1);
            return 6;
        });
        click(u.BitBtn4);
        EXPECT_EQ(u.Edit1->text(), "货运费");
        u.Edit1->setText("退");
        click(u.BitBtn4);
        EXPECT_EQ(u.Edit1->text(), "退款");
        u.Edit1->setText("无此摘要");
        click(u.BitBtn4);
        EXPECT_EQ(u.Edit1->text(), "无此摘要");
        EXPECT_FALSE(p.dm->qzy.active());

        // Saving the unmatched summary adds it to x_zyb, which grows from 3 to 4.
        click(u.BitBtn1);
    });
    click(ui().BitBtn102);

    QStringList shown;
    for (const auto &r : p.prompter.records)
        if (r.kind == "dialog")
            shown << r.text;
    // Only two lookups show a dialog, one for the party and one for 货; the single match for 退
    // opens none.
    EXPECT_EQ(shown, (QStringList{"Formxzzc", "Formdckhxx", "Formdczyxx"}));
    EXPECT_EQ(partyList, (QStringList{"华北制药", "华东医药"}));
    EXPECT_EQ(record("HK25010500100001"),
              "HK25010500100001|||无此摘要|50.0|2025-01-05 00:00:00|007|0571|华东医药|应付款");
    EXPECT_EQ(p.count("x_zyb"), 4);
    EXPECT_EQ(columnOf(p.dm->qzccx, "zddh"), QStringList{"HK25010500100001"});
    // The expense page shows income 0 and expense 50, so the balance is 0 − 50 = −50.
    EXPECT_EQ(totals("sbcw2"), (QStringList{"0", "50", "-50"}));
}

TEST_F(FinanceTabTest, ListsByPartyAndPeriodWithTheTotalsOfBothKinds)
{
    // Each row holds a number, a party, a date, an amount and an optional kind and document
    // number; kind 应付款 makes it an expense.
    const RecordRow rows[] = {
        {"HK01", "甲医院", "2024-12-31", 100},
        {"HK02", "甲医院", "2025-01-01", 10},
        {"HK03", "乙医院", "2025-01-15", 20},
        {"HK04", "甲医院", "2025-01-31", 30}, // on the to-date
        {"HK05", "甲医院", "2025-02-01", 40},
        {"HK06", "甲供应", "2025-01-10", 5, "应付款"},
        {"HK07", "丙公司", "2025-01-10", 7, "应付款"},
    };
    for (const RecordRow &r : rows)
        addRecord(p, r);
    // For example, 甲 in January gives income HK02 10 + HK04 30 = 40 and expense HK06 5, so 35;
    // HK04 on the to-date is included. With no filter, income is 100+10+20+30+40 = 200 and expense
    // 5+7 = 12. An empty date leaves that end open.
    const struct {
        const char *name, *from, *to;
        QStringList income, expense, totals;
    } cases[] = {
        {"甲", "2025-01-01", "2025-01-31", {"HK02", "HK04"}, {"HK06"}, {"40", "5", "35"}},
        {"",
         "",
         "",
         {"HK01", "HK02", "HK03", "HK04", "HK05"},
         {"HK06", "HK07"},
         {"200", "12", "188"}},
        {"", "2025-01-31", "", {"HK04", "HK05"}, {}, {"70", "0", "70"}},
        {"", "", "2025-01-01", {"HK01", "HK02"}, {}, {"110", "0", "110"}},
        {"医院", "2025-01-01", "2025-01-31", {"HK02", "HK03", "HK04"}, {}, {"60", "0", "60"}},
        {"%", "", "", {}, {}, {"0", "0", "0"}}, // typed wildcards match themselves
        {"无此人", "", "", {}, {}, {"0", "0", "0"}},
    };
    for (const auto &c : cases) {
        // The same filter goes into both pages and both are queried, so each status bar must show
        // identical income and expense totals.
        for (QLineEdit *e : {ui().Edit75, ui().Edit78})
            e->setText(c.name);
        for (QLineEdit *e : {ui().Edit76, ui().Edit79})
            e->setText(c.from);
        for (QLineEdit *e : {ui().Edit77, ui().Edit80})
            e->setText(c.to);
        click(ui().BitBtn92);
        click(ui().BitBtn101);
        EXPECT_EQ(columnOf(p.dm->qsrcx, "zddh"), c.income) << c.name << c.from << c.to;
        EXPECT_EQ(columnOf(p.dm->qzccx, "zddh"), c.expense) << c.name << c.from << c.to;
        EXPECT_EQ(totals("sbcw1"), c.totals) << c.name << c.from << c.to;
        EXPECT_EQ(totals("sbcw2"), c.totals) << c.name << c.from << c.to;
    }
    // The grid shows the list with its serial numbers and titles.
    DataGrid *grid = ui().DBGridEh3;
    // The expense grid's titles start after the serial column, and the last case (无此人) left it
    // empty.
    EXPECT_EQ(grid->titleOf(2), "入库单号");
    EXPECT_EQ(grid->model()->rowCount(), 0);

    // Each page's filter is its own.
    ui().Edit75->setText("乙");
    ui().Edit78->clear();
    click(ui().BitBtn92);
    click(ui().BitBtn101);
    EXPECT_EQ(totals("sbcw1"), (QStringList{"20", "0", "20"}));
    EXPECT_EQ(totals("sbcw2"), (QStringList{"200", "12", "188"}));
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(FinanceTabTest, ADateThatIsNoDateStopsTheQueryWithTheListClosed)
{
    addRecord(p, {"HK01", "甲医院", "2025-01-02", 10});
    click(ui().BitBtn92);
    ASSERT_EQ(ui().DBGridEh2->model()->rowCount(), 1);
    // There is no 32 January, so the query stops with one error, the dataset closed and the grid
    // emptied.
    ui().Edit77->setText("2025-01-32");
    click(ui().BitBtn92);
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_FALSE(p.dm->qsrcx.active());
    EXPECT_EQ(ui().DBGridEh2->model()->rowCount(), 0);
}

TEST_F(FinanceTabTest, MonthAndYearRadiosPresetTheDatesWithoutQuerying)
{
    // The year radio uses the fixture's clock, which is in 2025.
    ui().rbsr2->setChecked(true);
    EXPECT_EQ(ui().Edit76->text(), "2025-01-01");
    EXPECT_EQ(ui().Edit77->text(), "2025-12-31");
    // With the clock moved to 10 February 2024, the month preset ends on the 29th, because 2024 is
    // a leap year.
    p.session.clock = [] { return QDateTime(QDate(2024, 2, 10), QTime(9, 0)); };
    ui().rbsr1->setChecked(true);
    EXPECT_EQ(ui().Edit76->text(), "2024-02-01");
    EXPECT_EQ(ui().Edit77->text(), "2024-02-29");
    ui().rbzc2->setChecked(true);
    EXPECT_EQ(ui().Edit79->text(), "2024-01-01");
    EXPECT_EQ(ui().Edit80->text(), "2024-12-31");
    EXPECT_EQ(ui().Edit76->text(), "2024-02-01"); // the other page keeps its dates
    // Presetting the dates queries neither page.
    EXPECT_FALSE(p.dm->qsrcx.active());
    EXPECT_FALSE(p.dm->qzccx.active());
}

TEST_F(FinanceTabTest, DeleteAsksThenGivesTheAmountBackToItsDocument)
{
    addHeader(p, {"XS250105000001", "甲医院", "jyy", "出库单", 100, 150});
    // This header has an empty number, like HK01's document field, so a delete of HK01 must leave
    // its 1.0/1.0 unchanged.
    addHeader(p, {"", "无单号", "", "出库单", 1, 1}); // must not take an entry's empty number
    addRecord(p, {"HK01", "甲医院", "2025-01-02", 30});
    addRecord(p, {"HK02", "甲医院", "2025-01-03", 100, "应收款", "XS250105000001"});
    // The expense list was never opened, so delete asks nothing.
    click(ui().BitBtn104); // the expense list was never opened: nothing
    EXPECT_TRUE(p.prompter.records.empty());

    click(ui().BitBtn92);
    // The first question is declined, so nothing is deleted; the next two are accepted.
    p.prompter.answers = {false, true, true};
    click(ui().BitBtn95);
    EXPECT_EQ(p.count("x_hkb"), 2);
    click(ui().BitBtn95); // the first row: an entry of this tab
    EXPECT_EQ(columnOf(p.dm->qsrcx, "zddh"), QStringList{"HK02"});
    EXPECT_EQ(p.scalar("select group_concat(yfkje || '/' || wfkje) from x_djhzb"),
              "100.0/150.0,1.0/1.0");
    // HK02's 100 moves back to its document: yfkje goes from 100 to 0 and wfkje from 150 to 250.
    click(ui().BitBtn95); // booked against the document: its amount goes back
    EXPECT_EQ(p.scalar("select group_concat(yfkje || '/' || wfkje) from x_djhzb"),
              "0.0/250.0,1.0/1.0");
    EXPECT_EQ(p.count("x_hkb"), 0);
    EXPECT_EQ(totals("sbcw1"), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(p.prompter.questions(), QStringList(3, "您确定要删除你选择的这条记录吗？"));
    EXPECT_EQ(p.prompter.records[0].caption, "询问");

    click(ui().BitBtn95); // an empty list asks nothing
    EXPECT_EQ(p.prompter.questions().size(), 3);
}

TEST_F(FinanceTabTest, ADeleteThatFailsLeavesTheDocumentAsItWas)
{
    addHeader(p, {"XS250105000001", "甲医院", "jyy", "出库单", 100, 150});
    addRecord(p, {"HK02", "甲医院", "2025-01-03", 100, "应收款", "XS250105000001"});
    // The trigger makes the entry's delete fail.
    p.sql("create trigger keep_money before delete on x_hkb begin select raise(abort, 'locked'); "
          "end");
    click(ui().BitBtn92);
    p.prompter.answers = {true};
    click(ui().BitBtn95);
    ASSERT_EQ(p.prompter.errors().size(), 1);
    EXPECT_TRUE(p.prompter.errors()[0].contains("locked"));
    // The document's amounts are unchanged although the failed delete came with a change to them.
    EXPECT_EQ(p.scalar("select yfkje || '/' || wfkje from x_djhzb"), "100.0/150.0");
    EXPECT_EQ(p.count("x_hkb"), 1);
}

TEST_F(FinanceTabTest, APhraseThatCannotBeAddedLeavesTheEntrySaved)
{
    // Every insert into the phrase table fails.
    p.sql("create trigger no_phrase before insert on x_zyb begin select raise(abort, 'full'); end");
    onDialog([&](QDialog &, DialogControls &u) {
        u.Edit1->setText("新摘要");
        u.Edit2->setText("8");
        u.Edit5->setText("甲医院");
        click(u.BitBtn1);
    });
    click(ui().BitBtn93);
    // The failed phrase insert neither undoes the entry nor shows an error.
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据保存成功！"});
    EXPECT_TRUE(p.prompter.errors().isEmpty());
    EXPECT_EQ(p.count("x_hkb"), 1);
    EXPECT_EQ(p.count("x_zyb"), 0);
}

TEST_F(FinanceTabTest, EnteringAPageListsItAndClosesTheOther)
{
    addRecord(p, {"HK01", "甲医院", "2025-01-02", 10});
    addRecord(p, {"HK02", "乙公司", "2025-01-02", 4, "应付款"});
    click(ui().BitBtn92);
    // Entering the expense page closes the income list and queries its own; its bar shows income
    // 10, expense 4, balance 6.
    ui().PageControl2->setCurrentWidget(ui().TabSheet22);
    EXPECT_FALSE(p.dm->qsrcx.active());
    EXPECT_EQ(columnOf(p.dm->qzccx, "zddh"), QStringList{"HK02"});
    EXPECT_EQ(totals("sbcw2"), (QStringList{"10", "4", "6"}));
    // The reconciliation page leaves the expense list as it was.
    ui().PageControl2->setCurrentWidget(ui().TabSheet23); // the reconciliation: nothing here
    EXPECT_TRUE(p.dm->qzccx.active());
    ui().PageControl2->setCurrentWidget(ui().TabSheet21);
    EXPECT_FALSE(p.dm->qzccx.active());
    EXPECT_EQ(columnOf(p.dm->qsrcx, "zddh"), QStringList{"HK01"});
}

TEST_F(FinanceTabTest, PartyPickOnThePageFillsTheNameFilter)
{
    addParty(p, "甲医院", "客户", "", "jyy");
    addParty(p, "甲供应", "供应商", "", "jgy");
    // yy matches 甲医院 through its search code jyy, since the match is on contained text.
    ui().Edit75->setText("yy"); // contains, by search code too
    ui().BitBtn97->click();
    EXPECT_EQ(ui().Edit75->text(), "甲医院");
    // The income page picks customers and the expense page suppliers, which the PickSuppliers flag
    // shows after each pick.
    EXPECT_FALSE(p.session.PickSuppliers);
    ui().Edit78->setText("甲");
    ui().BitBtn98->click();
    EXPECT_EQ(ui().Edit78->text(), "甲供应");
    EXPECT_TRUE(p.session.PickSuppliers);
    ui().Edit75->setText("无此人");
    ui().BitBtn97->click();
    EXPECT_EQ(ui().Edit75->text(), "无此人");
    // With no match, the text stays, the party query is closed and no dialog or message appears.
    EXPECT_FALSE(p.dm->qdckh.active());
    EXPECT_TRUE(p.prompter.records.empty()); // no list shown, no message
}

TEST_F(FinanceTabTest, NameAndDateButtonsShowWhileTheirBoxHasTheFocus)
{
    // Focus changes only take effect in an active window, so the window is shown and awaited
    // first.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Each button shows only while its box has focus: BitBtn97 with Edit75, BitBtn75 with Edit76
    // and BitBtn91 with Edit77.
    EXPECT_FALSE(ui().BitBtn97->isVisible());
    ui().Edit75->setFocus();
    EXPECT_TRUE(ui().BitBtn97->isVisible());
    ui().Edit76->setFocus();
    EXPECT_FALSE(ui().BitBtn97->isVisible());
    EXPECT_TRUE(ui().BitBtn75->isVisible());
    ui().Edit77->setFocus();
    EXPECT_FALSE(ui().BitBtn75->isVisible());
    EXPECT_TRUE(ui().BitBtn91->isVisible());
}

TEST_F(FinanceTabTest, ExportWritesTheShownListOnly)
{
    click(ui().BitBtn96); // closed list: nothing
    EXPECT_TRUE(p.prompter.records.empty());
    addRecord(p, {"HK01", "甲医院", "2025-01-02", 10});
    click(ui().BitBtn92);
    const QString file = p.dir() + "income.xls";
    // The queued path answers the save-file question.
    p.prompter.paths = {file};
    click(ui().BitBtn96);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});
    p.prompter.clear();
    // Only the income list was queried, so exporting the expense list does nothing.
    click(ui().BitBtn105); // the expense list is not open
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(FinanceTabTest, ADialogThatFailsToStartStillRequeriesTheList)
{
    // A stored number whose serial is not digits: no new number can be drawn.
    addRecord(p, {"HK250105001ABCDE", "甲医院", "2025-01-02", 10});
    click(ui().BitBtn93);
    ASSERT_EQ(p.prompter.errors().size(), 1);
    EXPECT_TRUE(p.prompter.errors()[0].contains("HK250105001ABCDE"));
    // Although the dialog never opens, the list is still queried and the totals are filled: 10, 0
    // and 10.
    EXPECT_EQ(columnOf(p.dm->qsrcx, "zddh"), QStringList{"HK250105001ABCDE"});
    EXPECT_EQ(totals("sbcw1"), (QStringList{"10", "0", "10"}));
}
