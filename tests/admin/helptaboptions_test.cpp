#include "fixture.h"

#include "admin/tformzxbz.h"
#include "masterdata/cataloguetab.h"
#include "settings/inifile.h"
#include "ui_cataloguetab.h"
#include "ui_tformzxbz.h"

#include <QDir>
#include <QTest>

namespace {

class HelpTabOptionsTest : public ProgramTest {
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

TEST_F(HelpTabOptionsTest, PriceDecimalsAndDocumentNumberOptionsAreSavedAtOnce)
{
    Ui::CatalogueTab &ui = *tab->ui;
    ui.cbxs->setCurrentIndex(1);
    EXPECT_EQ(p.settings->s_xsw, "3");
    EXPECT_EQ(onDisk("s_xsw"), "3");
    ui.cbxs->setCurrentIndex(-1); // no text: two decimals
    EXPECT_EQ(onDisk("s_xsw"), "2");

    EXPECT_TRUE(ui.GroupBox30->isHidden());
    ui.cbdjh->setChecked(true);
    EXPECT_EQ(p.settings->s_djhbh, "是");
    EXPECT_EQ(onDisk("s_djhbh"), "是");
    ui.cbdjh->setChecked(false);
    EXPECT_EQ(onDisk("s_djhbh"), "否");
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(HelpTabOptionsTest, AutomaticBackupFolderComesFromItsChooser)
{
    Ui::CatalogueTab &ui = *tab->ui;
    const QString start = p.dir() + "data";
    ui.Edit213->setText(start);
    const QString chosen = p.dir() + "report";
    p.prompter.paths = {"", "/proc", chosen + "/"};

    QTest::mouseClick(ui.BitBtn151, Qt::LeftButton); // left without a choice
    QTest::mouseClick(ui.BitBtn151, Qt::LeftButton); // a folder that takes no file
    EXPECT_EQ(ui.Edit213->text(), start);
    EXPECT_EQ(onDisk("strautobf"), "<none>");
    ASSERT_EQ(p.prompter.messages(), QStringList{"所选目录不可写，请检查是否写保护!"});
    EXPECT_EQ(p.prompter.records.back().caption, "软件提示");

    QTest::mouseClick(ui.BitBtn151, Qt::LeftButton);
    EXPECT_EQ(ui.Edit213->text(), chosen);
    EXPECT_EQ(p.settings->strautobf, chosen);
    EXPECT_EQ(onDisk("strautobf"), chosen);
    EXPECT_EQ(p.prompter.records[0].caption, "自动备份路径选择");
    EXPECT_EQ(p.prompter.records[0].text, start);
    EXPECT_TRUE(QDir(chosen).entryList({"*.tmp"}, QDir::Files).isEmpty()); // the probe is gone
}

TEST_F(HelpTabOptionsTest, HiddenHelpButtonsShowTheSupportNoticeAndTheHelpFolder)
{
    Ui::CatalogueTab &ui = *tab->ui;
    EXPECT_TRUE(ui.SpeedButton27->isHidden());
    EXPECT_TRUE(ui.SpeedButton2->isHidden());

    int result = -1;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        QTest::mouseClick(dynamic_cast<TFormzxbz &>(d).ui->BitBtn1, Qt::LeftButton); // 返回
        result = d.result();
        return result;
    });
    tab->SpeedButton27Click();
    EXPECT_EQ(p.prompter.records.back().caption, "在线技术支持");
    EXPECT_EQ(result, QDialog::Rejected);

    tab->SpeedButton2Click();
    EXPECT_EQ(p.prompter.records.back().kind, "openFolder");
    EXPECT_EQ(p.prompter.records.back().text, p.dir() + "帮助说明");
}
