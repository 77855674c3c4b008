/*
 * Drives the main window, the login dialog and the pick dialogs with synthetic key events, then
 * checks where the focus lands, which page is current, how many clicks happened and what rows the
 * database holds. The press helper sends the press to the widget that has the focus and the
 * release to whichever widget has the focus afterwards, so keys that move the focus behave as they
 * do under a real window system. MainWindowKeys logs in through a queued prompter callback before
 * each test and keeps the outer tab widget for page checks. Each test relies on TestProgram's
 * database, prompter queues and session.
 */
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "fixture.h"
#include "masterdata/manufacturerpickdialog.h"
#include "masterdata/partypickdialog.h"
#include "masterdata/phrasepickdialog.h"
#include "platform/datagrid.h"
#include "platform/guard.h"
#include "platform/keyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace
{

// A key as the window system delivers it: to the widget that has the focus.
void press(int key, Qt::KeyboardModifiers mods = {}, bool autoRepeat = false,
           const QString &text = {})
{
    // Looked up at send time, so each call follows any focus change the previous key made.
    QWidget *focus = QApplication::focusWidget();
    // In a void function ASSERT_TRUE returns from press on failure, so no event is sent and the
    // test is already marked failed.
    ASSERT_TRUE(focus);
    QKeyEvent down(QEvent::KeyPress, key, mods, text, autoRepeat);
    QApplication::sendEvent(focus, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text, autoRepeat);
    // Re-read because the press may have moved the focus; if nothing has the focus, the release is
    // dropped.
    if (QWidget *now = QApplication::focusWidget())
        QApplication::sendEvent(now, &up);
    // Flushes posted events such as deferred clicks or focus changes before the caller checks
    // state.
    QApplication::processEvents();
}

void type(const QString &text)
{
    for (QChar c : text)
        press(c.toUpper().unicode(), {}, false, QString(c));
}

QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    // Empty when nothing has the focus, so comparisons fail instead of dereferencing null.
    return w ? w->objectName() : QString();
}

class MainWindowKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Queued before onShow so the login prompt it opens is answered: the test password goes
        // into Edit1, BitBtn1 is clicked and the dialog's result is returned.
        p.prompter.dialogs.push_back([](QDialog &d) {
            d.findChild<QLineEdit *>("Edit1")->setText(TestProgram::password);
            QTest::mouseClick(d.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
            return d.result();
        });
        ASSERT_TRUE(main.onShow());
        main.show();
        // The window must be active, because Qt reports a focus widget only inside the active
        // window.
        QApplication::setActiveWindow(&main);
        pages = main.findChild<QTabWidget *>("pg1");
    }

    QString page() const { return pages->currentWidget()->objectName(); }
    void showPage(const char *name)
    {
        pages->setCurrentWidget(main.findChild<QWidget *>(name));
        QApplication::processEvents();
    }

    // Members are built in declaration order, so p must come before login and main, which take its
    // session.
    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
    QTabWidget *pages = nullptr;
};

} // namespace

TEST_F(MainWindowKeys, TabAndCtrlTabLeaveAGridAndNeverSwitchThePage)
{
    // Two parties give the grid rows and a current cell that a stray key could move.
    p.sql("insert into x_khmcb(khmc,bz) values('甲','客户'),('乙','客户')");
    showPage("TabSheet4");
    auto *parties = main.findChild<DataGrid *>("DBGrid5");
    auto *goods = main.findChild<DataGrid *>("dbgrid6");
    parties->setFocus();
    // Saved so the loop can prove that no key moved the grid's cursor.
    const QModelIndex cell = parties->currentIndex();
    // Forward with Tab, Ctrl+Tab; back with Shift+Tab and Ctrl+Shift+Tab: out of the grid at once.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{Qt::Key_Tab, {}},
                {Qt::Key_Tab, Qt::ControlModifier},
                {Qt::Key_Backtab, Qt::ShiftModifier},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const auto &k : keys) {
        // Each combination starts again from the grid, because the previous key left it.
        parties->setFocus();
        press(k.key, k.mods);
        // Streams the key and modifier values so a failure names the combination.
        EXPECT_NE(QApplication::focusWidget(), parties) << k.key << ' ' << int(k.mods);
        EXPECT_EQ(parties->currentIndex(), cell);
        EXPECT_EQ(page(), "TabSheet4");
    }
    // The goods section lies past the party grid.
    parties->setFocus();
    // Bounded at 100 presses so a focus chain that never reaches the goods grid still ends; the
    // next check reports it.
    for (int i = 0; i < 100 && QApplication::focusWidget() != goods; ++i)
        press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), goods);
    // Ctrl+Tab inside the second grid must also just leave it rather than change the page.
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), goods);
    EXPECT_EQ(page(), "TabSheet4");
}

TEST_F(MainWindowKeys, CtrlTabOutsideGridsShowsTheNeighbourPagesTheOperatorMaySee)
{
    auto ctrlTab = [&](bool back = false) {
        if (back)
            press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else
            press(Qt::Key_Tab, Qt::ControlModifier);
        // Returns the current outer page after the key, so each expectation reads as one step.
        return page();
    };
    showPage("TabSheet1");
    main.findChild<QLineEdit *>("Edit3")->setFocus();
    EXPECT_EQ(ctrlTab(), "TabSheet2");
    EXPECT_EQ(ctrlTab(true), "TabSheet1");
    // Round from the first page to the last one the operator may see.
    EXPECT_EQ(ctrlTab(true), "TabSheet5");
    EXPECT_EQ(ctrlTab(), "TabSheet1");
    // The hidden receivable and payable pages, and a page made unreachable, are passed over.
    pages->setTabEnabled(pages->indexOf(main.findChild<QWidget *>("TabSheet18")), false);
    showPage("TabSheet8");
    main.findChild<QLineEdit *>("Edit55")->setFocus();
    EXPECT_EQ(ctrlTab(), "TabSheet19");
    EXPECT_EQ(ctrlTab(true), "TabSheet8");
    // Inner pages first, then on to the next page of the window.
    showPage("TabSheet19");
    auto *inner = main.findChild<QTabWidget *>("PageControl2");
    // The second-to-last inner page is chosen so that one Ctrl+Tab reaches the last inner page and
    // the next one leaves the inner control.
    inner->setCurrentIndex(inner->count() - 2);
    QApplication::processEvents();
    inner->currentWidget()->setFocus();
    QWidget *box = inner->currentWidget()->findChild<QPushButton *>();
    // The focus sits on a button inside the inner tab widget, so the key starts from within it.
    box->setFocus();
    EXPECT_EQ(ctrlTab(), "TabSheet19");
    EXPECT_EQ(inner->currentIndex(), inner->count() - 1);
    // After the last inner page the outer control advances, here to TabSheet4.
    EXPECT_EQ(ctrlTab(), "TabSheet4");
}

TEST_F(MainWindowKeys, EnterClicksTheFocusedButtonOncePerPress)
{
    // "重填一行" empties the line editors each time it is clicked.
    showPage("TabSheet1");
    QWidget *tab = main.findChild<QWidget *>("TabSheet1");
    auto *model = tab->findChild<QLineEdit *>("Edit6");
    auto *reset = tab->findChild<QPushButton *>("BitBtn1");
    model->setText("x");
    reset->setFocus();
    // A fresh Return clicks the focused button once and clears the box.
    press(Qt::Key_Return);
    EXPECT_EQ(model->text(), "");
    model->setText("y");
    press(Qt::Key_Return, {}, true); // a held key's repeat
    // The auto-repeat press is ignored, so the text set just before it survives.
    EXPECT_EQ(model->text(), "y");
    press(Qt::Key_Enter, Qt::KeypadModifier);
    // Keypad Enter counts as a new press and clicks again.
    EXPECT_EQ(model->text(), "");
}

TEST(Keyboard, EnterInADialogClicksTheFocusedButtonAndRepeatsClickNothing)
{
    TestProgram p;
    QDialog d;
    auto *lay = new QHBoxLayout(&d);
    auto *a = new QPushButton("a", &d);
    auto *b = new QPushButton("b", &d);
    lay->addWidget(a);
    lay->addWidget(b);
    int clicksA = 0, clicksB = 0;
    // Each button counts its own clicks through onClick with the program's prompter.
    onClick(a, p.prompter, [&] { ++clicksA; });
    onClick(b, p.prompter, [&] { ++clicksB; });
    d.show();
    QApplication::setActiveWindow(&d);
    b->setFocus();
    press(Qt::Key_Return);
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Return, {}, true);
    press(Qt::Key_Space);
    EXPECT_EQ(clicksA, 0);
    // One Return and one Space each click b; the five repeats add nothing, and a is never clicked,
    // so Enter does not go to another button.
    EXPECT_EQ(clicksB, 2);
}

TEST(Keyboard, EnterInTheLoginNumberBoxMovesToThePassword)
{
    TestProgram p;
    LoginDialog login(p.session);
    ASSERT_TRUE(login.onShow());
    login.show();
    QApplication::setActiveWindow(&login);
    auto *number = login.findChild<QComboBox *>("ComboBox1");
    // Cleared so the typed number is not appended to text already in the box.
    number->setEditText(QString());
    number->setFocus();
    QApplication::processEvents();
    // Each character is its own press into the editable combo box.
    type("005");
    press(Qt::Key_Return);
    EXPECT_EQ(focusName(), "Edit1");
    // Return in Edit1 after the password is what completes the login checked below.
    type(TestProgram::password);
    press(Qt::Key_Return);
    EXPECT_TRUE(p.session.LoginSucceeded);
}

TEST(Keyboard, PickListsTypeIntoTheirSearchBoxDownReturnsEnterAccepts)
{
    TestProgram p;
    // Two of the three search codes contain "tj" (whtj, tjyz), which is why a search for "tj"
    // finds 2 records.
    p.sql("insert into x_khmcb(khmc,pyzjh,bz) values('武汉同济','whtj','客户'),"
          "('北京协和','bjxh','客户'),('天津一中','tjyz','客户')");
    p.session.PickSuppliers = false;
    Dataset &parties = p.dm->qdckh;
    parties.sql({"select * from x_khmcb order by iid"});
    parties.open();
    {
        PartyPickDialog d(p.session, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        // The dialog opens with the grid focused; printable keys there are expected to move into
        // the search box and carry their text.
        EXPECT_EQ(focusName(), "DBGrid1");
        type("tj");
        EXPECT_EQ(focusName(), "Edit1");
        EXPECT_EQ(d.findChild<QLineEdit *>("Edit1")->text(), "tj");
        EXPECT_EQ(parties.recordCount(), 2); // searched as typed
        press(Qt::Key_Down);
        EXPECT_EQ(focusName(), "DBGrid1");
        press(Qt::Key_Down);
        // Backspace has no printable text, so the focus stays in the grid.
        press(Qt::Key_Backspace); // no printable text: stays in the list
        EXPECT_EQ(focusName(), "DBGrid1");
        type("j"); // back into the box, at its end
        // The key both moves the focus to the box and appends at its end: "tj" becomes "tjj".
        EXPECT_EQ(d.findChild<QLineEdit *>("Edit1")->text(), "tjj");
        press(Qt::Key_Backspace);
        // Deleting the extra letter restores "tj" and its two matches.
        EXPECT_EQ(parties.recordCount(), 2);
        press(Qt::Key_Return); // the first row of the fresh search, in name order
        EXPECT_EQ(d.result(), 6);
        // The dataset cursor is left on the accepted row, so the chosen party is read from it.
        EXPECT_EQ(parties.field("khmc").asString(), "天津一中");
    }
    // The manufacturer list searches by its button: Enter on a new text searches and shows
    // the list; Enter on what the list shows accepts.
    p.sql("insert into x_sccjb(sccj,pyzjh) values('甲厂','jc'),('乙厂','yc'),('丙厂','bc')");
    Dataset &makers = p.dm->qdccj;
    makers.sql({"select * from x_sccjb order by iid"});
    makers.open();
    {
        ManufacturerPickDialog d(p.session, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        type("y");
        EXPECT_EQ(focusName(), "Edit1");
        // This list does not filter as typed: all three rows remain until Return.
        EXPECT_EQ(makers.recordCount(), 3);
        press(Qt::Key_Return);
        // The first Return runs the search and keeps the dialog open.
        EXPECT_EQ(d.result(), 0);
        // Only "yc" contains "y".
        EXPECT_EQ(makers.recordCount(), 1);
        EXPECT_EQ(focusName(), "DBGrid1");
        type("c");
        press(Qt::Key_Backspace);
        // Typing "c" and then deleting it leaves the text equal to what the list shows, so this
        // Return accepts instead of searching again.
        press(Qt::Key_Return);
        EXPECT_EQ(d.result(), 6);
        EXPECT_EQ(makers.field("sccj").asString(), "乙厂");
    }
    // The phrase list edits in place.
    p.sql("insert into x_zyb(zymc) values('货款')");
    Dataset &phrases = p.dm->qzy;
    phrases.sql({"select * from x_zyb order by iid"});
    phrases.open();
    PhrasePickDialog d(p.session, nullptr);
    d.show();
    QApplication::setActiveWindow(&d);
    auto *grid = d.findChild<DataGrid *>("DBGrid1");
    grid->setFocus();
    type("a");
    // Typing in this grid opens a cell editor inside it instead of going to the search box, which
    // stays empty.
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget())); // an editor in the cell
    EXPECT_EQ(d.findChild<QLineEdit *>("Edit1")->text(), "");
}

TEST_F(MainWindowKeys, AThreeLineSalesDocumentIsEnteredAndSavedFromTheKeyboard)
{
    p.sql("insert into x_khmcb(khmc,khdh,khdz,pyzjh,bz) "
          "values('武汉同济','027-1','武汉','whtj','客户')");
    p.sql("insert into x_sccjb(sccj,pyzjh) values('甲厂','jc')");
    // Three goods with 100 in stock each, differing only by model.
    for (const char *model : {"A1", "B2", "C3"}) {
        p.sql(QString("insert into x_spmcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,dw,dj,jhdj) values("
                      "'镜片','%1','P1','2027-01-01','国械注准1','甲厂','2024-01-01','盒',10,6)")
                  .arg(model));
        p.sql(QString("insert into x_jxcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,sl) values("
                      "'镜片','%1','P1','2027-01-01','国械注准1','甲厂','2024-01-01',100)")
                  .arg(model));
    }
    showPage("TabSheet1");
    QWidget *tab = main.findChild<QWidget *>("TabSheet1");
    auto named = [&](const char *name) { return tab->findChild<QWidget *>(name); };
    // enters and tabs count only the keys whose sole job is to move the focus; keys counts
    // everything.
    int keys = 0, enters = 0, tabs = 0; // every key; Enter and Tab keys that only move the focus
    auto key = [&](int k, Qt::KeyboardModifiers mods = {}) {
        press(k, mods);
        ++keys;
    };
    auto text = [&](const QString &t) {
        type(t);
        // Each character is one keystroke.
        keys += int(t.size());
    };
    auto enterTimes = [&](int n) {
        for (int i = 0; i < n; ++i) {
            key(Qt::Key_Return);
            ++enters;
        }
    };
    // Tab (or Shift+Tab) to a control, as a clerk would.
    auto tabTo = [&](QWidget *target, bool back) {
        // Bounded at 60 presses so a chain that never reaches the target still ends.
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i) {
            key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            ++tabs;
        }
        // Inside a lambda this assertion returns only from the lambda, so the test goes on after a
        // failure.
        ASSERT_EQ(QApplication::focusWidget(), target);
    };
    // The goods list opens for every pick: Enter in it takes the row under the cursor.
    auto pickGoods = [&](QDialog &d) {
        d.show();
        QApplication::setActiveWindow(&d);
        // Return in the list takes the row under the cursor; the main window is then reactivated
        // so later keys reach its focus.
        key(Qt::Key_Return);
        QApplication::setActiveWindow(&main);
        return d.result();
    };

    named("Edit1")->setFocus();
    enterTimes(1); // date → party
    text("whtj");
    key(Qt::Key_Return); // the one match fills party, telephone, address
    EXPECT_EQ(focusName(), "Edit4");
    enterTimes(6); // telephone, address, remark, biller, salesperson, storage
    // Models are typed in lower case; the saved lines show the models as the goods rows store
    // them.
    for (const char *model : {"a1", "b2", "c3"}) {
        ASSERT_EQ(focusName(), "Edit6");
        text(model);
        // A new callback is queued for each line because each pick opens the goods list again.
        p.prompter.dialogs.push_back(pickGoods);
        key(Qt::Key_Return); // the goods list, and its row
        EXPECT_EQ(focusName(), "Edit7");
        enterTimes(3); // name, unit, price
        // The quantity; every saved line is expected to show 2.
        text("2");
        enterTimes(2);       // quantity, amount
        key(Qt::Key_Return); // the manufacturer's one match
        EXPECT_EQ(focusName(), "Edit36");
        enterTimes(4); // batch, expiry, licence, registration
        ASSERT_EQ(focusName(), "BitBtn5");
        key(Qt::Key_Return); // "输入完一行确定": the next line starts in the first line box
        // The focus should already be in Edit6 after confirming, so no Tab is pressed; the check
        // that tabs is 0 proves it.
        tabTo(named("Edit6"), true);
    }
    EXPECT_EQ(tabs, 0);
    // Three lines wait in x_djmxlsb before the document is saved.
    EXPECT_EQ(p.count("x_djmxlsb"), 3);
    // The empty fourth line is not counted as a document line.
    tabTo(named("BitBtn2"), false); // the empty line is passed over
    key(Qt::Key_Return);            // "保存整张单据"
    EXPECT_EQ(p.rowsOf("select khmc,xhgg,sl,sccj from x_djmxb order by iid"),
              (QStringList{"武汉同济|A1|2|甲厂", "武汉同济|B2|2|甲厂", "武汉同济|C3|2|甲厂"}));
    EXPECT_EQ(p.count("x_djhzb"), 1);
    EXPECT_EQ(p.scalar("select khmc from x_djhzb"), "武汉同济");
    // The next document starts with its customer; the date stays.
    EXPECT_EQ(focusName(), "Edit3");
    EXPECT_EQ(tab->findChild<QLineEdit *>("Edit1")->text(), "2025-01-05");
    // The whole document, three lines included, must take at most 70 keystrokes.
    EXPECT_LE(keys, 70);
    std::printf("keystrokes for a 3-line sales document: %d; only moving the focus: %d Enter, "
                "%d Tab or Shift+Tab\n",
                keys, enters, tabs);
    // Records the count as a test property in Google Test's output.
    RecordProperty("keystrokes", keys);
}

TEST_F(MainWindowKeys, AfterALineTheFocusWaitsInTheFirstLineBoxAfterANewDocumentInTheParty)
{
    // Turned off because these lines name goods for which no stock rows are inserted.
    p.session.settings->refuseBeyondStock = false;
    const struct {
        const char *page, *party, *model, *name, *confirm, *remove, *newDocument;
    } tabs[] = {{"TabSheet1", "Edit3", "Edit6", "Edit7", "BitBtn5", "BitBtn13", "BitBtn9"},
                {"TabSheet24", "Edit83", "Edit87", "Edit89", "BitBtn81", "BitBtn106", "BitBtn112"}};
    for (const auto &t : tabs) {
        SCOPED_TRACE(t.page);
        showPage(t.page);
        QWidget *tab = main.findChild<QWidget *>(t.page);
        auto box = [&](const char *name) { return tab->findChild<QLineEdit *>(name); };
        auto click = [&](const char *name) {
            QTest::mouseClick(tab->findChild<QPushButton *>(name), Qt::LeftButton);
        };
        box(t.party)->setText("甲医院");
        box(t.model)->setText("A1");
        box(t.name)->setText("镜片");
        click(t.confirm);
        EXPECT_EQ(p.count("x_djmxlsb"), 1);
        EXPECT_EQ(focusName(), t.model);
        // Queues one true answer for the prompt that the remove click raises.
        p.prompter.answers = {true};
        click(t.remove);
        EXPECT_EQ(p.count("x_djmxlsb"), 0);
        EXPECT_EQ(focusName(), t.model);
        click(t.newDocument);
        EXPECT_EQ(focusName(), t.party);
    }
    // Neither pass may show a message; if any appear they are printed joined.
    EXPECT_TRUE(p.prompter.messages().isEmpty()) << p.prompter.messages().join(';').toStdString();
}
