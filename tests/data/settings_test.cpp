/*
 * Checks that Settings loads its ini file, falling back to defaults for missing keys and reading a
 * lowercase section and GB18030 text, and saves in place with CRLF endings, keeping lines it does
 * not know. The tests also cover the ini name derived from the executable path, saving from the
 * destructor, throwing when the file cannot be written, and typed values that keep their file text
 * until the program sets them.
 */
#include "data/settings.h"

#include "data/errors.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Decodes as UTF-8, so a saved file still in the old code page would fail the contains checks
// below; the open result is ignored, so a missing file reads as empty.
QString readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
// Writes raw bytes with no newline translation, so each test controls the exact line endings and
// encoding.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}
} // namespace

TEST(Settings, FreshFolderGivesDefaultsAndTheFirstSaveWritesAllKeysInOrder)
{
    QTemporaryDir tmp;
    const QString ini = tmp.path() + "/orvane.ini";
    Settings g(ini);
    EXPECT_EQ(g.printOnSave.text(), "N");
    EXPECT_EQ(g.companyName, "Orvane软件");
    EXPECT_EQ(g.lastOperator, "005");
    EXPECT_EQ(g.salesOnlyOperator.text(), "否");
    g.saveSettings();
    // Splitting on CRLF and dropping empty pieces leaves the header plus 25 keys, so index 6 is
    // strdyf and index 25 is the last key, s_djhbh.
    const QStringList lines = readAll(ini).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0], "[Judge]");
    EXPECT_EQ(lines[1], "str_zg=");
    EXPECT_EQ(lines[6], "strdyf=N");
    EXPECT_EQ(lines[25], "s_djhbh=否");
}

TEST(Settings, ExistingFileIsReadAndWrittenInPlace)
{
    QTemporaryDir tmp;
    const QString ini = tmp.path() + "/orvane.ini";
    // The input has LF endings, a lowercase section after another section, and an unknown key; the
    // save must turn it to CRLF, reuse that section rather than add a second one, and keep the
    // unknown key.
    writeBytes(ini, "[other]\nx=1\n\n[judge]\nstrdyf=y\nstr_gsmc=\nmystery=keep me\n");
    Settings g(ini);
    EXPECT_EQ(g.printOnSave.text(), "y"); // not "Y": printing on save stays off
    EXPECT_EQ(g.companyName, "");         // present but empty is not the default
    EXPECT_EQ(g.paperLayout.text(), "Y");
    g.printOnSave.setText("Y");
    g.saveSettings();
    const QString text = readAll(ini);
    EXPECT_TRUE(text.startsWith("[other]\r\nx=1\r\n\r\n[judge]\r\n"));
    EXPECT_EQ(text.count("[judge]", Qt::CaseInsensitive), 1);
    EXPECT_TRUE(text.contains("mystery=keep me"));
    EXPECT_TRUE(text.contains("strdyf=Y\r\n"));
    Settings again(ini);
    EXPECT_EQ(again.printOnSave.text(), "Y");
    EXPECT_EQ(again.companyName, "");
}

TEST(Settings, FileInTheOldCodePageKeepsItsChineseText)
{
    QTemporaryDir tmp;
    const QString ini = tmp.path() + "/orvane.ini";
    // The company name is stored as GB18030 bytes; after a save, readAll's UTF-8 decoding must
    // find it, so the save rewrites it as UTF-8.
    QStringEncoder gbk("GB18030");
    writeBytes(ini, "[Judge]\r\nstr_gsmc=" + QByteArray(gbk.encode(QStringLiteral("康达医药"))) +
                        "\r\n");
    Settings g(ini);
    EXPECT_EQ(g.companyName, "康达医药");
    g.saveSettings();
    EXPECT_TRUE(readAll(ini).contains("str_gsmc=康达医药"));
}

TEST(Settings, IniNameFollowsTheExecutable)
{
    EXPECT_EQ(Settings::iniFileNameFor("/opt/p/orvane"), "/opt/p/orvane.ini");
    EXPECT_EQ(Settings::iniFileNameFor("/opt/p/x.exe"), "/opt/p/x.ini");
}

TEST(Settings, DestructorSavesAndAnUnwritableFileIsReportedNotLost)
{
    QTemporaryDir tmp;
    // The folder does not exist, so saving must throw rather than lose the values silently.
    const QString ini = tmp.path() + "/missing-folder/orvane.ini";
    Settings g(ini);
    EXPECT_ANY_THROW(g.saveSettings());
    {
        Settings h(tmp.path() + "/orvane.ini");
        h.lastBiller = "李四";
    }
    EXPECT_EQ(Settings(tmp.path() + "/orvane.ini").lastBiller, "李四");
}

// A value is true only for its exact text; what the program never set goes back to the file as
// it came, and what it set goes back in the canonical text.
TEST(Settings, TypedValuesKeepTheFileTextUntilTheProgramSetsThem)
{
    // Each row ties a key to its member, its raw text, whether that text reads as on, and the text
    // written once the program sets the opposite value; "Y" reads as on for str_kc but off for
    // s_djhbh, whose on text is "是".
    const struct {
        const char *key;
        FlagSetting Settings::*flag;
        const char *text;
        bool on;
        const char *setOpposite; // the text after the program sets the other value
    } flags[] = {
        {"strdyf", &Settings::printOnSave, "y", false, "Y"},
        {"str_kc", &Settings::refuseBeyondStock, "Y", true, "N"},
        {"strqyjy", &Settings::enableCheck, "yes", false, "Y"},
        {"strjyjg", &Settings::followLastPrice, "N", false, "Y"},
        {"strxkzh", &Settings::printLicenceNumber, "7", false, "1"},
        {"s_jqx", &Settings::salesOnlyOperator, "是", true, "否"},
        {"s_djhbh", &Settings::numberByEntryDate, "Y", false, "是"},
    };
    QTemporaryDir tmp;
    const QString ini = tmp.path() + "/orvane.ini";
    // "05" reads as 5, "y" is not the A4-in-thirds layout, "2.0" is the number 2, and "两" is no
    // integer, so toInt throws.
    QByteArray file = "[Judge]\r\nstrdyhs=05\r\nstra2=y\r\ns_xsw=2.0\r\nstrws=两\r\n";
    for (const auto &c : flags)
        file += QByteArray(c.key) + "=" + c.text + "\r\n";
    writeBytes(ini, file);

    Settings g(ini);
    for (const auto &c : flags)
        EXPECT_EQ(bool(g.*c.flag), c.on) << c.key;
    EXPECT_EQ(g.linesPerPage.toInt(), 5);
    EXPECT_EQ(g.paperLayout.value(), PaperLayout::Halves); // only "Y" is A4 in thirds
    EXPECT_EQ(g.priceDecimals.toNumber(), 2);
    EXPECT_THROW(g.decimalPlaces.toInt(), AppError);
    // Nothing has been set yet, so every value must go back exactly as it was read.
    g.saveSettings();
    QString text = readAll(ini);
    for (const char *line : {"strdyhs=05\r\n", "stra2=y\r\n", "s_xsw=2.0\r\n", "strws=两\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    for (const auto &c : flags)
        EXPECT_TRUE(text.contains(QString("%1=%2\r\n").arg(c.key, c.text))) << c.key;

    for (const auto &c : flags)
        g.*c.flag = !c.on;
    g.linesPerPage = 7;
    g.paperLayout = PaperLayout::Halves;
    g.decimalPlaces = 2;
    g.saveSettings();
    text = readAll(ini);
    for (const auto &c : flags)
        EXPECT_TRUE(text.contains(QString("%1=%2\r\n").arg(c.key, c.setOpposite))) << c.key;
    // s_xsw keeps 2.0 because priceDecimals was never set, while the assigned values are written
    // in canonical form.
    for (const char *line : {"strdyhs=7\r\n", "stra2=N\r\n", "s_xsw=2.0\r\n", "strws=2\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    Settings again(ini);
    EXPECT_TRUE(again.printOnSave);
    EXPECT_FALSE(again.salesOnlyOperator);
    EXPECT_TRUE(again.printLicenceNumber);
}
