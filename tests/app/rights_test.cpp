/*
 * Tests what a member who has logged in can reach in the main window, by keys, wheel, code,
 * buttons and dialogs. The fixture adds member "007", whose rights are limited, and rows that
 * hidden handlers could change. logIn queues a scripted answer for the login dialog on the
 * prompter and then calls onShow. snapshot() joins every database row with the settings file, so
 * comparing two snapshots shows whether a refused action wrote anything. Most cases follow one
 * pattern: clear the prompter, take a snapshot, act, then expect only the refusal message and an
 * unchanged snapshot.
 */
#include "admin/clearingdialog.h"
#include "admin/passwordchangedialog.h"
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "data/passwordhash.h"
#include "fixture.h"
#include "stock/openingstockdialog.h"
#include "stock/stocktakingentrydialog.h"
#include "stock/stocktakingform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <functional>

namespace
{

// The main window after a real login, with a second member "007" whose staff row limits them to
// sales and receivables, and data a hidden page's start action or handler would change.
class RightsTest : public ::testing::Test
{
protected:
    // Seeds one row in several tables, so that a handler that runs when it should have been
    // refused changes snapshot() and fails the comparison.
    RightsTest()
    {
        // "007" with password "pw7" is the limited member that the refusal tests log in as.
        addOperator("007", "张三", "pw7", "是");
        p.sql("insert into x_spmcb(spmc,xhgg,sfxz) values('阿莫西林','0.25g',1)");
        p.sql("insert into x_jxcb(spmc,xhgg,sl) values('阿莫西林','0.25g',7)");
        // One party of each kind in bz: '甲药店' is later looked up for the customer statement and
        // '乙医药' for the supplier statement.
        p.sql("insert into x_khmcb(khmc,bz) values('甲药店','客户'),('乙医药','供应商')");
        // The two literals are joined into one statement.
        p.sql("insert into x_djhzb(djh,drq,djlx) values('XS250101000001','2025-01-01 "
              "00:00:00','出库单')");
        p.sql("insert into x_hkb(zddh,djrq,bz) values('HK1','2025-01-01 00:00:00','应收款')");
    }

    // The password is stored through hashPassword, which is the form the login compares against.
    // code is written exactly as given, so "005 " with its trailing blank becomes a row of its own
    // next to "005". bz is always '业务员'.
    void addOperator(const QString &code, const QString &name, const QString &pw,
                     const QString &jqx)
    {
        p.sql(QStringLiteral(
                  "insert into zgxxb(py,zgxm,bz,mm,jqx) values('%1','%2','业务员','%3','%4')")
                  .arg(code, name, hashPassword(pw), jqx));
    }

    // Logs in on the fixture's own window, main.
    bool logIn(const QString &code, const QString &pw) { return logIn(main, code, pw); }
    // The queued callback answers the first dialog the prompter is asked to show during onShow. It
    // fills the code and the password and clicks BitBtn1. Returns onShow's result, which the tests
    // expect to be true only when the login went through.
    bool logIn(MainWindow &window, const QString &code, const QString &pw)
    {
        p.prompter.dialogs.push_back([code, pw](QDialog &d) {
            // The cast relies on the first dialog queued during onShow being the LoginDialog.
            auto &dl = static_cast<LoginDialog &>(d);
            named<QComboBox>(&dl, "ComboBox1")->setEditText(code);
            named<QLineEdit>(&dl, "Edit1")->setText(pw);
            QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
            // The dialog's result after the click becomes the prompter's answer: accepted or
            // rejected.
            return dl.result();
        });
        return window.onShow();
    }

    // The database's rows and the settings file: equal snapshots mean nothing was changed.
    QString snapshot()
    {
        // The result of open is not checked; a file that cannot be opened reads as empty text, and
        // the comparison still works.
        QFile ini(p.settings->IniFileName);
        ini.open(QIODevice::ReadOnly);
        // The "[ini]" marker keeps the rows and the settings apart, so a change to either one
        // shows.
        return p.allRows() + QStringLiteral("\n[ini]\n") + QString::fromUtf8(ini.readAll());
    }

    // Members are built in declaration order: p first, then login and main, which are made from
    // p.session; main also takes login.
    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
};

} // namespace

TEST_F(RightsTest, NoKeyWheelOrCodeReachesAHiddenPage)
{
    struct Operator {
        const char *code, *pw;
        // 6 pages for "007" and 12 for "005"; checked against the tabs reported visible at 242.
        int shown; // pages the operator sees
    };
    // Each operator gets a new dialog and window on the same TestProgram, so the database carries
    // over from one round to the next.
    for (const Operator &op :
         {Operator{"007", "pw7", 6}, Operator{"005", TestProgram::password, 12}}) {
        SCOPED_TRACE(op.code);
        LoginDialog dl(p.session);
        MainWindow w(p.session, dl);
        ASSERT_TRUE(logIn(w, op.code, op.pw));
        QTabWidget *pg1 = named<QTabWidget>(&w, "pg1");
        QList<QWidget *> shown;
        for (int i = 0; i < pg1->count(); ++i)
            if (pg1->isTabVisible(i))
                shown << pg1->widget(i);
        ASSERT_EQ(shown.size(), op.shown);
        // Key clicks go to the focus widget only once the window is shown and active.
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Puts the focus in a box of the sales entry page, so the first round of keys starts
        // inside a page.
        w.salesEntryTab->findChild<QLineEdit *>("Edit3")->setFocus();

        // Keys go to the widget that has the focus: first a box of the page (a page with inner
        // pages of its own takes the page keys there), then the tab bar.
        QSet<QWidget *> visited;
        // Falls back to the tab bar when nothing has focus. After each key, the current page must
        // be one of the visible pages; visited collects the pages reached.
        auto press = [&](int key, Qt::KeyboardModifiers modifiers, const char *how) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : pg1->tabBar(), Qt::Key(key), modifiers);
            QWidget *now = pg1->currentWidget();
            EXPECT_TRUE(shown.contains(now)) << how << ": " << now->metaObject()->className();
            visited << now;
        };
        const std::pair<int, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_Tab, Qt::ControlModifier},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
            {Qt::Key_PageDown, Qt::ControlModifier},
            {Qt::Key_PageUp, Qt::ControlModifier},
            {Qt::Key_Right, Qt::NoModifier},
            {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_End, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier}};
        // count()+2 presses for each key, more than there are tabs, so a wrap or a run past either
        // end would land on a hidden page at least once. Example: 14 presses when pg1 holds 12
        // tabs.
        for (const auto &[key, modifiers] : keys)
            for (int i = 0; i < pg1->count() + 2; ++i)
                press(key, modifiers, "in the page");
        for (const auto &[key, modifiers] : keys) {
            // The arrows stop at either end: Right starts at the first page, Left at the last.
            pg1->setCurrentWidget(key == Qt::Key_Left ? shown.last() : shown.first());
            // Restarting visited at the starting page makes the size check at 280 count only the
            // pages that this key reached.
            visited = {pg1->currentWidget()};
            pg1->tabBar()->setFocus();
            for (int i = 0; i < pg1->count() + 2; ++i)
                press(key, modifiers, "on the tab bar");
            // Ctrl+Tab, Ctrl+Shift+Tab and the arrows walk every page the operator sees.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left ||
                key == Qt::Key_Right) {
                // For "007" visited must reach 6: the key skipped the hidden pages and missed no
                // visible one. End, Home and Ctrl+PageUp/PageDown are only checked for landing on
                // visible pages.
                EXPECT_EQ(visited.size(), shown.size()) << key;
            }
        }
        // One wheel notch of angle delta -120, then +120, sent to the tab bar at point (5,5),
        // count()+2 times in each direction.
        for (int delta : {-120, 120}) {
            for (int i = 0; i < pg1->count() + 2; ++i) {
                QTabBar *bar = pg1->tabBar();
                const QPointF at(5, 5);
                QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(bar, &wheel);
                EXPECT_TRUE(shown.contains(pg1->currentWidget())) << "wheel";
            }
        }

        // The inner pages of the summary: its two hidden pages are skipped the same way.
        pg1->setCurrentWidget(w.documentSummaryTab);
        QTabWidget *pgg2 = w.documentSummaryTab->findChild<QTabWidget *>("pgg2");
        pgg2->tabBar()->setFocus();
        // focusWidget() is read again for each key, because a key may move the focus. After every
        // Ctrl+Tab and Right the inner index must still be 0, for both operators.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            EXPECT_EQ(pgg2->currentIndex(), 0);
        }

        // Code that makes a hidden page current is turned back before any start action runs: the
        // master-data tab would clear the goods selection marks on entering.
        pg1->setCurrentWidget(w.salesEntryTab);
        const QString before = snapshot();
        // Each hidden index is tried two ways, through the tab widget and through setActivePage.
        // Both must leave the sales entry page current; the index appears in the failure message.
        for (int i = 0; i < pg1->count(); ++i) {
            if (shown.contains(pg1->widget(i)))
                continue;
            pg1->setCurrentIndex(i);
            EXPECT_EQ(pg1->currentWidget(), w.salesEntryTab) << i;
            w.setActivePage(pg1->widget(i));
            EXPECT_EQ(pg1->currentWidget(), w.salesEntryTab) << i;
            // Nothing on a hidden page takes a click.
            for (auto *b : pg1->widget(i)->findChildren<QAbstractButton *>())
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        }
        // One snapshot around all hidden pages: making a page current in code must not start any
        // of its actions.
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(p.prompter.questions().isEmpty());
        EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join('|').toStdString();
        // Clearing the prompter lets the second operator's round start with empty records.
        p.prompter.clear();
    }
}

TEST_F(RightsTest, TheSalesOnlyOperatorIsRefusedEveryHiddenActionHoweverReached)
{
    ASSERT_TRUE(logIn("007", "pw7"));
    // A purchase line left in the working table: a new purchase document would empty it.
    p.sql("insert into x_djmxlsb(djh,spmc) values('RK250105000001','阿莫西林')");
    auto &m = main;
    // Opens qzg, qsp and qkh2 on zgxxb, x_spmcb and x_khmcb, ordered by iid, so the delete and
    // rename handlers have rows before them.
    p.dm->qzg.sql({"select * from zgxxb  order by iid "});
    p.dm->qzg.open();
    p.dm->qsp.sql({"select * from x_spmcb order by iid "});
    p.dm->qsp.open();
    p.dm->qkh2.sql({"select * from x_khmcb order by iid "});
    p.dm->qkh2.open();
    const auto button = [](QWidget *page, const char *name) {
        return page->findChild<QAbstractButton *>(QString::fromLatin1(name));
    };
    auto box = [](QWidget *page, const char *name) {
        return page->findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    // The boxes of a new member, filled as a user would.
    const std::pair<const char *, const char *> member[] = {
        {"Edit46", "李四"}, {"Edit47", "008"}, {"Edit48", "pw"}, {"Edit49", "pw"}};
    // Fills the new member's boxes so that a save would have complete input; only the rights check
    // may stop it.
    for (const auto &[name, text] : member)
        box(m.masterDataTab, name)->setText(QString::fromUtf8(text));
    m.masterDataTab->findChild<QComboBox *>("ComboBox3")->setEditText("业务员");
    box(m.masterDataTab, "Edit29")->setText("新公司");

    // A case clicks its button if one is given, then calls its handler directly. silent expects no
    // message at all; refusals is the number of refusal messages expected.
    struct Case {
        const char *name;
        QWidget *page;
        const char *buttonName; // clicked first: a hidden page takes no click
        std::function<void()> handler;
        bool silent = false;
        int refusals = 1;
    };
    // Cases without a button ("select all goods" and the dialogs) are tried only through the
    // handler.
    const Case cases[] = {
        {"add a member", m.masterDataTab, "SpeedButton17",
         [&] { m.masterDataTab->onSaveOperator(); }},
        {"delete a member", m.masterDataTab, "SpeedButton18",
         [&] { m.masterDataTab->onDeleteOperator(); }},
        {"change a password", m.masterDataTab, "SpeedButton25",
         [&] { m.masterDataTab->onChangePassword(); }},
        {"rename a member", m.masterDataTab, "SpeedButton3",
         [&] { m.masterDataTab->onChangeOperatorName(); }},
        {"delete a party", m.masterDataTab, "BitBtn22", [&] { m.masterDataTab->onDeleteParty(); }},
        {"delete goods", m.masterDataTab, "BitBtn28", [&] { m.masterDataTab->onDeleteGoods(); }},
        {"delete selected goods", m.masterDataTab, "BitBtn74",
         [&] { m.masterDataTab->onDeleteSelectedGoods(); }},
        {"select all goods", m.masterDataTab, nullptr,
         [&] { m.masterDataTab->onSelectAllGoods(); }},
        {"company data", m.masterDataTab, "BitBtn30", [&] { m.masterDataTab->onSaveCompany(); }},
        {"an option", m.masterDataTab, "cbdy",
         [&] { m.masterDataTab->findChild<QAbstractButton *>("cbdy")->toggle(); }, true},
        {"new purchase document", m.purchaseEntryTab, "BitBtn112",
         [&] { m.purchaseEntryTab->onNewDocument(); }},
        {"save a purchase document", m.purchaseEntryTab, "BitBtn83",
         [&] { m.purchaseEntryTab->onSaveDocument(); }},
        {"purchase lines", m.purchaseLineQueryTab, "BitBtn116",
         [&] { m.purchaseLineQueryTab->onSearch(); }},
        {"stock report", m.stockReportTab, "BitBtn38", [&] { m.stockReportTab->onSearch(); }},
        {"opening stock", m.stockReportTab, "BitBtn73",
         [&] { m.stockReportTab->onEditOpeningStock(); }},
        {"stocktaking", m.stockReportTab, "BitBtn51",
         [&] { m.stockReportTab->onOpenStocktaking(); }},
        {"sales analysis", m.salesAnalysisTab, "BitBtn32", [&] { m.salesAnalysisTab->onSearch(); }},
        {"profit", m.profitTab, "BitBtn47", [&] { m.profitTab->onSearch(); }},
        {"payables", m.payablesTab, "BitBtn58", [&] { m.payablesTab->onSumOpenAmounts(); }},
        // The dialogs of those pages that write on their own.
        {"password dialog", nullptr, nullptr,
         [&] { m.masterDataTab->passwordDialog->onConfirmPassword(); }},
        {"opening stock dialog", nullptr, nullptr,
         [&] {
             // Each dialog is built on the stack with the main window as parent and is gone when
             // the lambda ends.
             OpeningStockDialog d(p.session, &m);
             d.onSave();
         }},
        {"stocktaking dialog", nullptr, nullptr,
         [&] {
             StocktakingForm d(p.session, &m);
             d.onAddRecord();
             d.onDeleteRecord();
         },
         false, 2},
        {"new stocktaking record", nullptr, nullptr,
         [&] {
             StocktakingEntryDialog d(p.session, &m);
             d.onSave();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.prompter.clear();
        const QString before = snapshot();
        if (c.buttonName) {
            QAbstractButton *b = button(c.page, c.buttonName);
            ASSERT_TRUE(b);
            // Both a mouse click and click() on a button that a hidden page keeps disabled;
            // neither may leave any prompter record.
            QTest::mouseClick(b, Qt::LeftButton);
            b->click();
            EXPECT_TRUE(p.prompter.records.empty());
        }
        // The handler is called as code would call it, past the disabled button.
        c.handler();
        // No question, no dialog: only the refusals.
        const int refusals = c.silent ? 0 : c.refusals;
        EXPECT_EQ(p.prompter.messages(), QStringList(refusals, "您没有此权限！"));
        // An equal count means no question or dialog was recorded beside the refusals.
        EXPECT_EQ(p.prompter.records.size(), size_t(refusals));
        EXPECT_EQ(snapshot(), before);
    }

    // The inbound kinds of the summary and the statements: selected by code, refused, and back to
    // the outbound kind.
    const std::pair<QRadioButton *, QRadioButton *> kinds[] = {
        {m.documentSummaryTab->findChild<QRadioButton *>("rrb1"),
         m.documentSummaryTab->findChild<QRadioButton *>("rrb2")},
        {m.batchStatementTab->findChild<QRadioButton *>("rbdz2"),
         m.batchStatementTab->findChild<QRadioButton *>("rbdz1")}};
    // Each inbound radio button must be disabled. Checking it in code gives one refusal and leaves
    // the outbound button checked.
    for (const auto &[inbound, outbound] : kinds) {
        SCOPED_TRACE(inbound->objectName().toStdString());
        p.prompter.clear();
        EXPECT_FALSE(inbound->isEnabled());
        inbound->setChecked(true);
        EXPECT_EQ(p.prompter.messages(), QStringList{"您没有此权限！"});
        EXPECT_TRUE(outbound->isChecked());
    }
}

TEST_F(RightsTest, TheSalesOnlyOperatorMovesNoStockAndPaysNoSupplier)
{
    ASSERT_TRUE(logIn("007", "pw7"));
    // A payables row of 50 for '乙医药', so a payment or a deletion would have a row to change.
    p.sql("insert into x_hkb(zddh,khmc,hkje,djrq,bz) values('FK1','乙医药',50,'2025-01-02 "
          "00:00:00','应付款')");
    QWidget *finance = main.financeTab;
    // ASSERT_TRUE inside the lambda returns only from the lambda: a missing button fails the test,
    // but the caller goes on.
    const auto click = [](QWidget *parent, const char *name) {
        auto *b = parent->findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    };

    // The goods pick list of a sales line: "删除" with "是" ready removes no batch.
    {
        SCOPED_TRACE("goods pick list");
        p.prompter.clear();
        const QString before = snapshot();
        // Any question would be answered yes, so only the rights check stands between the action
        // and the data; questions() must still be empty.
        p.prompter.answers = {true};
        QStringList inPick;
        // The messages are copied while the pick list is open, since the refusal has to come from
        // inside it. Returning 0 closes it.
        p.prompter.dialogs.push_back([&](QDialog &d) {
            EXPECT_EQ(d.objectName(), "Formdcspxx");
            click(&d, "BitBtn4");
            inPick = p.prompter.messages();
            return 0;
        });
        // Typing in Edit6 and pressing Return is what opens the pick list checked above.
        auto *model = main.salesEntryTab->findChild<QLineEdit *>("Edit6");
        model->setText("阿莫");
        QTest::keyClick(model, Qt::Key_Return);
        EXPECT_EQ(inPick, QStringList{"您没有此权限！"});
        EXPECT_TRUE(p.prompter.questions().isEmpty());
        EXPECT_EQ(snapshot(), before);
    }

    // The payables side of the finance tab: no payment made or deleted, no supplier statement
    // built, printed or archived.
    finance->findChild<QTabWidget *>("PageControl2")
        ->setCurrentWidget(finance->findChild<QWidget *>("TabSheet22"));
    finance->findChild<QLineEdit *>("Edit79")->setText("2000-01-01");
    finance->findChild<QLineEdit *>("Edit80")->setText("2030-12-31");
    // Clicked once, with the wide date range, before the refused buttons are tried.
    click(finance, "BitBtn101");
    for (const char *name : {"BitBtn102", "BitBtn104"}) {
        SCOPED_TRACE(name);
        p.prompter.clear();
        const QString before = snapshot();
        p.prompter.answers = {true};
        click(finance, name);
        EXPECT_EQ(p.prompter.messages(), QStringList{"您没有此权限！"});
        EXPECT_TRUE(p.prompter.questions().isEmpty());
        EXPECT_EQ(snapshot(), before);
    }
    {
        SCOPED_TRACE("supplier statement");
        p.prompter.clear();
        const QString before = snapshot();
        QStringList inForm;
        // Every button of the supplier form is clicked in turn; each must be refused, which gives
        // four copies at 513.
        p.prompter.dialogs.push_back([&](QDialog &d) {
            d.findChild<QLineEdit *>("Edit1")->setText("乙医药");
            d.findChild<QLineEdit *>("Edit2")->setText("2000-01-01");
            for (const char *name : {"BitBtn1", "BitBtn17", "BitBtn3", "BitBtn4"})
                click(&d, name);
            inForm = p.prompter.messages();
            return 0;
        });
        click(finance, "BitBtn77");
        EXPECT_EQ(inForm, QStringList(4, "您没有此权限！"));
        EXPECT_EQ(snapshot(), before);
    }

    // The receivables side stays open to them: the customer statement is built.
    {
        SCOPED_TRACE("customer statement");
        p.prompter.clear();
        QStringList inForm;
        // The same form opened for a customer: building the statement must not bring a refusal.
        p.prompter.dialogs.push_back([&](QDialog &d) {
            d.findChild<QLineEdit *>("Edit1")->setText("甲药店");
            d.findChild<QLineEdit *>("Edit2")->setText("2000-01-01");
            click(&d, "BitBtn1");
            inForm = p.prompter.messages();
            return 0;
        });
        click(finance, "BitBtn94");
        EXPECT_FALSE(inForm.contains("您没有此权限！"));
    }
}

// Every question would be answered yes, and the dialog fills a range and clicks BitBtn1. Even so,
// the refusal must come before any question, with no change to the data.
TEST_F(RightsTest, ClearingIsRefusedToTheSalesOnlyOperatorBeforeAnyQuestion)
{
    ASSERT_TRUE(logIn("007", "pw7"));
    const QString before = snapshot();
    p.prompter.answers = {true};
    p.prompter.dialogs.push_back([](QDialog &d) {
        named<QLineEdit>(&d, "Edit1")->setText("2000-01-01");
        named<QLineEdit>(&d, "Edit2")->setText("2030-12-31");
        QTest::mouseClick(named<QAbstractButton>(&d, "BitBtn1"), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(main.catalogueTab->findChild<QAbstractButton *>("SpeedButton1"),
                      Qt::LeftButton);
    EXPECT_EQ(p.prompter.messages(), QStringList{"您没有此权限！"});
    EXPECT_TRUE(p.prompter.questions().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RightsTest, BlanksAroundTheTypedNumberNeverReachAnotherRow)
{
    // An older file holds a member stored as "005 " with a password of its own.
    addOperator("005 ", "冒充者", "x", "否");
    // All three typings, with password "x", must fail. "005 " typed exactly still does not reach
    // the stored "005 " row.
    for (const char *typed : {"005 ", " 005", "005"}) {
        SCOPED_TRACE(typed);
        LoginDialog dl(p.session);
        // Only the dialog's onShow runs here, and the boxes are filled directly, so no prompter
        // dialog is queued.
        ASSERT_TRUE(dl.onShow());
        named<QComboBox>(&dl, "ComboBox1")->setEditText(typed);
        named<QLineEdit>(&dl, "Edit1")->setText("x");
        QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
        EXPECT_EQ(p.prompter.lastMessage(), "用户编号或密码不对！");
        EXPECT_FALSE(p.session.LoginSucceeded);
    }
    // Blanks and a tab around the code are dropped: the member logs in as "005", and the saved
    // last operator is stored without them.
    ASSERT_TRUE(logIn(" 005\t", TestProgram::password));
    EXPECT_EQ(p.session.CurrentOperatorCode, "005");
    EXPECT_EQ(p.session.CurrentOperatorName, "系统管理员");
    EXPECT_EQ(p.settings->lastOperator, "005");
}
