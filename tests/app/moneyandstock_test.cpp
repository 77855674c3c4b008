// Money and stock through the whole window across reopening, line edits, deletes and closing:
// each document's header and each batch's stock checked against figures worked out by hand.
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "documents/documentcontrols.h"
#include "documents/documentlines.h"
#include "documents/documentpaymentdialog.h"
#include "documents/workinglineeditdialog.h"
#include "platform/datagrid.h"
#include "platform/pickdialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace
{

const QString TooMuch = QStringLiteral("数量超出库存数量，不能出库！");

class MoneyAndStockTest : public ::testing::Test
{
protected:
    MoneyAndStockTest()
    {
        p.prompter.dialogs.push_back([](QDialog &d) {
            auto &dl = static_cast<LoginDialog &>(d);
            named<QLineEdit>(&dl, "Edit1")->setText(TestProgram::password);
            QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
            return dl.result();
        });
        EXPECT_TRUE(main.onShow());
        main.resize(1200, 800);
        main.show();
        EXPECT_EQ(p.settings->refuseBeyondStock.text(), "Y"); // the stock check is on
        p.prompter.clear();
    }

    // One line of the one goods name, in a batch, typed into the tab's line editors and
    // confirmed with "输入完一行确定".
    void saleLine(const QString &batch, const QString &quantity, const QString &price = "5")
    {
        s.Edit6->setText("0.25g");
        s.Edit7->setText("阿莫西林");
        s.ComboBox1->setEditText("盒");
        s.Edit8->setText(price);
        s.Edit9->setText(quantity);
        s.Edit32->setText("华北制药");
        s.Edit36->setText(batch);
        s.Edit73->setText("2024-01");
        s.Edit37->setText("2026-12-31");
        QTest::mouseClick(s.BitBtn5, Qt::LeftButton);
    }
    void purchaseLine(const QString &batch, const QString &quantity, const QString &price)
    {
        r.Edit87->setText("0.25g");
        r.Edit89->setText("阿莫西林");
        r.ComboBox13->setEditText("盒");
        r.Edit90->setText(price);
        r.Edit91->setText(quantity);
        r.Edit93->setText("华北制药");
        r.Edit95->setText(batch);
        r.Edit97->setText("2024-01");
        r.Edit96->setText("2026-12-31");
        QTest::mouseClick(r.BitBtn81, Qt::LeftButton);
    }
    // A new purchase document of (batch, quantity, price) lines, saved; returns its number.
    QString buy(const QList<QStringList> &lines)
    {
        named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.purchaseEntryTab);
        r.Edit83->setText("国药公司");
        for (const QStringList &l : lines)
            purchaseLine(l[0], l[1], l[2]);
        const QString number = r.Edit82->text();
        QTest::mouseClick(r.BitBtn83, Qt::LeftButton);
        named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.salesEntryTab);
        return number;
    }

    // Money booked against a saved document through the summary tab's "新增收款" / "新增付款".
    void book(const QString &djh, const QString &amount)
    {
        const bool sales = djh.startsWith("XS");
        named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.documentSummaryTab);
        named<QRadioButton>(main.documentSummaryTab, sales ? "rrb2" : "rrb1")->setChecked(true);
        main.documentSummaryTab->onSearch();
        ASSERT_TRUE(p.dm->qdjhz.locate("djh", djh));
        main.documentSummaryTab->onSelectHeader();
        p.prompter.dialogs.push_back([amount](QDialog &d) {
            auto &x = static_cast<DocumentPaymentDialog &>(d);
            named<QLineEdit>(&x, "Edit9")->setText(amount);
            QTest::mouseClick(named<QAbstractButton>(&x, "spSkinButton1"), Qt::LeftButton);
            return x.result();
        });
        if (sales)
            main.documentSummaryTab->onAddReceipt();
        else
            main.documentSummaryTab->onAddPayment();
        EXPECT_EQ(p.prompter.lastMessage(), "数据保存成功！");
        named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.salesEntryTab);
        p.prompter.clear();
    }

    // The line edit dialog's controls, by name.
    struct LineEditControls {
        QObject *form;
        QAbstractButton *BitBtn1 = named<QAbstractButton>(form, "BitBtn1"),
                        *BitBtn2 = named<QAbstractButton>(form, "BitBtn2");
        QLineEdit *Edit5 = named<QLineEdit>(form, "Edit5"),
                  *Edit9 = named<QLineEdit>(form, "Edit9");
    };

    // A double click on the sales grid's line of that row; script handles the dialog.
    void editSalesLine(int row, std::function<int(LineEditControls &, QDialog &)> script)
    {
        p.prompter.dialogs.push_back([script](QDialog &d) {
            LineEditControls x{&d};
            return script(x, d);
        });
        const QRect cell = s.DBGrid1->visualRect(s.DBGrid1->model()->index(row, 2));
        QTest::mouseClick(s.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(s.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // "yfkje|wfkje" of a document's header, as stored.
    QString paid(const QString &djh)
    {
        return p.scalar("select yfkje || '|' || wfkje from x_djhzb where djh='" + djh + "'");
    }
    // "sl|je" of a batch's stock row.
    QString stock(const QString &batch)
    {
        DocLine l;
        l.ph = batch;
        l.yxrq = "2026-12-31";
        l.zl = "";
        l.jx = "";
        return stockOf(p, l).join('|');
    }
    QString savedLines(const QString &djh)
    {
        return p.scalar("select group_concat(ph || ':' || sl || ':' || jhdj, ',') from (select * "
                        "from x_djmxb where djh='" +
                        djh + "' order by iid)");
    }

    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
    SalesEntryControls s{main.salesEntryTab};
    PurchaseEntryControls r{main.purchaseEntryTab};
};

} // namespace

TEST_F(MoneyAndStockTest, ASalesHeaderHoldsWhatItsReceiptsSumToAtEverySave)
{
    buy({{"A", "50", "5"}});
    ASSERT_EQ(stock("A"), "50|250");

    // 25 at 5: total 125, then 100 and 20 received.
    s.Edit3->setText("甲医院");
    saleLine("A", "25");
    const QString sold = s.Edit2->text();
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    ASSERT_EQ(paid(sold), "0.0|125.0");
    book(sold, "100");
    book(sold, "20");
    ASSERT_EQ(paid(sold), "120.0|5.0");

    // Reopened, a line opened and confirmed unchanged, saved: both receipts count.
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    ASSERT_EQ(s.Edit2->text(), sold);
    EXPECT_EQ(s.Edit57->text(), "120");
    editSalesLine(0, [](LineEditControls &x, QDialog &d) {
        QTest::mouseClick(x.BitBtn2, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(paid(sold), "120.0|5.0");
    EXPECT_EQ(stock("A"), "25|125");

    // Reopened and left for a new document: the next document owes its whole total.
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    ASSERT_EQ(s.Edit57->text(), "120");
    QTest::mouseClick(s.BitBtn9, Qt::LeftButton);
    s.Edit3->setText("乙医院");
    saleLine("A", "4");
    const QString second = s.Edit2->text();
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(paid(second), "0.0|20.0");

    // Reopened and deleted: the stock comes back, the receipts stay with the deleted number,
    // and the next document neither takes that number nor its money.
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    ASSERT_EQ(s.Edit2->text(), sold);
    p.prompter.answers = {true};
    QTest::mouseClick(s.BitBtn4, Qt::LeftButton);
    EXPECT_EQ(paid(sold), "");
    EXPECT_EQ(p.count("x_hkb"), 2);
    EXPECT_EQ(stock("A"), "46|230");
    s.Edit3->setText("丙医院");
    saleLine("A", "10");
    const QString third = s.Edit2->text();
    EXPECT_NE(third, sold);
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(paid(third), "0.0|50.0");
    EXPECT_EQ(stock("A"), "36|180");
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
}

TEST_F(MoneyAndStockTest, TheMoneyOfADeletedDocumentStaysWithItsNumber)
{
    buy({{"A", "50", "5"}});
    s.Edit3->setText("甲医院");
    saleLine("A", "2");
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    s.Edit3->setText("乙医院");
    saleLine("A", "4");
    const QString deleted = s.Edit2->text();
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    book(deleted, "20");
    ASSERT_EQ(paid(deleted), "20.0|0.0");
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    ASSERT_EQ(s.Edit2->text(), deleted);
    p.prompter.answers = {true};
    QTest::mouseClick(s.BitBtn4, Qt::LeftButton);

    // Stepping past the day's last saved document offers the number after the deleted one.
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    p.prompter.clear();
    QTest::mouseClick(s.BitBtn11, Qt::LeftButton);
    EXPECT_EQ(p.prompter.messages(), QStringList{"已经是今天最后一张了！"});
    EXPECT_EQ(s.Edit2->text(), "XS250105000003");
    s.Edit3->setText("丙医院");
    saleLine("A", "6");
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(paid("XS250105000003"), "0.0|30.0");
    EXPECT_EQ(p.scalar("select qkdh || '|' || hkje from x_hkb"), deleted + "|20.0");
    EXPECT_EQ(stock("A"), "42|210");
}

TEST_F(MoneyAndStockTest, ARePostedPurchaseKeepsWhatWasPaid)
{
    const QString bought = buy({{"A", "10", "8"}});
    book(bought, "30");
    ASSERT_EQ(paid(bought), "30.0|50.0");

    // Saved again unchanged, then with one more line of 5 at 8.
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.purchaseEntryTab);
    QTest::mouseClick(r.BitBtn113, Qt::LeftButton);
    ASSERT_EQ(r.Edit82->text(), bought);
    QTest::mouseClick(r.BitBtn83, Qt::LeftButton);
    EXPECT_EQ(paid(bought), "30.0|50.0");
    EXPECT_EQ(stock("A"), "10|80");

    QTest::mouseClick(r.BitBtn113, Qt::LeftButton);
    purchaseLine("A", "5", "8");
    QTest::mouseClick(r.BitBtn83, Qt::LeftButton);
    EXPECT_EQ(paid(bought), "30.0|90.0");
    EXPECT_EQ(stock("A"), "15|120");
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
}

TEST_F(MoneyAndStockTest, TheStockCheckCountsTheDocumentsOtherLines)
{
    buy({{"A", "50", "5"}, {"B", "8", "5"}});
    s.Edit3->setText("甲医院");

    // 50 of 50 pass; a second 50 does not. A return of 10 passes and frees 10 again.
    const struct {
        const char *batch, *quantity;
        bool taken;
    } steps[] = {{"A", "50", true},  {"A", "50", false}, {"B", "8", true},
                 {"A", "-10", true}, {"A", "10", true},  {"A", "1", false}};
    for (const auto &step : steps) {
        p.prompter.clear();
        const int before = p.count("x_djmxlsb");
        saleLine(step.batch, step.quantity);
        EXPECT_EQ(p.count("x_djmxlsb"), before + (step.taken ? 1 : 0)) << step.quantity;
        EXPECT_EQ(p.prompter.messages(), step.taken ? QStringList{} : QStringList{TooMuch})
            << step.quantity;
    }
    const QString sold = s.Edit2->text();
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(stock("A"), "0|0");
    EXPECT_EQ(stock("B"), "0|0");
    EXPECT_EQ(p.scalar("select zsl || '|' || zje from x_djhzb where djh='" + sold + "'"),
              "58.0|290.0");

    // Reopened: its own 50 of A count as available again, what its lines take does not.
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    ASSERT_EQ(s.Edit2->text(), sold);
    p.prompter.clear();
    saleLine("A", "1");
    EXPECT_EQ(p.prompter.messages(), QStringList{TooMuch});
    EXPECT_EQ(p.count("x_djmxlsb"), 4);
    // The line-edit dialog: raising the 10 to 11 is refused and the dialog stays open; 6 is
    // taken. Raising the return from -10 to -12 frees 2 more.
    editSalesLine(3, [&](LineEditControls &x, QDialog &d) {
        EXPECT_EQ(x.Edit5->text(), "10");
        x.Edit5->setText("11");
        QTest::mouseClick(x.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(p.prompter.messages(), (QStringList{TooMuch, TooMuch}));
        EXPECT_EQ(d.result(), 0);
        x.Edit5->setText("6");
        QTest::mouseClick(x.BitBtn2, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(s.Edit9->text(), "6") << "the line boxes show the changed line";
    editSalesLine(2, [&](LineEditControls &x, QDialog &d) {
        x.Edit5->setText("-12");
        QTest::mouseClick(x.BitBtn2, Qt::LeftButton);
        return d.result();
    });
    editSalesLine(3, [&](LineEditControls &x, QDialog &d) {
        x.Edit5->setText("12");
        QTest::mouseClick(x.BitBtn2, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(p.prompter.messages(), (QStringList{TooMuch, TooMuch}));
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    // 50 + 8 given back, 50 - 12 + 12 and 8 taken.
    EXPECT_EQ(stock("A"), "0|0");
    EXPECT_EQ(stock("B"), "0|0");
    EXPECT_EQ(savedLines(sold), "A:50.0:5.0,B:8.0:5.0,A:-12.0:5.0,A:12.0:5.0");
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
}

TEST_F(MoneyAndStockTest, ALineMovedToAnotherBatchTakesItsStockAndPurchasePrice)
{
    buy({{"A", "50", "8"}, {"A2", "5", "9"}});
    s.Edit3->setText("甲医院");
    saleLine("A", "10", "12");

    // Moved to A2, which has 5: 10 is refused, 5 is taken at A2's purchase price.
    editSalesLine(0, [&](LineEditControls &x, QDialog &d) {
        p.prompter.dialogs.push_back([](QDialog &list) {
            EXPECT_TRUE(static_cast<PickDialog &>(list).dataset().locate("ph", "A2"));
            click(list, "BitBtn1");
            return list.result();
        });
        QTest::mouseClick(x.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(x.Edit9->text(), "A2");
        QTest::mouseClick(x.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(p.prompter.messages(), QStringList{TooMuch});
        x.Edit5->setText("5");
        QTest::mouseClick(x.BitBtn2, Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(p.scalar("select ph || ':' || sl || ':' || je || ':' || jhdj from x_djmxlsb"),
              "A2:5.0:60.0:9.0");
    // The line boxes follow the change: confirming them again adds A2, not the old A line, and
    // A2 has nothing left for it.
    EXPECT_EQ(s.Edit36->text() + "|" + s.Edit9->text() + "|" + s.Edit10->text(), "A2|5|60");
    p.prompter.clear();
    QTest::mouseClick(s.BitBtn5, Qt::LeftButton);
    EXPECT_EQ(p.prompter.messages(), QStringList{TooMuch});

    const QString sold = s.Edit2->text();
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(stock("A"), "50|400");
    EXPECT_EQ(stock("A2"), "0|0");
    EXPECT_EQ(savedLines(sold), "A2:5.0:9.0");
    EXPECT_EQ(paid(sold), "0.0|60.0");
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
}

TEST_F(MoneyAndStockTest, ClosingWithUnsavedLinesAsksWhatLeavingTheTabAsks)
{
    const QStringList question{"当前数据没有保存(建议先点击否,再点击“保存整张单据”按钮，先保存好"
                               "数据)，您确定要离开吗？"};
    const QString backups = p.dir() + "data";
    s.Edit3->setText("甲医院");
    saleLine("A", "-1"); // a return needs no stock
    ASSERT_EQ(p.count("x_djmxlsb"), 1);

    // No keeps the window and the lines; nothing of the close step runs.
    p.prompter.answers = {false};
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(p.prompter.questions(), question);
    EXPECT_EQ(p.count("x_djmxlsb"), 1);
    EXPECT_TRUE(p.dm->qsplsb.active());
    EXPECT_FALSE(QDir(backups).exists());

    // On the purchase tab, Yes closes the window with the backup copy.
    p.prompter.answers = {true};
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.purchaseEntryTab);
    r.Edit83->setText("国药公司");
    purchaseLine("A", "3", "5");
    p.prompter.clear();
    p.prompter.answers = {true};
    EXPECT_TRUE(main.close());
    EXPECT_EQ(p.prompter.questions(), question);
    EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), 1);
}

TEST_F(MoneyAndStockTest, ClosingWithoutLinesOrFromAnotherTabAsksNothing)
{
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.stockReportTab);
    p.sql("insert into x_djmxlsb(djh,spmc) values('XS250105000001','阿莫西林')");
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(p.prompter.questions().isEmpty());
}
