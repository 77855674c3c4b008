/*
 * Tests the option, backup-folder and help controls on the catalogue tab. After each change it
 * reads the ini file back from disk, to show that an option is saved as soon as its control
 * changes. The folder chooser is driven by paths queued on the prompter, one per click. The
 * support and help actions are called directly because their buttons are hidden.
 */
#include "fixture.h"

#include "admin/supportdialog.h"
#include "data/inifile.h"
#include "masterdata/cataloguetab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace
{

class HelpTabOptionsTest : public ProgramTest
{
protected:
    HelpTabOptionsTest() { tab = new CatalogueTab(p.session, &window); }

    // A value as the ini file on disk holds it now.
    QString onDisk(const char *key) const
    {
        return IniFile(p.settings->IniFileName).readString("judge", key, "<none>");
    }

    QWidget window;
    CatalogueTab *tab;
};

} // namespace

TEST_F(HelpTabOptionsTest, OptionBackupAndClearingControlsWithTheirCaptions)
{
    const std::pair<const char *, const char *> captions[] = {
        {"SpeedButton36", "数据备份"},
        {"SpeedButton1", "清除单据数据"},
        {"SpeedButton27", "在线帮助"},
        {"SpeedButton2", "操作说明"},
        {"BitBtn151", "选择备份目录"},
        {"lbl_Edit213", "自动备份目录"},
        {"lbl_cbxs", "单价打印小数点为"},
        {"lbl_cbxs_unit", "位"},
        {"cbdjh", "启用单据号随选择的填单日期变化"},
    };
    // ASSERT stops at a missing widget before its text is read; the text goes through the
    // property, so buttons, labels and the check box share one loop.
    for (const auto &[name, text] : captions) {
        auto *w = tab->findChild<QWidget *>(name);
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(w->property("text").toString(), text) << name;
    }
    const std::pair<const char *, const char *> groups[] = {
        {"grpAutoBackup", "自动备份目录设置"},
        {"grpPriceDecimals", "单价打印小数位数设置"},
        {"GroupBox30", "启用单据号随选择的填单日期变化"},
    };
    for (const auto &[name, title] : groups)
        EXPECT_EQ(tab->findChild<QGroupBox *>(name)->title(), title) << name;
    EXPECT_FALSE(named<QComboBox>(tab, "cbxs")->isEditable()); // only its items can be chosen
    ASSERT_EQ(named<QComboBox>(tab, "cbxs")->count(), 2);
    EXPECT_EQ(named<QComboBox>(tab, "cbxs")->itemText(0), "2");
    EXPECT_EQ(named<QComboBox>(tab, "cbxs")->itemText(1), "3");
}

TEST_F(HelpTabOptionsTest, PriceDecimalsAndDocumentNumberOptionsAreSavedAtOnce)
{
    named<QComboBox>(tab, "cbxs")->setCurrentIndex(1);
    EXPECT_EQ(p.settings->priceDecimals.text(), "3");
    EXPECT_EQ(onDisk("s_xsw"), "3");
    // The fallback is written to the file too, replacing the "3" saved just before.
    named<QComboBox>(tab, "cbxs")->setCurrentIndex(-1); // no text: two decimals
    EXPECT_EQ(onDisk("s_xsw"), "2");

    // The group is hidden, yet its check box still writes its option at once.
    EXPECT_TRUE(named<QGroupBox>(tab, "GroupBox30")->isHidden());
    named<QCheckBox>(tab, "cbdjh")->setChecked(true);
    EXPECT_EQ(p.settings->numberByEntryDate.text(), "是");
    EXPECT_EQ(onDisk("s_djhbh"), "是");
    named<QCheckBox>(tab, "cbdjh")->setChecked(false);
    EXPECT_EQ(onDisk("s_djhbh"), "否");
    // None of these changes showed a prompt.
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(HelpTabOptionsTest, AutomaticBackupFolderComesFromItsChooser)
{
    const QString start = p.dir() + "data";
    named<QLineEdit>(tab, "Edit213")->setText(start);
    const QString chosen = p.dir() + "report";
    // One path per click: the empty path stands for leaving the chooser, "/proc" for a folder that
    // cannot be written, and the last has a trailing slash that the saved value drops.
    p.prompter.paths = {"", "/proc", chosen + "/"};

    QTest::mouseClick(named<QPushButton>(tab, "BitBtn151"),
                      Qt::LeftButton); // left without a choice
    QTest::mouseClick(named<QPushButton>(tab, "BitBtn151"),
                      Qt::LeftButton); // a folder that takes no file
    // After the two failed choices, both the box and the file still hold what they held before.
    EXPECT_EQ(named<QLineEdit>(tab, "Edit213")->text(), start);
    EXPECT_EQ(onDisk("strautobf"), "<none>");
    ASSERT_EQ(p.prompter.messages(), QStringList{"所选目录不可写，请检查是否写保护!"});
    EXPECT_EQ(p.prompter.records.back().caption, "软件提示");

    QTest::mouseClick(named<QPushButton>(tab, "BitBtn151"), Qt::LeftButton);
    EXPECT_EQ(named<QLineEdit>(tab, "Edit213")->text(), chosen);
    EXPECT_EQ(p.settings->autoBackupFolder, chosen);
    EXPECT_EQ(onDisk("strautobf"), chosen);
    // The chooser opened at the folder already in the box.
    EXPECT_EQ(p.prompter.records[0].caption, "自动备份路径选择");
    EXPECT_EQ(p.prompter.records[0].text, start);
    EXPECT_TRUE(QDir(chosen).entryList({"*.tmp"}, QDir::Files).isEmpty()); // the probe is gone
}

TEST_F(HelpTabOptionsTest, HiddenHelpButtonsShowTheSupportNoticeAndTheHelpFolder)
{
    EXPECT_TRUE(named<QToolButton>(tab, "SpeedButton27")->isHidden());
    EXPECT_TRUE(named<QToolButton>(tab, "SpeedButton2")->isHidden());

    int result = -1;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        QTest::mouseClick(named<QPushButton>(&d, "BitBtn1"), Qt::LeftButton); // 返回
        result = d.result();
        return result;
    });
    // Called directly because its button is hidden; the dialog's BitBtn1 closes it with Rejected.
    tab->onOpenSupport();
    EXPECT_EQ(p.prompter.records.back().caption, "在线技术支持");
    EXPECT_EQ(result, QDialog::Rejected);

    tab->onOpenHelpFolder();
    // The help folder is opened through the prompter as an "openFolder" record, at "帮助说明" under
    // the program folder.
    EXPECT_EQ(p.prompter.records.back().kind, "openFolder");
    EXPECT_EQ(p.prompter.records.back().text, p.dir() + "帮助说明");
}
