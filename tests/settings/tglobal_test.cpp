/*
 * Tests TGlobal, which loads settings from an ini path and falls back to defaults for keys that
 * are absent. saveSettings writes the values back with CRLF line endings under a Judge section,
 * whose name is matched regardless of case. Other sections and unknown keys survive the save. Text
 * in the GB18030 code page is also read, the ini name is derived from the executable path, and the
 * destructor saves.
 */
#include "data/tglobal.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A failed open is not checked, so a missing file reads as an empty string.
QString readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
// Writes raw bytes, so tests can plant LF endings or non-UTF-8 text.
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
    TGlobal g(ini);
    EXPECT_EQ(g.strdyf, "N");
    EXPECT_EQ(g.str_gsmc, "Orvane软件");
    EXPECT_EQ(g.strjczy, "005");
    EXPECT_EQ(g.s_jqx, "否");
    g.saveSettings();
    const QStringList lines = readAll(ini).split("\r\n", Qt::SkipEmptyParts);
    // SkipEmptyParts drops the empty part after the final CRLF.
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
    writeBytes(ini, "[other]\nx=1\n\n[judge]\nstrdyf=y\nstr_gsmc=\nmystery=keep me\n");
    TGlobal g(ini);
    EXPECT_EQ(g.strdyf, "y"); // not "Y": printing on save stays off
    EXPECT_EQ(g.str_gsmc, "");  // present but empty is not the default
    EXPECT_EQ(g.stra2, "Y");
    g.strdyf = "Y";
    g.saveSettings();
    const QString text = readAll(ini);
    EXPECT_TRUE(text.startsWith("[other]\r\nx=1\r\n\r\n[judge]\r\n"));
    // The existing section is reused rather than a second one appended.
    EXPECT_EQ(text.count("[judge]", Qt::CaseInsensitive), 1);
    EXPECT_TRUE(text.contains("mystery=keep me"));
    EXPECT_TRUE(text.contains("strdyf=Y\r\n"));
    TGlobal again(ini);
    EXPECT_EQ(again.strdyf, "Y");
    EXPECT_EQ(again.str_gsmc, "");
}

TEST(Settings, FileInTheOldCodePageKeepsItsChineseText)
{
    QTemporaryDir tmp;
    const QString ini = tmp.path() + "/orvane.ini";
    QStringEncoder gbk("GB18030");
    // These bytes are GB18030, not UTF-8, and readAll decodes as UTF-8, so the check after saving
    // proves the text was rewritten as UTF-8.
    writeBytes(ini, "[Judge]\r\nstr_gsmc=" + QByteArray(gbk.encode(QStringLiteral("康达医药"))) + "\r\n");
    TGlobal g(ini);
    EXPECT_EQ(g.str_gsmc, "康达医药");
    g.saveSettings();
    EXPECT_TRUE(readAll(ini).contains("str_gsmc=康达医药"));
}

TEST(Settings, IniNameFollowsTheExecutable)
{
    // A suffix is replaced when present and appended when not.
    EXPECT_EQ(TGlobal::iniFileNameFor("/opt/p/orvane"), "/opt/p/orvane.ini");
    EXPECT_EQ(TGlobal::iniFileNameFor("/opt/p/x.exe"), "/opt/p/x.ini");
}

TEST(Settings, DestructorSavesAndAnUnwritableFileIsReportedNotLost)
{
    QTemporaryDir tmp;
    const QString ini = tmp.path() + "/missing-folder/orvane.ini";
    TGlobal g(ini);
    // The folder does not exist, so the write fails and must throw.
    EXPECT_ANY_THROW(g.saveSettings());
    {
        TGlobal h(tmp.path() + "/orvane.ini");
        h.str_skr = "李四";
    }
    // h's destructor saved the value that this fresh instance reads back.
    EXPECT_EQ(TGlobal(tmp.path() + "/orvane.ini").str_skr, "李四");
}
