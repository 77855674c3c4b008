/*
 * GUI tests for booking, taking back and exporting receipts and payments from the document summary
 * tab. The fixture seeds three headers, sets the period, shows the tab and runs the query. Before
 * clicking the button that opens the payment dialog, a test queues a handler with onDialog. The
 * handler then runs on that dialog, and its return value becomes the dialog's result. Outcomes are
 * checked through the prompter's recorded messages, direct SQL on x_hkb, x_djhzb and x_zyb, and
 * the datasets qdjhz and qhkmxcx behind the tab's grids.
 */
#include "data/dataset.h"
#include "documents/documentcontrols.h"
#include "documents/documentpaymentdialog.h"
#include "documents/documentsummarytab.h"
#include "fixture.h"
#include "platform/datagrid.h"
#include "platform/pickdialog.h"

#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <functional>

namespace
{

// The summary tab over two sales documents and one purchase document, listed from 2024-12-06
// to 2025-01-05 with the lower tabs shown (the main window hides them).
class ReceiptsTest : public ProgramTest
{
protected:
    // Seeded amounts as paid|unpaid: XS250105000001 is 0|250, XS250105000002 is 0|10 and
    // RK250105000001 is 100|400. Every later amount check is traced from these.
    ReceiptsTest()
    {
        // The first test expects this operator code in x_hkb.czy after a save.
        p.session.CurrentOperatorCode = "007";
        p.sql("insert into x_djhzb(djh,khmc,khzjh,khdh,drq,djlx,zsl,zje,yfkje,wfkje) values"
              "('XS250105000001','华东医药','hdyy','0571-1','2025-01-05 00:00:00','出库单',10,"
              "250,0,250),"
              "('XS250105000002','北京同仁堂','bjtrt','010-2','2025-01-05 00:00:00','出库单',1,"
              "10,0,10),"
              "('RK250105000001','国药供应','gygy','021-3','2025-01-05 00:00:00','入库单',5,500,"
              "100,400)");
        u.Edit19->setText("2024-12-06");
        u.Edit20->setText("2025-01-05");
        window.resize(1000, 700);
        window.show();
        query();
    }

    // BitBtn20 reruns the header query with the current period and document kind.
    void query() { QTest::mouseClick(u.BitBtn20, Qt::LeftButton); }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Clicks the centre of column 1 of the row in dbgrid3, the header grid, so the tab gets a real
    // mouse selection; this is the selection it remembers, as rememberedHeader checks.
    void clickRow(int row)
    {
        DataGrid *g = u.dbgrid3;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, 1)).center());
    }

    // The next dialog is "还款管理": shown, handed to f, and its result returned.
    void onDialog(std::function<void(DocumentPaymentDialog &, RepaymentControls &)> f)
    {
        // The lambda captures f by value because it runs later, inside the click that opens the
        // dialog, after onDialog has returned.
        p.prompter.dialogs.push_back([f](QDialog &d) {
            // A reference dynamic_cast throws std::bad_cast if the next dialog is of another type,
            // which fails the test.
            auto &form = dynamic_cast<DocumentPaymentDialog &>(d);
            // Showing the form makes the isVisible checks meaningful: a successful save hides it,
            // and a refused one leaves it shown.
            form.show();
            RepaymentControls controls{&form};
            f(form, controls);
            return form.result();
        });
    }
    // Enters an amount (and optionally a summary) and saves.
    void onPost(const QString &amount, const QString &summary = {}, const QString &date = {})
    {
        // [=] copies the strings because the handler outlives this call.
        onDialog([=](DocumentPaymentDialog &, RepaymentControls &x) {
            x.Edit9->setText(amount);
            x.Edit8->setText(summary);
            // With no date given, the dialog keeps its default date, 2025-01-05 in this fixture.
            if (!date.isEmpty())
                x.Edit10->setText(date);
            QTest::mouseClick(x.spSkinButton1, Qt::LeftButton);
        });
    }

    // Paid and unpaid of one header as yfkje|wfkje. The database prints reals with a decimal
    // point, e.g. 100.0|150.0, while Dataset::asString gives 100.
    QString header(const QString &djh)
    {
        return p.scalar("select yfkje||'|'||wfkje from x_djhzb where djh='" + djh + "'");
    }
    // The header the tab currently stands on, read from qdjhz, the dataset behind the header grid.
    QString currentHeader() { return p.dm->qdjhz.field("djh").asString(); }
    QStringList records(const char *field = "hkje")
    {
        const Dataset &q = p.dm->qhkmxcx;
        QStringList out;
        // A closed qhkmxcx gives an empty list instead of being read.
        for (int r = 0; q.active() && r < q.recordCount(); ++r)
            out << q.value(r, q.fieldIndex(field)).asString();
        return out;
    }

    // window is declared before tab, so it exists when tab is made its child; the window then owns
    // the tab.
    QWidget window;
    DocumentSummaryTab *tab = new DocumentSummaryTab(p.session, &window);
    // Declared after tab, so the tab pointer is set before its controls are looked up.
    SummaryControls u{tab};
};

} // namespace

TEST_F(ReceiptsTest, AReceiptIsBookedAgainstTheSalesDocumentAndMovesItsAmounts)
{
    // TabSheet10 is the lower tab whose list follows the clicked header; records() reads that
    // list.
    u.pgg2->setCurrentWidget(u.TabSheet10);
    clickRow(0);
    ASSERT_EQ(currentHeader(), "XS250105000001");
    onDialog([&](DocumentPaymentDialog &d, RepaymentControls &x) {
        EXPECT_EQ(d.windowTitle(), "应收管理");
        EXPECT_EQ(x.Label1->text(), "销售单号");
        EXPECT_EQ(x.Label2->text(), "客户名称");
        EXPECT_EQ(x.Label12->text(), "本张单销售总额");
        EXPECT_EQ(x.Label5->text(), "本张单据已收款");
        EXPECT_EQ(x.Label8->text(), "收款摘要");
        EXPECT_EQ(x.Label9->text(), "收款金额");
        // Edit12 is the total, Edit4 the unpaid and Edit5 the paid amount. Edit6 already holds the
        // entry number that is stored as zddh after the save.
        const std::pair<QLineEdit *, const char *> shown[] = {{x.Edit1, "XS250105000001"},
                                                              {x.Edit2, "华东医药"},
                                                              {x.Edit12, "250"},
                                                              {x.Edit4, "250"},
                                                              {x.Edit5, "0"},
                                                              {x.Edit11, "0571-1"},
                                                              {x.Edit6, "HK25010500100001"},
                                                              {x.Edit7, ""},
                                                              {x.Edit8, ""},
                                                              {x.Edit9, ""},
                                                              {x.Edit10, "2025-01-05"}};
        for (const auto &[box, text] : shown)
            EXPECT_EQ(box->text(), QString::fromUtf8(text)) << box->objectName().toStdString();
        for (QLineEdit *box : {x.Edit1, x.Edit2, x.Edit12, x.Edit4, x.Edit5, x.Edit11, x.Edit6})
            EXPECT_TRUE(box->isReadOnly());
        EXPECT_FALSE(x.Edit3->isVisible());
        EXPECT_TRUE(x.BitBtn1->isVisible()); // the date button stays shown in this dialog
        EXPECT_EQ(x.Edit8->maxLength(), 255);

        // Edit7 is stored as sddh, Edit8 as zy and Edit9 as hkje.
        x.Edit7->setText("S-1");
        x.Edit8->setText("首付款");
        x.Edit9->setText("100");
        QTest::mouseClick(x.spSkinButton1, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    // The dialog opens and the queued handler runs inside this click.
    click(u.spSkinButton7);

    EXPECT_EQ(p.prompter.messages(), QStringList{"数据保存成功！"});
    // czy comes from the session operator, lxdh from the header's phone and bz is the receivable
    // kind.
    EXPECT_EQ(p.scalar("select zddh||'|'||sddh||'|'||qkdh||'|'||zy||'|'||hkje||'|'||djrq||'|'||"
                       "czy||'|'||lxdh||'|'||khmc||'|'||bz from x_hkb"),
              "HK25010500100001|S-1|XS250105000001|首付款|100.0|2025-01-05 00:00:00|007|0571-1|"
              "华东医药|应收款");
    // Unpaid 250 - 100 = 150; the other sales header is untouched.
    EXPECT_EQ(header("XS250105000001"), "100.0|150.0");
    EXPECT_EQ(header("XS250105000002"), "0.0|10.0");
    // The list of the tab and the headers show the new state at once.
    EXPECT_EQ(records(), QStringList{"100"});
    EXPECT_EQ(currentHeader(), "XS250105000001");
    // qdjhz was reopened, so it shows the stored 150 without another query.
    EXPECT_EQ(p.dm->qdjhz.field("wfkje").asString(), "150");

    // A second receipt with the same summary: rounded to cents (ties to even), the phrase kept
    // once.
    p.prompter.clear();
    onPost("0.125", "首付款");
    click(u.spSkinButton7);
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据保存成功！"});
    // 0.125 rounds to 0.12, so paid is 100 + 0.12 = 100.12 and unpaid 150 - 0.12 = 149.88.
    EXPECT_EQ(header("XS250105000001"), "100.12|149.88");
    EXPECT_EQ(p.scalar("select count(*) from x_zyb where zymc='首付款'"), "1");
    // The second entry number follows the first.
    EXPECT_EQ(records("zddh"), (QStringList{"HK25010500100001", "HK25010500100002"}));
}

TEST_F(ReceiptsTest, APaymentIsBookedAgainstAPurchaseDocumentOnly)
{
    // Each opener refuses the other kind of document.
    click(u.spSkinButton1);
    // spSkinButton1 opens the payment dialog and refuses the current sales header; spSkinButton7
    // opens the receipt dialog and refuses a purchase header.
    EXPECT_EQ(p.prompter.messages(), QStringList{"请选择入库单"});
    // rrb1 switches the listed kind to purchase documents; the query must run again to list them.
    u.rrb1->setChecked(true);
    query();
    p.prompter.clear();
    click(u.spSkinButton7);
    EXPECT_EQ(p.prompter.messages(), QStringList{"请选择出库单"});
    // Neither refusal writes a record.
    EXPECT_EQ(p.count("x_hkb"), 0);

    p.prompter.clear();
    onDialog([](DocumentPaymentDialog &d, RepaymentControls &x) {
        EXPECT_EQ(d.windowTitle(), "应付管理");
        EXPECT_EQ(x.Label1->text(), "进货单号");
        EXPECT_EQ(x.Label2->text(), "供应商名称");
        EXPECT_EQ(x.Label12->text(), "本张单采购总额");
        EXPECT_EQ(x.Label5->text(), "本张单据已付款");
        EXPECT_EQ(x.Label8->text(), "付款摘要");
        EXPECT_EQ(x.Label9->text(), "付款金额");
        // Edit5 shows the 100 already paid on the purchase header.
        EXPECT_EQ(x.Edit5->text(), "100");
        x.Edit9->setText("50");
        QTest::mouseClick(x.spSkinButton1, Qt::LeftButton);
    });
    u.pgg2->setCurrentWidget(u.TabSheet11);
    click(u.spSkinButton1);
    // bz is the payable kind and qkdh is the purchase document number.
    EXPECT_EQ(p.scalar("select qkdh||'|'||bz||'|'||hkje from x_hkb"), "RK250105000001|应付款|50.0");
    // Paid 100 + 50 = 150 and unpaid 400 - 50 = 350.
    EXPECT_EQ(header("RK250105000001"), "150.0|350.0");
    EXPECT_EQ(records(), QStringList{"50"});
}

TEST_F(ReceiptsTest, AnIncompleteOrUnreadableEntryWritesNothingAndKeepsTheDialogOpen)
{
    // The pointer to member picks which box of RepaymentControls to spoil, so one loop drives
    // every case.
    struct Case {
        QLineEdit *RepaymentControls::*box;
        const char *text;
        const char *message; // a refusal, or empty for the error box
    };
    // The two date cases and the unreadable amount expect an error box instead of a message.
    const Case cases[] = {
        {&RepaymentControls::Edit1, "", "欠款单号不能为空！"},
        {&RepaymentControls::Edit2, "", "客户名称单号不能为空！"},
        {&RepaymentControls::Edit9, "", "还款金额不能为空！"},
        {&RepaymentControls::Edit9, "十元", ""},
        {&RepaymentControls::Edit10, "2025/01/05", ""},
        {&RepaymentControls::Edit10, "", ""},
    };
    onDialog([&](DocumentPaymentDialog &d, RepaymentControls &x) {
        for (const Case &c : cases) {
            // The box is restored at the end of each case, so each case spoils only one field.
            const QString before = (x.*c.box)->text();
            // A valid amount is set first; in the Edit9 cases the next line overwrites it.
            x.Edit9->setText("20");
            (x.*c.box)->setText(QString::fromUtf8(c.text));
            // Cleared so that each case counts only its own prompts.
            p.prompter.clear();
            QTest::mouseClick(x.spSkinButton1, Qt::LeftButton);
            const std::string what = (x.*c.box)->objectName().toStdString() + " " + c.text;
            // An empty message string means the first character is the terminator.
            if (*c.message) {
                EXPECT_EQ(p.prompter.messages(), QStringList{c.message}) << what;
            } else {
                EXPECT_EQ(p.prompter.errors().size(), 1) << what;
                EXPECT_TRUE(p.prompter.messages().isEmpty()) << what;
            }
            EXPECT_TRUE(d.isVisible()) << what;
            (x.*c.box)->setText(before);
        }
        // spSkinButton2 leaves the dialog without saving.
        QTest::mouseClick(x.spSkinButton2, Qt::LeftButton);
    });
    click(u.spSkinButton7);
    // No record, no summary phrase and no change to the header are left behind by any refused
    // save.
    EXPECT_EQ(p.count("x_hkb"), 0);
    EXPECT_EQ(p.count("x_zyb"), 0);
    EXPECT_EQ(header("XS250105000001"), "0.0|250.0");
}

TEST_F(ReceiptsTest, LeavingTheDialogReopensTheHeadersOnTheOneLastClicked)
{
    // The click stores header iid 2 both in the tab and in the session.
    clickRow(1);
    ASSERT_EQ(tab->rememberedHeader(), 2);
    ASSERT_EQ(p.session.CurrentRowIid, 2);
    p.dm->qdjhz.first(); // moved by the keyboard: the dialog takes this header
    onDialog([](DocumentPaymentDialog &d, RepaymentControls &x) {
        EXPECT_EQ(x.Edit1->text(), "XS250105000001");
        QTest::mouseClick(x.spSkinButton2, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    // After leaving, the headers are reopened and the tab returns to iid 2, not to the keyboard
    // position.
    click(u.spSkinButton7);
    EXPECT_EQ(p.count("x_hkb"), 0);
    EXPECT_TRUE(p.prompter.messages().isEmpty());
    EXPECT_EQ(currentHeader(), "XS250105000002");

    // A header no longer listed: the first one stays current.
    p.sql("delete from x_djhzb where iid=2");
    // The empty handler returns the dialog's untouched result, so the dialog is simply left.
    onDialog([](DocumentPaymentDialog &, RepaymentControls &) {});
    click(u.spSkinButton7);
    EXPECT_EQ(currentHeader(), "XS250105000001");
}

TEST_F(ReceiptsTest, ADocumentDeletedMeanwhileTakesNoMoneyAndAFailedUpdateUndoesTheRecord)
{
    onDialog([&](DocumentPaymentDialog &d, RepaymentControls &x) {
        // The header is deleted while the dialog is open, after the dialog has read it.
        p.sql("delete from x_djhzb where djh='XS250105000001'");
        x.Edit9->setText("100");
        QTest::mouseClick(x.spSkinButton1, Qt::LeftButton);
        EXPECT_EQ(p.prompter.errors(), QStringList{"单据XS250105000001已不存在，不能登记款项！"});
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(x.spSkinButton2, Qt::LeftButton);
    });
    click(u.spSkinButton7);
    EXPECT_EQ(p.count("x_hkb"), 0);

    // The record and the header's amounts are written together or not at all.
    p.prompter.clear();
    // The trigger makes every update of x_djhzb fail, so saving the header's new amounts fails.
    p.sql("create trigger refuse before update on x_djhzb begin select raise(abort,'磁盘已满'); "
          "end");
    // XS250105000001 is gone, so the dialog now books against XS250105000002, the current header.
    onPost("5", "新摘要");
    click(u.spSkinButton7);
    // One error box, and the record insert and the new phrase are both undone with the failed
    // update.
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(p.count("x_hkb"), 0);
    EXPECT_EQ(p.count("x_zyb"), 0);
    EXPECT_EQ(header("XS250105000002"), "0.0|10.0");
}

TEST_F(ReceiptsTest, TheDateButtonAndTheSummaryPhrasePick)
{
    // Three phrases, two of them starting with the same character.
    p.sql("insert into x_zyb(zymc) values('首付款'),('首期'),('尾款')");
    onDialog([&](DocumentPaymentDialog &, RepaymentControls &x) {
        // The calendar opens on today; OK writes its date.
        x.Edit10->setText("2024-01-01");
        // Pushed inside the outer handler, so this accept answers the calendar dialog that the
        // next click opens.
        p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
        QTest::mouseClick(x.BitBtn1, Qt::LeftButton);
        // The calendar opens on the session's today, so OK writes 2025-01-05 over the typed
        // 2024-01-01.
        EXPECT_EQ(x.Edit10->text(), "2025-01-05");
        EXPECT_TRUE(x.BitBtn1->isVisible());

        // One phrase starting with the text: taken without a list.
        x.Edit8->setText("尾");
        // BitBtn4 looks up summary phrases that start with the typed text.
        QTest::mouseClick(x.BitBtn4, Qt::LeftButton);
        EXPECT_EQ(x.Edit8->text(), "尾款");
        // None: nothing changes.
        x.Edit8->setText("无");
        QTest::mouseClick(x.BitBtn4, Qt::LeftButton);
        EXPECT_EQ(x.Edit8->text(), "无");
        // Several: the list, and the row chosen there.
        x.Edit8->setText("首");
        // The list shows only the two matching phrases; the handler moves qzy to the chosen one
        // and answers mrYes to take it.
        p.prompter.dialogs.push_back([&](QDialog &) {
            EXPECT_EQ(p.dm->qzy.recordCount(), 2);
            p.dm->qzy.locate("zymc", "首期");
            return int(mrYes);
        });
        QTest::mouseClick(x.BitBtn4, Qt::LeftButton);
        EXPECT_EQ(x.Edit8->text(), "首期");
        // qzy is closed again after the pick.
        EXPECT_FALSE(p.dm->qzy.active());
        QTest::mouseClick(x.spSkinButton2, Qt::LeftButton);
    });
    click(u.spSkinButton7);
    QStringList dialogs;
    for (const auto &r : p.prompter.records)
        if (r.kind == "dialog")
            dialogs << r.caption;
    // Dialogs in the order they opened; the single-match and no-match picks opened no list.
    EXPECT_EQ(dialogs, (QStringList{"应收管理", "选择日期", "摘要信息查询"}));
}

TEST_F(ReceiptsTest, TakingARecordBackGivesItsAmountBackAndListsTheRestByDate)
{
    // Paid 135 = 100 + 30 + 5 from the three records below, and unpaid 250 - 135 = 115.
    p.sql("update x_djhzb set yfkje=135,wfkje=115 where djh='XS250105000001'");
    // The fourth record shares its entry number with the first but belongs to another document, so
    // a delete that matched on the entry number alone would take both.
    p.sql("insert into x_hkb(zddh,qkdh,hkje,djrq,bz,khmc) values"
          "('HK25010500100001','XS250105000001',100,'2025-01-05 00:00:00','应收款','华东医药'),"
          "('HK25010500100002','XS250105000001',30,'2025-01-03 00:00:00','应收款','华东医药'),"
          "('HK25010500100003','XS250105000001',5,'2025-01-01 00:00:00','应收款','华东医药'),"
          "('HK25010500100001','XS250105000002',7,'2025-01-05 00:00:00','应收款','北京同仁堂')");

    // Nothing listed: nothing to take back or export.
    click(u.spSkinButton8);
    click(u.spSkinButton9);
    // Neither the take-back nor the export prompted anything.
    EXPECT_TRUE(p.prompter.records.empty());

    u.pgg2->setCurrentWidget(u.TabSheet10);
    clickRow(0);
    EXPECT_EQ(records(), (QStringList{"100", "30", "5"})); // by entry number
    // A plain grid: its titles do not sort the records.
    QHeaderView *titles = u.DBGrid13->horizontalHeader();
    // Clicks the title of column 5.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(5) + 5, titles->height() / 2));
    EXPECT_EQ(records(), (QStringList{"100", "30", "5"}));

    click(u.spSkinButton8); // answered No
    // The question names the current record, the first one listed.
    EXPECT_EQ(p.prompter.questions(),
              QStringList{"您确定要删除自动单号为：HK25010500100001记录吗？"});
    EXPECT_EQ(p.count("x_hkb"), 4);

    // A yes is queued for the next question.
    p.prompter.answers.push_back(true);
    click(u.spSkinButton8);
    // Paid 135 - 100 = 35 and unpaid 115 + 100 = 215.
    EXPECT_EQ(header("XS250105000001"), "35.0|215.0");
    // Only this record goes, not the other document's record with the same entry number.
    EXPECT_EQ(p.scalar("select group_concat(hkje) from x_hkb"), "30.0,5.0,7.0");
    EXPECT_EQ(records(), (QStringList{"5", "30"})); // now by date
    EXPECT_EQ(currentHeader(), "XS250105000001");

    // The export of the listed records.
    const QString file = p.dir() + "receipts.xlsx";
    // The path returned by the save-file prompt.
    p.prompter.paths.push_back(file);
    click(u.spSkinButton9);
    EXPECT_TRUE(QFile::exists(file));

    // The amount goes back and the record goes, both or neither.
    p.sql("create trigger refuse before delete on x_hkb begin select raise(abort,'只读'); end");
    p.prompter.clear();
    p.prompter.answers.push_back(true);
    click(u.spSkinButton8);
    // One error box; the header keeps 35|215 and three records remain.
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(header("XS250105000001"), "35.0|215.0");
    EXPECT_EQ(p.count("x_hkb"), 3);
}
