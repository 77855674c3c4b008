#include "masterdatatabtest.h"

#include <QCheckBox>
#include <QRadioButton>

namespace
{

using OptionsTest = MasterDataTabTest;

// The value of a key as the ini file on disk holds it now.
QString onDisk(TestProgram &p, QString TGlobal::*field)
{
    TGlobal reread(p.settings->IniFileName);
    return reread.*field;
}

} // namespace

TEST_F(OptionsTest, EachCheckBoxWritesItsValueToTheFileAtOnce)
{
    const struct {
        QCheckBox *box;
        QString TGlobal::*field;
        const char *on, *off;
    } cases[] = {
        {u().cbdy, &TGlobal::strdyf, "Y", "N"},   {u().cbkc, &TGlobal::str_kc, "Y", "N"},
        {u().cbjy, &TGlobal::strqyjy, "Y", "N"},  {u().CheckBox1, &TGlobal::strjyjg, "Y", "N"},
        {u().ccbb2, &TGlobal::strxkzh, "1", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->setChecked(true);
        EXPECT_EQ(onDisk(p, c.field), c.on);
        c.box->setChecked(false);
        EXPECT_EQ(onDisk(p, c.field), c.off);
    }
    EXPECT_TRUE(u().cbjy->isHidden());
    EXPECT_TRUE(p.prompter.records.empty()); // the options report nothing
}

TEST_F(OptionsTest, PaperLayoutWritesTemplateAndLinesPerPage)
{
    EXPECT_TRUE(u().rba2->isChecked()); // the design's choice; selecting it again writes nothing
    const struct {
        QRadioButton *radio;
        const char *a2, *lines;
    } cases[] = {
        {u().rba4, "k", "3"}, {u().rba2, "Y", "5"}, {u().rba3, "N", "7"}, {u().rba4, "k", "3"}};
    for (const auto &c : cases) {
        c.radio->setChecked(true);
        EXPECT_EQ(onDisk(p, &TGlobal::stra2), c.a2);
        EXPECT_EQ(onDisk(p, &TGlobal::strdyhs), c.lines);
    }
}

TEST_F(OptionsTest, CompanyDataIsSavedAsTypedWithTwoDecimalsByDefault)
{
    u().Edit29->setText("康达医药有限公司");
    u().Edit30->setText("");
    u().Edit31->setText("杭州市");
    u().Edit66->setText("");
    click(u().BitBtn30);
    EXPECT_EQ(p.prompter.messages(), QStringList{"保存成功！"});
    EXPECT_EQ(u().Edit66->text(), "2");
    TGlobal reread(p.settings->IniFileName);
    EXPECT_EQ(reread.str_gsmc, "康达医药有限公司");
    EXPECT_EQ(reread.str_gsdh, "");
    EXPECT_EQ(reread.str_gsdz, "杭州市");
    EXPECT_EQ(reread.strws, "2");

    // The decimals box takes digits only.
    u().Edit66->clear();
    QTest::keyClicks(u().Edit66, "3.a-4");
    EXPECT_EQ(u().Edit66->text(), "34");
}
