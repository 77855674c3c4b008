// One working day through the whole window: a purchase brings a new batch in, a sale takes part
// of it out, and the stock report, the line query and a receipt against the sale agree.
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "documents/documentcontrols.h"
#include "documents/documentlines.h"
#include "platform/pickdialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

TEST(DayInTheLife, PurchaseThenSaleMoveTheStockTheReportsShow)
{
    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
    p.prompter.dialogs.push_back([](QDialog &d) {
        auto &dl = static_cast<LoginDialog &>(d);
        named<QLineEdit>(&dl, "Edit1")->setText(TestProgram::password);
        QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
        return dl.result();
    });
    ASSERT_TRUE(main.onShow());
    SalesEntryControls s{main.salesEntryTab};
    PurchaseEntryControls r{main.purchaseEntryTab};

    // The purchase: 10 boxes of a batch the program has never seen, at 5.
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.purchaseEntryTab);
    r.Edit83->setText("华北制药厂");
    r.Edit87->setText("0.25g*24");
    r.Edit89->setText("阿莫西林胶囊");
    r.Edit90->setText("5");
    r.Edit91->setText("10");
    QTest::mouseClick(r.BitBtn81, Qt::LeftButton);
    QTest::mouseClick(r.BitBtn83, Qt::LeftButton);
    ASSERT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
    EXPECT_EQ(p.scalar("select sl || '|' || je from x_jxcb"), "10.0|50.0");

    // The sale: the new batch picked by its model, 4 boxes at 8.
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.salesEntryTab);
    ASSERT_EQ(named<QTabWidget>(&main, "pg1")->currentWidget(), main.salesEntryTab);
    s.Edit3->setText("华东医院");
    p.prompter.dialogs.push_back([](QDialog &d) {
        static_cast<PickDialog &>(d).dataset().setRecNo(0);
        click(d, "BitBtn1");
        return d.result();
    });
    s.Edit6->setText("0.25g");
    QTest::mouseClick(s.BitBtn8, Qt::LeftButton);
    EXPECT_EQ(s.Edit7->text(), "阿莫西林胶囊");
    s.Edit8->setText("8");
    s.Edit9->setText("4");
    QTest::mouseClick(s.BitBtn5, Qt::LeftButton);
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    ASSERT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
    ASSERT_TRUE(p.prompter.messages().isEmpty()) << p.prompter.messages().join(';').toStdString();

    // Stock moved out at the purchase price; the sale price of the batch was filled in.
    EXPECT_EQ(p.scalar("select sl || '|' || je from x_jxcb"), "6.0|30.0");
    EXPECT_EQ(p.scalar("select dj || '|' || jhdj from x_spmcb"), "8.0|5.0");
    EXPECT_EQ(p.scalar("select zje || '|' || wfkje from x_djhzb where djlx='出库单'"), "32.0|32.0");

    // The stock report lists the batch with what is left.
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.stockReportTab);
    Dataset &stock = p.dm->qtj;
    ASSERT_EQ(stock.recordCount(), 1);
    EXPECT_EQ(stock.field("sl").asString(), "6");

    // The sales line query of the last 30 days shows the sale and not the purchase.
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.salesLineQueryTab);
    ASSERT_EQ(p.dm->qdjcx.recordCount(), 1);
    EXPECT_EQ(p.dm->qdjcx.field("khmc").asString(), "华东医院");
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
}
