/*
 * Drives the program's start-up and shutdown through a TestProgram fixture whose prompter replays
 * queued dialog callbacks and records what it shows. Each fixture test builds a LoginDialog and a
 * MainWindow on one session, queues a callback on p.prompter.dialogs, calls onShow, and then
 * checks the session, the tab presets, the settings file and the data folder. Later tests cover
 * leaving an entry tab with lines, the closing backup and its failures, wheel scrolling in a grid,
 * entering the master-data and line-query tabs, and the order of events inside logInToMainWindow.
 */
#include "app/application.h"
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "data/passwordhash.h"
#include "documents/documentcontrols.h"
#include "fixture.h"
#include "platform/datagrid.h"
#include "smalldisk.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace
{

// Member order matters: p is built first and destroyed last, so both windows are made from a live
// session and torn down before it, with main going before the login it holds.
class StartupTest : public ::testing::Test
{
protected:
    TestProgram p;
    LoginDialog login{p.session};
    // The window is handed the login dialog so that its onShow runs the login; tests therefore
    // drive main.onShow rather than opening the dialog themselves.
    MainWindow main{p.session, login};

    // Scripts the login dialog: each attempt is (number, password); the last one decides.
    void scriptLogin(QList<QPair<QString, QString>> attempts)
    {
        // The callback runs when the prompter opens its next dialog, after this call has returned,
        // which is why attempts is captured by value.
        p.prompter.dialogs.push_back([attempts](QDialog &d) {
            // The cast holds only while the login dialog is the first dialog shown after this is
            // queued.
            auto &dl = static_cast<LoginDialog &>(d);
            for (const auto &[code, pw] : attempts) {
                named<QComboBox>(&dl, "ComboBox1")->setEditText(code);
                named<QLineEdit>(&dl, "Edit1")->setText(pw);
                // A refused attempt leaves the dialog open, so one callback can replay every pair,
                // and only the last click can end it.
                QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
            }
            // The dialog's result after the last click goes back to the prompter as that dialog's
            // outcome.
            return dl.result();
        });
    }

    // True only when the scripted login was accepted and the window finished presetting itself.
    bool loginAs(const QString &code, const QString &pw)
    {
        scriptLogin({{code, pw}});
        return main.onShow();
    }

    void addOperator(const QString &code, const QString &name, const QString &pw,
                     const QString &jqx)
    {
        // The fixture's shared dataset is reused; sql replaces whatever statement it held before.
        Dataset &q = p.qin;
        q.sql({"insert into zgxxb(py,zgxm,bz,mm,jqx) values(:py,:zgxm,:bz,:mm,:jqx)"});
        q.param("py").setString(code);
        q.param("zgxm").setString(name);
        q.param("bz").setString("业务员");
        // The password column stores hashPassword(pw), not pw, so a later login of this operator
        // with pw has to match the hash.
        q.param("mm").setString(hashPassword(pw));
        // jqx is stored as given; the test with "是" shows it making the operator sales-only.
        q.param("jqx").setString(jqx);
        q.exec();
    }

    bool tabVisible(QWidget *page)
    {
        QTabWidget *pg1 = named<QTabWidget>(&main, "pg1");
        // A page that is not in pg1 gives index -1, for which Qt reports the tab as not visible.
        return pg1->isTabVisible(pg1->indexOf(page));
    }
};

} // namespace

TEST_F(StartupTest, LoginRefusesEmptyNumberAndWrongPasswordThenPresetsTheWindow)
{
    // These rows feed the purchase-entry combos checked below: the second x_pzwjb row is item 1 of
    // ComboBox14, and the single x_cytjb row is item 0 of ComboBox12.
    p.sql("insert into x_pzwjb(pzwj) values('国械注准2020'),('国药准字H1')");
    p.sql("insert into x_cytjb(cytj) values('阴凉')");
    // Blanks around the typed number are not part of it.
    scriptLogin({{"", "x"},
                 {"005", "wrong"},
                 {"  ", ""},
                 {"张三", ""},
                 {"005", ""},
                 {" 005 ", TestProgram::password}});
    // Trace of the script: "" and "  " each give the empty-number message, because the number is
    // trimmed; "005" with "wrong", "张三" and "005" with an empty password each give the
    // wrong-number-or-password message; " 005 " trims to 005 and logs in.
    ASSERT_TRUE(main.onShow());
    EXPECT_EQ(p.prompter.messages(),
              (QStringList{"用户编号不能为空", "用户编号或密码不对！", "用户编号不能为空",
                           "用户编号或密码不对！", "用户编号或密码不对！"}));
    // Only message records are checked, and every one of them carries the application title as its
    // caption.
    for (const auto &r : p.prompter.records)
        if (r.kind == "message") {
            EXPECT_EQ(r.caption, Prompter::appTitle());
        }
    EXPECT_TRUE(p.session.LoginSucceeded);
    EXPECT_EQ(p.session.CurrentOperatorCode, "005");
    EXPECT_EQ(p.session.CurrentOperatorName, "系统管理员");

    // Presets from the fixed clock 2025-01-05.
    EXPECT_EQ(named<QLineEdit>(main.salesLineQueryTab, "Edit14")->text(), "2024-12-06");
    // Edit14 to Edit15 spans the 30 days that end on the clock's day, while Edit76 and Edit80 span
    // the clock's month from its first day to its last.
    EXPECT_EQ(named<QLineEdit>(main.salesLineQueryTab, "Edit15")->text(), "2025-01-05");
    EXPECT_EQ(named<QLineEdit>(main.salesEntryTab, "Edit1")->text(), "2025-01-05");
    EXPECT_EQ(named<QLineEdit>(main.financeTab, "Edit76")->text(), "2025-01-01");
    EXPECT_EQ(named<QLineEdit>(main.financeTab, "Edit80")->text(), "2025-01-31");
    // The new sales document refills the biller box from the last biller used.
    EXPECT_EQ(named<QComboBox>(main.salesEntryTab, "ComboBox2")->currentText(),
              p.settings->lastBiller);
    // The box holds two items yet starts with no choice made.
    EXPECT_EQ(named<QComboBox>(main.salesEntryTab, "ComboBox6")->count(), 2);
    EXPECT_EQ(named<QComboBox>(main.salesEntryTab, "ComboBox6")->currentText(), "");
    EXPECT_EQ(named<QComboBox>(main.purchaseEntryTab, "ComboBox14")->itemText(1), "国药准字H1");
    EXPECT_EQ(named<QComboBox>(main.purchaseEntryTab, "ComboBox12")->itemText(0), "阴凉");
    EXPECT_EQ(named<QComboBox>(main.purchaseEntryTab, "ComboBox10")->currentText(), "系统管理员");
    // The catalogue tab shows the backup folder, which by default is the data subfolder of the
    // program folder, the same value read back from the file below.
    EXPECT_EQ(named<QLineEdit>(main.catalogueTab, "Edit213")->text(), p.dir() + "data");
    EXPECT_EQ(named<QTabWidget>(&main, "pg1")->currentWidget(), main.salesEntryTab);
    // The maximise is still pending when onShow returns; the focus tests wait for it after show.
    EXPECT_TRUE(main.maximizeTimer.isActive());
    for (QWidget *t : {(QWidget *)main.masterDataTab, (QWidget *)main.purchaseEntryTab,
                       (QWidget *)main.stockReportTab})
        EXPECT_TRUE(tabVisible(t));
    // The receivables tab stays hidden even for this operator, while the other three are shown.
    EXPECT_FALSE(tabVisible((QWidget *)main.receivablesTab));

    // The login and the first show saved the settings at once.
    Settings reread(p.settings->IniFileName);
    // Reading the ini file again proves that these values reached disk and were not only held in
    // memory.
    EXPECT_EQ(reread.lastOperator, "005");
    EXPECT_EQ(reread.autoBackupFolder, p.dir() + "data");
    EXPECT_EQ(reread.numberByEntryDate.text(), "否");
}

TEST_F(StartupTest, NextStartOffersTheLastOperatorAndARestrictedOperatorSeesSalesOnly)
{
    // jqx "是" makes 007 a restricted operator; the settings mirror that as salesOnlyOperator.
    addOperator("007", "张三", "pw7", "是");
    ASSERT_TRUE(loginAs("007", "pw7"));
    EXPECT_EQ(p.settings->lastOperator, "007");
    EXPECT_EQ(p.settings->salesOnlyOperator.text(), "是");
    for (QWidget *t :
         {(QWidget *)main.masterDataTab, (QWidget *)main.salesAnalysisTab,
          (QWidget *)main.stockReportTab, (QWidget *)main.profitTab, (QWidget *)main.payablesTab,
          (QWidget *)main.purchaseEntryTab, (QWidget *)main.purchaseLineQueryTab})
        EXPECT_FALSE(tabVisible(t)) << t->objectName().toStdString();
    EXPECT_TRUE(tabVisible(main.salesEntryTab));
    // The restricted operator also loses single choices on the pages that stay visible.
    EXPECT_TRUE(named<QRadioButton>(main.salesEntryTab, "rrb8")->isHidden());
    EXPECT_TRUE(named<QRadioButton>(main.documentSummaryTab, "rrb1")->isHidden());
    EXPECT_TRUE(named<QRadioButton>(main.batchStatementTab, "rbdz2")->isHidden());

    // A fresh dialog on the same session offers the saved last operator, and its list holds both
    // operators: 005 from the fixture and 007.
    LoginDialog again(p.session);
    ASSERT_TRUE(again.onShow());
    EXPECT_EQ(named<QComboBox>(&again, "ComboBox1")->currentText(), "007");
    EXPECT_EQ(named<QComboBox>(&again, "ComboBox1")->count(), 2);
}

TEST_F(StartupTest, QuitEndsTheProgramWithoutBackupButWritesTheSettings)
{
    p.prompter.dialogs.push_back([](QDialog &d) {
        // BitBtn2 leaves the login without trying a number.
        QTest::mouseClick(named<QAbstractButton>(&d, "BitBtn2"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_FALSE(main.onShow());
    EXPECT_FALSE(p.session.LoginSucceeded);
    // Leaving creates no backup folder and so makes no copy.
    EXPECT_FALSE(QDir(p.dir() + "data").exists());
    // The ini file is checked only after the settings object is destroyed, because that is where
    // it gets written.
    p.settings.reset(); // the program block frees the settings at the end
    EXPECT_TRUE(QFile::exists(p.dir() + "orvane.ini"));
}

TEST_F(StartupTest, AMissingDatabaseShowsDataErrorABrokenOneIsNamedDamagedNothingIsCreated)
{
    p.db.close();
    ASSERT_TRUE(QFile::remove(p.session.databasePath()));
    // With the file gone, onShow fails before any dialog is shown, and the prompter records the
    // single data-error message.
    EXPECT_FALSE(main.onShow()); // the login dialog never opens
    EXPECT_EQ(p.prompter.messages(), QStringList{"data error"});
    EXPECT_TRUE(p.prompter.dialogs.empty() && p.prompter.records.size() == 1);
    // Nothing is created in place of the missing database.
    EXPECT_FALSE(QFile::exists(p.session.databasePath()));

    QFile broken(p.session.databasePath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a database at all");
    broken.close();
    // The dialog's own onShow refuses the file and reports it as damaged.
    EXPECT_FALSE(login.onShow());
    ASSERT_EQ(p.prompter.messages().size(), 2);
    // It is the file the program folder names as its database: damaged, not someone else's.
    EXPECT_TRUE(p.prompter.messages()[1].contains("不能使用：文件已损坏（不是数据库文件）"))
        << p.prompter.messages()[1].toStdString();
    // The 21 bytes are the text written above, so the damaged file is left exactly as it was.
    EXPECT_EQ(QFile(p.session.databasePath()).size(), 21); // untouched
}

TEST_F(StartupTest, LeavingAnEntryTabWithLinesAsksFirst)
{
    ASSERT_TRUE(loginAs("005", TestProgram::password));
    QTabWidget *pg1 = named<QTabWidget>(&main, "pg1");

    // The working table x_djmxlsb is still empty here, so the tab is left without asking.
    pg1->setCurrentWidget(main.salesLineQueryTab); // empty working table: no question
    EXPECT_TRUE(p.prompter.questions().isEmpty());
    EXPECT_EQ(pg1->currentWidget(), main.salesLineQueryTab);

    pg1->setCurrentWidget(main.salesEntryTab);
    p.sql("insert into x_djmxlsb(djh,spmc) values('XS250105000001','阿莫西林')");
    // Answers are handed out in order, one to each question the prompter asks.
    p.prompter.answers = {false};
    pg1->setCurrentWidget(main.documentSummaryTab);
    // Refusing keeps the entry tab current and its line in the working table.
    EXPECT_EQ(pg1->currentWidget(), main.salesEntryTab);
    ASSERT_EQ(p.prompter.questions().size(), 1);
    EXPECT_EQ(p.prompter.records.back().caption, "询问");
    EXPECT_EQ(p.count("x_djmxlsb"), 1);

    p.prompter.answers = {true};
    pg1->setCurrentWidget(main.documentSummaryTab);
    EXPECT_EQ(pg1->currentWidget(), main.documentSummaryTab);
    // Agreeing lets the switch happen and still leaves the working line in place.
    EXPECT_EQ(p.count("x_djmxlsb"), 1);
}

TEST_F(StartupTest, ClosingCopiesTheDatabaseOncePerHour)
{
    ASSERT_TRUE(loginAs("005", TestProgram::password));
    main.onClose();
    const QString copy = p.dir() + "data/2025010510qmrdemo.mdb";
    ASSERT_TRUE(QFile::exists(copy));
    // The copy has the same size as the live database.
    EXPECT_EQ(QFile(copy).size(), QFile(p.session.databasePath()).size());

    // A second run closed within the same hour overwrites that hour's copy.
    LoginDialog login2(p.session);
    MainWindow main2(p.session, login2);
    // Only the password is typed, because the number box already offers 005, the last operator
    // saved by the first login.
    p.prompter.dialogs.push_back([](QDialog &d) {
        auto &dl = static_cast<LoginDialog &>(d);
        named<QLineEdit>(&dl, "Edit1")->setText(TestProgram::password);
        QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
        return dl.result();
    });
    ASSERT_TRUE(main2.onShow());
    p.sql("insert into x_zyb(zymc) values('货款')");
    // close() goes through the window's own closing, which makes the same backup as onClose.
    main2.close();
    // There is still a single file, so the second close replaced the copy from the same hour
    // instead of adding one.
    EXPECT_EQ(QDir(p.dir() + "data").entryList(QDir::Files), QStringList{"2025010510qmrdemo.mdb"});
    Database copyDb;
    copyDb.open(copy);
    Dataset q(copyDb, "check");
    q.sql({"select count(*) as expr1001 from x_zyb"});
    q.open();
    // The count of 1 proves the copy was taken after the second run's insert.
    EXPECT_EQ(q.field("expr1001").asInt(), 1);
}

TEST_F(StartupTest, AnAutomaticBackupThatCannotBeMadeSaysWhyAtTheClose)
{
    writeFileBytes(p.dir() + "afile", "x");
    const QString disk = p.dir() + "disk";
    // The small disk is sized from the database; once mounted, it is filled until only half the
    // database's size is free, so a copy cannot fit.
    SmallDisk small(disk, 4 * QFileInfo(p.session.databasePath()).size() + (4 << 20));
    if (small.mounted)
        small.fillLeaving(QFileInfo(p.session.databasePath()).size() / 2);
    else
        std::fprintf(stderr, "no disk of its own (needs root): a full disk is not tried\n");
    struct Case {
        const char *name;
        QString folder, reason;
    };
    const QString tooLong = p.dir() + QString(5000, 'x');
    QList<Case> cases = {
        {"the folder is a file", p.dir() + "afile", p.dir() + "afile 是一个文件，不是文件夹"},
        {"a path too long", tooLong,
         QStringLiteral("路径太长（%1 个字符）").arg(tooLong.size() + 22)},
    };
    if (small.mounted)
        cases.append({"a full disk", disk, "磁盘空间不足：文件夹 " + disk + " 所在的磁盘只剩"});
    // The live database's bytes are taken once; every failed backup has to leave them unchanged.
    const QByteArray live = fileBytes(p.session.databasePath());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the prompter makes messages()[0] belong to this case alone.
        p.prompter.clear();
        p.settings->autoBackupFolder = c.folder;
        // A fresh dialog and window per case, each with its own close, so every case makes its own
        // backup attempt with its folder.
        LoginDialog login(p.session);
        MainWindow main(p.session, login);
        p.answerLoginAs005();
        ASSERT_TRUE(main.onShow());
        main.close();
        ASSERT_EQ(p.prompter.messages().size(), 1);
        const QString said = p.prompter.messages()[0];
        EXPECT_TRUE(said.startsWith("自动备份没有做成，这次退出没有留下备份！\n原因：" + c.reason))
            << said.toStdString();
        EXPECT_TRUE(said.contains("自动备份目录设置"));
        EXPECT_EQ(fileBytes(p.session.databasePath()), live);
    }
    if (small.mounted) {
        // Only the filler remains, so the failed copy left no partial file on the full disk.
        EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList{"filler"}); // no half copy left
    }
}

TEST_F(StartupTest, WheelMovesOneRowInTheNamedListsOnly)
{
    ASSERT_TRUE(loginAs("005", TestProgram::password));
    for (int i = 0; i < 5; ++i)
        p.sql("insert into x_djmxlsb(djh) values('XS1')");
    // Refreshing lets the grid's dataset see the five rows inserted directly.
    p.dm->qsplsb.refresh();
    main.show();
    DataGrid *grid = named<DataGrid>(main.salesEntryTab, "DBGrid1");
    grid->setFocus();
    // Processing events lets the focus actually land on the grid before the wheel is sent.
    QApplication::processEvents();
    ASSERT_TRUE(grid->hasFocus());
    auto wheel = [](DataGrid *g, int delta) {
        QWheelEvent e(QPointF(5, 5), g->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g->viewport(), &e);
    };
    p.dm->qsplsb.first();
    // A delta of -360 is three notches of 120 downward, yet the record moves only from 0 to 1; a
    // single notch up brings it back to 0.
    wheel(grid, -360); // three notches at once still move one row
    EXPECT_EQ(p.dm->qsplsb.recNo(), 1);
    wheel(grid, 120);
    EXPECT_EQ(p.dm->qsplsb.recNo(), 0);
}

TEST_F(StartupTest, EnteringMasterDataClearsSelectionsAndShowsTheOptions)
{
    ASSERT_TRUE(loginAs("005", TestProgram::password));
    p.sql("insert into x_spmcb(spmc,sfxz) values('甲',1),('乙',1)");
    p.settings->paperLayout.setText("N");
    p.settings->printOnSave.setText("y");
    p.settings->companyName = "康达医药";
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.masterDataTab);
    // Entering the tab cleared both goods marks that were set before.
    EXPECT_EQ(p.scalar("select sum(sfxz) from x_spmcb"), "0");
    const MasterDataTab *tab = main.masterDataTab;
    // With these settings, the tab shows rba3 checked, and "y" for printOnSave still leaves cbdy
    // unchecked.
    EXPECT_TRUE(named<QRadioButton>(tab, "rba3")->isChecked());
    EXPECT_FALSE(named<QCheckBox>(tab, "cbdy")->isChecked());
    EXPECT_EQ(named<QLineEdit>(tab, "Edit29")->text(), "康达医药");
    EXPECT_EQ(named<QComboBox>(tab, "ComboBox3")->count(), 1); // the staff types, none chosen
    EXPECT_EQ(named<QComboBox>(tab, "ComboBox3")->currentText(), "");
    EXPECT_EQ(p.dm->qsp.recordCount(), 2);
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(StartupTest, ReopenFromTheSalesLineQueryShowsTheEntryTabWithItsLines)
{
    ASSERT_TRUE(loginAs("005", TestProgram::password));
    p.sql("insert into x_djmxb(iid,djh,khmc,drq,spmc,dj,sl,je,djlx) values(7,'XS250104000001','甲',"
          "'2025-01-04 00:00:00','阿莫西林',2,3,6,'出库单')");
    p.sql("insert into x_djhzb(djh,khmc,drq,zsl,zje,djlx) values('XS250104000001','甲',"
          "'2025-01-04 00:00:00',3,6,'出库单')");
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.salesLineQueryTab);
    ASSERT_EQ(p.dm->qdjcx.recordCount(), 1);
    // BitBtn15 reopens the selected document from the query into the entry tab.
    QTest::mouseClick(main.salesLineQueryTab->findChild<QAbstractButton *>("BitBtn15"),
                      Qt::LeftButton);
    EXPECT_EQ(named<QTabWidget>(&main, "pg1")->currentWidget(), main.salesEntryTab);
    // Concatenating iid and djh from the working table shows a single row carrying both values
    // from x_djmxb.
    EXPECT_EQ(p.scalar("select iid || djh from x_djmxlsb"), "7XS250104000001");
    EXPECT_TRUE(p.prompter.questions().isEmpty());
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join("|").toStdString();
}

TEST_F(StartupTest, DefaultCompanyAddressNamesTheTabWhereItIsSet)
{
    // A fresh ini file yields the default settings, including the default address text.
    const QString defaultAddress = Settings(p.dir() + "fresh.ini").companyAddress;
    QWidget *page = main.findChild<QLineEdit *>("Edit31");
    QTabWidget *pg1 = named<QTabWidget>(&main, "pg1");
    // The loop climbs from Edit31 through its parents until it reaches a page of pg1; it ends in
    // null if the box is not on any page.
    while (page && pg1->indexOf(page) < 0)
        page = page->parentWidget();
    ASSERT_TRUE(page);
    EXPECT_EQ(defaultAddress, "请在“" + pg1->tabText(pg1->indexOf(page)) + "”页填写公司地址");
}

namespace
{

MainWindow *builtMainWindow()
{
    // Returns the first top-level MainWindow, or null when none has been built yet.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<MainWindow *>(w))
            return main;
    return nullptr;
}

} // namespace

// The program's own order: the login dialog shows first and the main window is built after its
// first paint, while the password is typed, or after "确定" when that came first. Either way a
// login opens a preset main window, and leaving the login writes nothing and leaves no window.
TEST(ProgramStart, TheMainWindowIsBuiltBehindTheLoginDialogAndOnlyOpenedAfterALogin)
{
    // painted says whether the dialog is shown before anything is typed; logIn says whether the
    // operator confirms or leaves.
    struct Case {
        const char *name;
        bool painted;
        bool logIn;
    };
    for (const Case c : {Case{"painted, wrong then right password", true, true},
                         Case{"painted, then left", true, false},
                         Case{"\"确定\" before the first paint", false, true},
                         Case{"left before the first paint", false, false}}) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        const QString file = p.session.databasePath();
        const QByteArray before = fileBytes(file);
        bool builtWhileTyping = false;
        // Captured by reference; the callback runs inside logInToMainWindow, while c, p and
        // builtWhileTyping are all still alive.
        p.prompter.dialogs.push_back([&](QDialog &d) {
            if (c.painted) {
                d.show();
                // The operator types for as long as it takes the main window to be built.
                EXPECT_TRUE(QTest::qWaitFor([] { return builtMainWindow() != nullptr; }));
                builtWhileTyping = builtMainWindow() != nullptr;
                // The keys still go to the dialog, not to the window built behind it.
                EXPECT_TRUE(d.isActiveWindow());
                EXPECT_TRUE(d.isAncestorOf(QApplication::focusWidget()));
            }
            auto press = [&d](const QString &password, const char *button) {
                named<QComboBox>(&d, "ComboBox1")->setEditText("005");
                named<QLineEdit>(&d, "Edit1")->setText(password);
                QTest::mouseClick(named<QAbstractButton>(&d, button), Qt::LeftButton);
            };
            // Only the painted login case tries a wrong password first, so it alone shows the
            // refusal message.
            if (c.painted && c.logIn)
                press("wrong", "BitBtn1");
            press(TestProgram::password, c.logIn ? "BitBtn1" : "BitBtn2");
            return d.result();
        });
        {
            LoginDialog login(p.session);
            // The result is null when the login was left, and a preset window after a login.
            const std::unique_ptr<MainWindow> main = logInToMainWindow(p.session, login);
            EXPECT_EQ(builtWhileTyping, c.painted);
            EXPECT_EQ(p.session.LoginSucceeded, c.logIn);
            EXPECT_EQ(p.prompter.messages(),
                      c.painted && c.logIn ? QStringList{"用户编号或密码不对！"} : QStringList{});
            if (c.logIn) {
                ASSERT_TRUE(main);
                // After a login, the prompter parents its messages to the new main window.
                EXPECT_EQ(p.prompter.parentWidget(), main.get());
                EXPECT_EQ(named<QTabWidget>(main.get(), "pg1")->currentWidget(),
                          main->salesEntryTab);
                EXPECT_EQ(named<QLineEdit>(main->salesEntryTab, "Edit1")->text(), "2025-01-05");
                EXPECT_EQ(p.settings->lastOperator, "005");
                // A login may write settings, so the unchanged-file and no-folder checks below run
                // only for the cases that left.
                continue;
            }
            EXPECT_FALSE(main);
            EXPECT_EQ(builtMainWindow(), nullptr);
            // The database is still open after logInToMainWindow returns, so the test closes it
            // before it compares the file's bytes.
            EXPECT_TRUE(p.db.isOpen()); // the program block closes it
        }
        p.dm->closeAll();
        p.db.close();
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_FALSE(QDir(p.dir() + "data").exists());
    }
}
