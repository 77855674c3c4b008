// The entry tabs inside the main window: start-up, entering the tabs, and the document
// buttons that hand the tab's document over to posting, printing and the line edit.
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "data/settings.h"
#include "documentcontrols.h"
#include "documentlines.h"
#include "documents/workinglineeditdialog.h"
#include "platform/pickdialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace
{

// The members are built in order: p, login, main, s, r. Each one needs the one before it; s and r
// look up controls on the tab pointers held by main.
class EntryTabInMainWindow : public ::testing::Test
{
protected:
    EntryTabInMainWindow()
    {
        // The answer is queued before onShow, which shows the login dialog. It fills in user "005"
        // and the test password, then presses BitBtn1.
        p.prompter.dialogs.push_back([](QDialog &d) {
            auto &dl = static_cast<LoginDialog &>(d);
            named<QComboBox>(&dl, "ComboBox1")->setEditText("005");
            named<QLineEdit>(&dl, "Edit1")->setText(TestProgram::password);
            QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
            return dl.result();
        });
        // Clearing the prompter drops the login records, so later checks see only the prompts a
        // test causes itself.
        EXPECT_TRUE(main.onShow());
        p.prompter.clear();
    }

    // The next pick list ends with "确定" on its first row.
    void pickFirst()
    {
        p.prompter.dialogs.push_back([](QDialog &d) {
            // Row 0 is chosen before "确定" is pressed, so the dialog ends on the first matching
            // batch.
            static_cast<PickDialog &>(d).dataset().setRecNo(0);
            click(d, "BitBtn1");
            return d.result();
        });
    }
    // A sales line of the batch, picked by its model (规格).
    void addSalesLine(const QString &quantity)
    {
        // The answer must be queued before BitBtn8 opens the pick list.
        pickFirst();
        s.Edit6->setText("0.25g");
        // BitBtn8 searches the goods by the model typed into Edit6.
        QTest::mouseClick(s.BitBtn8, Qt::LeftButton);
        s.Edit9->setText(quantity);
        // BitBtn5 adds the line to the working table with the quantity in Edit9.
        QTest::mouseClick(s.BitBtn5, Qt::LeftButton);
    }
    // The first row of a query, its columns as the program shows them, joined by "|".
    QString row(const QString &sql)
    {
        // The dataset is opened and not moved, so the fields read come from the row it is on after
        // open.
        Dataset q(p.db, "check");
        q.sql({sql});
        q.open();
        QStringList cols;
        for (const QString &f : q.fieldNames())
            cols << q.field(f).asString();
        return cols.join('|');
    }

    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
    SalesEntryControls s{main.salesEntryTab};
    PurchaseEntryControls r{main.purchaseEntryTab};
};

} // namespace

TEST_F(EntryTabInMainWindow, SalesDocumentFromStartToSave)
{
    // Start-up drew the first number of the day on an empty working table.
    EXPECT_EQ(s.Edit2->text(), "XS250105000001");
    EXPECT_EQ(s.Edit1->text(), "2025-01-05");
    EXPECT_EQ(p.count("x_djmxlsb"), 0);
    EXPECT_EQ(s.ComboBox2->findText("系统管理员"), 0);

    const DocLine l;
    // The batch sells at 12.5, has a cost of 10, and starts with 100 in stock worth 0.
    addBatch(p, l, 12.5, 10, 100);
    s.Edit3->setText("华东医院");
    addSalesLine("4");
    // Lines of 4 and 1 units at 12.5 give 5 × 12.5 = 62.5, which is the total checked in sb1p3.
    addSalesLine("1");
    EXPECT_TRUE(p.prompter.messages().isEmpty());
    EXPECT_EQ(s.sb1p3->text(), "62.5");
    s.ComboBox2->setEditText("开票甲");

    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
    EXPECT_EQ(p.count("x_djmxb"), 2);
    EXPECT_EQ(row("select djh,khmc,jsr,zsl,zje from x_djhzb"),
              "XS250105000001|华东医院|开票甲|5|62.5");
    // Stock goes from 100 to 100 − 5 = 95, and its value from 0 to 0 − 5 × 10 = −50, taken at cost
    // price.
    EXPECT_EQ(stockOf(p, l), (QStringList{"95", "-50"}));
    // A new document follows, with the biller just used.
    EXPECT_EQ(s.Edit2->text(), "XS250105000002");
    EXPECT_EQ(s.ComboBox2->currentText(), "开票甲");
    EXPECT_EQ(s.Edit57->text(), "");
    EXPECT_EQ(p.count("x_djmxlsb"), 0);
}

TEST_F(EntryTabInMainWindow, EnteringThePurchaseTabStartsAPurchaseDocument)
{
    s.Edit3->setText("华东医院");
    addBatch(p, DocLine{}, 12.5, 10, 100);
    addSalesLine("1");
    // The answer true is for the question asked when leaving a tab with a line. The count of zero
    // that follows shows the working lines were cleared on the switch.
    p.prompter.answers = {true}; // leave the sales tab with its line
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.purchaseEntryTab);
    EXPECT_EQ(named<QTabWidget>(&main, "pg1")->currentWidget(), main.purchaseEntryTab);
    EXPECT_EQ(p.count("x_djmxlsb"), 0);
    EXPECT_EQ(r.Edit82->text(), "RK250105000001");
    EXPECT_EQ(r.Edit81->text(), "2025-01-05");
    EXPECT_EQ(r.ComboBox10->currentText(), "系统管理员");

    r.Edit83->setText("华北制药厂");
    r.Edit87->setText("1g");
    r.Edit89->setText("头孢");
    r.Edit90->setText("5");
    r.Edit91->setText("10");
    // BitBtn81 adds the line and BitBtn83 saves it, which gives zje 5 × 10 = 50.
    QTest::mouseClick(r.BitBtn81, Qt::LeftButton);
    QTest::mouseClick(r.BitBtn83, Qt::LeftButton);
    EXPECT_TRUE(p.prompter.errors().isEmpty());
    EXPECT_EQ(row("select djh,khmc,djlx,zje,yfkje from x_djhzb"),
              "RK250105000001|华北制药厂|入库单|50|0");
    EXPECT_EQ(r.Edit82->text(), "RK250105000002");
}

TEST_F(EntryTabInMainWindow, DeleteOfTheSavedDocumentOnTheTab)
{
    DocLine saved;
    // Stock is set to 98, as if the saved document's 2 units were already taken. Deleting the
    // document must bring it back to 98 + 2 = 100.
    addBatch(p, saved, 12.5, 10, 98);
    addLine(p, saved, "x_djmxb");
    // The same line is put into the working table, as a reopened saved document would be.
    addLine(p, saved); // reopened into the working table
    main.salesEntryTab->reloadWorkingLines();
    s.Edit3->setText("华东医院");
    s.Edit32->setText("华北制药");
    s.Edit51->setText("备注");
    s.ComboBox5->setEditText("阴凉");

    p.prompter.answers = {true};
    QTest::mouseClick(s.BitBtn4, Qt::LeftButton);
    // The only answer queued is true, which confirms deleting the whole document.
    EXPECT_EQ(p.prompter.questions(), QStringList{"您选择的是出库单,确定要删除整张单据吗？"});
    EXPECT_EQ(p.count("x_djmxb") + p.count("x_djmxlsb"), 0);
    EXPECT_EQ(stockOf(p, saved).first(), "100");
    EXPECT_EQ(s.Edit2->text(), "XS250105000001");
    EXPECT_EQ(s.Edit74->text(), "XS250105000001");
    EXPECT_EQ(s.Edit3->text() + s.Edit51->text(), "");
    EXPECT_EQ(s.Edit32->text(), "华北制药"); // the batch editors keep their contents
    EXPECT_EQ(s.ComboBox5->currentText(), "阴凉");
    EXPECT_EQ(s.sb1p1->text(), "");
}

TEST_F(EntryTabInMainWindow, DoubleClickOpensTheLineForEditing)
{
    DocLine l;
    l.dj = 10;
    l.sl = 3;
    l.je = 30;
    l.djh = s.Edit2->text();
    addLine(p, l);
    l.xhgg = "0.5g";
    // The second line is 3 units of 0.5g at 10, so 30. After the edit the first line is 12 × 3 =
    // 36, and the total becomes 36 + 30 = 66.
    addLine(p, l);
    main.salesEntryTab->reloadWorkingLines();
    main.show();
    QApplication::setActiveWindow(&main);
    QString opened;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        opened = named<QLineEdit>(&d, "Edit1")->text();
        named<QLineEdit>(&d, "Edit4")->setText("12");
        // Returning mrYes confirms the edit without pressing a button.
        return int(mrYes);
    });
    // The single click on row 0, column 2 makes that row current before the double click opens it.
    const QRect cell = s.DBGrid1->visualRect(s.DBGrid1->model()->index(0, 2));
    QTest::mouseClick(s.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(s.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join(';').toStdString();
    EXPECT_EQ(opened, "0.25g");
    // The editors hold the opened line as changed, the line has its new price and the totals
    // follow.
    EXPECT_EQ(s.Edit6->text(), "0.25g");
    EXPECT_EQ(s.Edit8->text() + "|" + s.Edit10->text(), "12|36");
    EXPECT_EQ(row("select dj,sl,je from x_djmxlsb order by iid limit 1"), "12|3|36");
    EXPECT_EQ(s.sb1p3->text(), "66");
    // The working lines stay on the row that was opened.
    EXPECT_EQ(p.dm->qsplsb.field("xhgg").asString(), "0.25g");
}

TEST_F(EntryTabInMainWindow, PreviewFillsThePrintBuffersFromTheTab)
{
    DocLine l;
    l.djh = s.Edit2->text();
    addLine(p, l);
    main.salesEntryTab->reloadWorkingLines();
    main.salesEntryTab->showWorkingTotals();
    s.Edit3->setText("华东医院");
    QTest::mouseClick(s.BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(p.prompter.messages().isEmpty()) << p.prompter.messages().join(';').toStdString();
    EXPECT_EQ(p.count("tb_mxb"), 1);
    // The preview stamps the document number with the page suffix, "_1" for the first page.
    EXPECT_EQ(p.scalar("select zdjh from x_djmxlsb"), l.djh + "_1");
    EXPECT_EQ(s.Edit8->text(), "0"); // the empty line editors read 0 after the checks

    // A second line and another customer: the working lines hold the stamp and the page ids
    // as the table does, on their first line, and the grid, which shows neither, is not listed
    // anew.
    l.spmc = "头孢";
    addLine(p, l);
    main.salesEntryTab->reloadWorkingLines();
    Dataset &lines = p.dm->qsplsb;
    lines.last();
    QSignalSpy resets(s.DBGrid1->model(), &QAbstractItemModel::modelReset);
    s.Edit3->setText("华西医院");
    // With one line per page, two lines make two pages, so the lines are stamped "_1" and "_2".
    p.settings->linesPerPage.setText("1");
    QTest::mouseClick(s.BitBtn3, Qt::LeftButton);
    // No model reset means the grid was not listed anew while the page ids were written.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(lines.recNo(), 0);
    EXPECT_EQ(s.DBGrid1->currentIndex().row(), 0);
    QStringList shown;
    for (int r = 0; r < lines.recordCount(); ++r)
        shown << lines.value(r, lines.fieldIndex("khmc")).asString() + "|" +
                     lines.value(r, lines.fieldIndex("zdjh")).asString();
    EXPECT_EQ(shown, p.rowsOf("select khmc,zdjh from x_djmxlsb order by iid"));
    EXPECT_EQ(shown, (QStringList{"华西医院|" + l.djh + "_1", "华西医院|" + l.djh + "_2"}));
    // The setting is put back to 5 so the save below prints both lines on one page.
    p.settings->linesPerPage.setText("5");

    // Printing on save uses the same document.
    p.settings->printOnSave.setText("Y");
    // tb_mxb is emptied so the count after saving shows only the two lines printed by the save.
    p.sql("delete from tb_mxb");
    QTest::mouseClick(s.BitBtn2, Qt::LeftButton);

    EXPECT_EQ(p.count("tb_mxb"), 2);
    EXPECT_EQ(p.prompter.records.back().text, "PrintDialog");

    // The blank form menu.
    EXPECT_EQ(main.salesEntryTab->printBlankFormAction_->text(), "空白报表打印");
    EXPECT_EQ(main.salesEntryTab->designBlankFormAction_->text(), "空白表格设计");
}

TEST_F(EntryTabInMainWindow, PurchaseDoubleClickLoadsTheHeaderOnly)
{
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.purchaseEntryTab);
    DocLine l;
    l.djh = "RK250104000003";
    l.khmc = "华北制药厂";
    l.djlx = "入库单";
    // A long certificate number is used, so a cursor position of 0 shows the box displays its
    // start.
    l.zl = "国食药监械(进)字2014第3220456号(更)";
    addLine(p, l, "x_djmxb");
    addLine(p, l);
    // The header row supplies the bz, ylk, ywy and sgdh values that the double click copies into
    // the header editors.
    p.sql("insert into x_djhzb(djh,bz,ylk,ywy,sgdh) "
          "values('RK250104000003','备注','冷冻','李四','S-3')");
    main.purchaseEntryTab->reloadWorkingLines();
    r.Edit87->setText("正在输入");
    main.show();
    QApplication::setActiveWindow(&main);
    bool readOnly = false;
    QString certificate;
    int shownFrom = -1;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        readOnly = named<QLineEdit>(&d, "Edit2")->isReadOnly(); // a saved document
        // The disabled certificate box shows the start of its number.
        auto *box = d.findChild<QComboBox *>("ComboBox6");
        EXPECT_FALSE(box->isEnabled());
        certificate = box->currentText();
        shownFrom = box->lineEdit()->cursorPosition();
        // mrNo closes the dialog, but the header has already been loaded, as the checks below
        // show.
        return int(mrNo);
    });
    const QRect cell = r.DBGrid21->visualRect(r.DBGrid21->model()->index(0, 2));
    QTest::mouseClick(r.DBGrid21->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(r.DBGrid21->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(certificate, l.zl);
    EXPECT_EQ(shownFrom, 0);
    const QStringList header{r.Edit81->text(),
                             r.Edit82->text(),
                             r.Edit83->text(),
                             r.Edit86->text(),
                             r.ComboBox12->currentText(),
                             r.ComboBox11->currentText(),
                             r.Edit88->text()};
    EXPECT_EQ(header, (QStringList{"2025-01-04", "RK250104000003", "华北制药厂", "备注", "冷冻",
                                   "李四", "S-3"}));
    // The line editor being typed in keeps its text, so only the header was loaded.
    EXPECT_EQ(r.Edit87->text(), "正在输入");
    EXPECT_EQ(r.sb1rp1->text(), "2");
}
