/*
 * Checks that the options on the master-data tab write their values to the ini file the moment
 * they change. It also checks that entering the tab from the main window sets those controls from
 * the stored settings. Results are read back from disk through onDisk or a fresh Settings object,
 * so a value held only in memory would not pass. OptionsTest reuses MasterDataTabTest, while the
 * last case builds its own program, login and main window.
 */
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "data/inifile.h"
#include "masterdatatabtest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace
{

using OptionsTest = MasterDataTabTest;

// The value of a key as the ini file on disk holds it now.
QString onDisk(TestProgram &p, const char *key)
{
    return IniFile(p.settings->IniFileName).readString("judge", key, "<none>");
}

} // namespace

// Each box is checked and then unchecked, and the file is read after each toggle. Four keys take Y
// or N and strxkzh takes 1 or 0.
TEST_F(OptionsTest, EachCheckBoxWritesItsValueToTheFileAtOnce)
{
    const struct {
        QCheckBox *box;
        const char *key;
        const char *on, *off;
    } cases[] = {
        {u().cbdy, "strdyf", "Y", "N"},   {u().cbkc, "str_kc", "Y", "N"},
        {u().cbjy, "strqyjy", "Y", "N"},  {u().CheckBox1, "strjyjg", "Y", "N"},
        {u().ccbb2, "strxkzh", "1", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->setChecked(true);
        EXPECT_EQ(onDisk(p, c.key), c.on);
        c.box->setChecked(false);
        EXPECT_EQ(onDisk(p, c.key), c.off);
    }
    // cbjy writes its key even though the tab keeps it hidden.
    EXPECT_TRUE(u().cbjy->isHidden());
    EXPECT_TRUE(p.prompter.records.empty()); // the options report nothing
}

TEST_F(OptionsTest, PaperLayoutWritesTemplateAndLinesPerPage)
{
    EXPECT_TRUE(u().rba2->isChecked()); // the design's choice; selecting it again writes nothing
    // The first row moves away from rba2, so the later rba2 row is a real change of state. Each
    // radio writes both stra2 and strdyhs.
    const struct {
        QRadioButton *radio;
        const char *a2, *lines;
    } cases[] = {
        {u().rba4, "k", "3"}, {u().rba2, "Y", "5"}, {u().rba3, "N", "7"}, {u().rba4, "k", "3"}};
    for (const auto &c : cases) {
        c.radio->setChecked(true);
        EXPECT_EQ(onDisk(p, "stra2"), c.a2);
        EXPECT_EQ(onDisk(p, "strdyhs"), c.lines);
    }
}

// Blank boxes are saved as typed, except the decimals box: left empty, it is set to 2 and 2 is
// stored.
TEST_F(OptionsTest, CompanyDataIsSavedAsTypedWithTwoDecimalsByDefault)
{
    u().Edit29->setText("康达医药有限公司");
    u().Edit30->setText("");
    u().Edit31->setText("杭州市");
    u().Edit66->setText("");
    click(u().BitBtn30);
    EXPECT_EQ(p.prompter.messages(), QStringList{"保存成功！"});
    EXPECT_EQ(u().Edit66->text(), "2");
    Settings reread(p.settings->IniFileName);
    EXPECT_EQ(reread.companyName, "康达医药有限公司");
    EXPECT_EQ(reread.companyPhone, "");
    EXPECT_EQ(reread.companyAddress, "杭州市");
    EXPECT_EQ(reread.decimalPlaces.text(), "2");

    // The decimals box takes digits only.
    u().Edit66->clear();
    // keyClicks types each character, so the box's input rule drops the dot, the letter and the
    // minus and keeps 3 and 4.
    QTest::keyClicks(u().Edit66, "3.a-4");
    EXPECT_EQ(u().Edit66->text(), "34");
}

// Settings are set before the main window exists, then login is scripted with operator 005 and the
// test password. Switching pg1 to the master-data tab sets the controls. Checking rba4 turns the
// lines per page from 9 into 3 on disk, while the unchecked boxes leave their keys as they were.
TEST(OptionsFromSettings, EnteringTheTabSetsTheControlsAndTheirHandlersWriteBack)
{
    TestProgram p;
    p.settings->paperLayout.setText("k");
    // Only the radio's handler writes the lines per page, on a change of state.
    p.settings->linesPerPage.setText("9");
    p.settings->printOnSave.setText("Y");
    p.settings->printLicenceNumber.setText("7");
    p.settings->refuseBeyondStock.setText("N");
    LoginDialog login(p.session);
    MainWindow main(p.session, login);
    p.prompter.dialogs.push_back([](QDialog &d) {
        auto &dl = static_cast<LoginDialog &>(d);
        named<QComboBox>(&dl, "ComboBox1")->setEditText("005");
        named<QLineEdit>(&dl, "Edit1")->setText(TestProgram::password);
        QTest::mouseClick(named<QAbstractButton>(&dl, "BitBtn1"), Qt::LeftButton);
        // dl.result() after the click is the login dialog's own result, so onShow sees a real
        // login.
        return dl.result();
    });
    // The test stops here if login fails, since the tab could not be reached.
    ASSERT_TRUE(main.onShow());
    named<QTabWidget>(&main, "pg1")->setCurrentWidget(main.masterDataTab);
    MasterDataControls u(main.masterDataTab);
    EXPECT_TRUE(u.rba4->isChecked());
    EXPECT_TRUE(u.cbdy->isChecked());
    EXPECT_FALSE(u.ccbb2->isChecked());
    EXPECT_FALSE(u.cbkc->isChecked());
    Settings reread(p.settings->IniFileName);
    EXPECT_EQ(reread.paperLayout.text(), "k");
    EXPECT_EQ(reread.linesPerPage.text(), "3");
    EXPECT_EQ(reread.printOnSave.text(), "Y");
    EXPECT_EQ(reread.printLicenceNumber.text(), "7"); // unchecked already: no handler ran
    EXPECT_EQ(reread.refuseBeyondStock.text(), "N");
    EXPECT_EQ(p.prompter.errors(), QStringList{});
}
