/*
 * Implements the settings object. The typed settings convert their stored text, and TGlobal loads
 * and saves every key through forEachKey, which calls a visitor once per key with the key name,
 * the member by reference and its default. The constructor loads and the destructor saves.
 */
#include "data/tglobal.h"

#include "data/errors.h"
#include "data/inifile.h"
#include "data/values.h"

#include <QFileInfo>
#include <cstdio>

int NumberSetting::toInt() const
{
    bool ok = false;
    const int n = text_.trimmed().toInt(&ok);
    // " 7 " reads as 7; "7.5" or empty text throws, quoting the text as stored.
    if (!ok)
        throw AppError(QStringLiteral("“%1”不是有效的整数").arg(text_));
    return n;
}

double NumberSetting::toNumber() const
{
    return floatFromText(text_);
}

PaperLayout PaperLayoutSetting::value() const
{
    if (text_ == QLatin1String("Y"))
        return PaperLayout::A4Thirds;
    if (text_ == QLatin1String("k"))
        return PaperLayout::A4ThirdsThreeLine;
    // Any text other than exactly "Y" or "k", such as "y" or empty text, is Halves.
    return PaperLayout::Halves;
}

PaperLayoutSetting &PaperLayoutSetting::operator=(PaperLayout layout)
{
    switch (layout) {
    case PaperLayout::A4Thirds:
        text_ = QStringLiteral("Y");
        break;
    case PaperLayout::A4ThirdsThreeLine:
        text_ = QStringLiteral("k");
        break;
    case PaperLayout::Halves:
        text_ = QStringLiteral("N");
        break;
    }
    return *this;
}

namespace
{
const QString &textOf(const QString &field)
{
    return field;
}
const QString &textOf(const StoredText &field)
{
    return field.text();
}
void setTextOf(QString &field, const QString &text)
{
    field = text;
}
void setTextOf(StoredText &field, const QString &text)
{
    field.setText(text);
}
} // namespace

// The keys in the order the file holds them, with their defaults.
template <typename Visit> void TGlobal::forEachKey(Visit &&visit)
{
    // Each call passes the member itself, so the visitor's auto& parameter takes the member's own
    // type and picks the matching textOf/setTextOf overload.
    visit("str_zg", keptZg, "");
    visit("str_kj", keptKj, "");
    visit("str_skr", lastBiller, "");
    visit("str_bt", keptBt, "");
    visit("str_qy", keptQy, "");
    visit("strdyf", printOnSave, "N");
    visit("strdyfs1", keptPrintMode1, "Y");
    visit("strdyfs2", keptPrintMode2, "N");
    visit("str_gsmc", companyName, "Orvane软件");
    visit("str_gsdh", companyPhone, "0571-88000000");
    visit("str_gsdz", companyAddress, "请在“基础数据管理”页填写公司地址");
    visit("str_ywy", lastSalesperson, "");
    visit("str_kc", refuseBeyondStock, "Y");
    visit("strws", decimalPlaces, "2");
    visit("strdyhs", linesPerPage, "5");
    visit("stra2", paperLayout, "Y");
    visit("strqyjy", enableCheck, "Y");
    visit("strjyjg", followLastPrice, "Y");
    visit("strautobf", autoBackupFolder, "");
    visit("strjczy", lastOperator, "005");
    visit("strxkzh", printLicenceNumber, "1");
    visit("s_xsw", priceDecimals, "2");
    visit("s_hd", keptHd, "0A1B2C3D4E5F");
    visit("s_jqx", salesOnlyOperator, "否");
    visit("s_djhbh", numberByEntryDate, "否");
}

QString TGlobal::iniFileNameFor(const QString &executablePath)
{
    const QFileInfo fi(executablePath);
    QString name = fi.fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    // "/opt/app/Demo.exe" gives "/opt/app/Demo.ini"; a name without ".exe" just gets ".ini"
    // appended.
    return fi.absolutePath() + QLatin1Char('/') + name + QLatin1String(".ini");
}

TGlobal::TGlobal(const QString &iniFileName) : IniFileName(iniFileName)
{
    loadSettings();
}

TGlobal::~TGlobal()
{
    // An exception leaving a destructor would end the program, so a failed save is caught, printed
    // to standard error and, when set, passed to whenFinalSaveFails.
    try {
        saveSettings();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        if (whenFinalSaveFails)
            whenFinalSaveFails(QString::fromUtf8(e.what()));
    }
}

void TGlobal::loadSettings()
{
    const IniFile ini(IniFileName);
    forEachKey([&](const char *key, auto &field, const char *defaultValue) {
        // A key absent from the file takes its default text.
        setTextOf(field, ini.readString(QStringLiteral("judge"), QString::fromLatin1(key),
                                        QString::fromUtf8(defaultValue)));
    });
}

void TGlobal::saveSettings()
{
    IniFile ini(IniFileName);
    forEachKey([&](const char *key, auto &field, const char *) {
        // The stored text is written as it is held, so a value never assigned goes back unchanged.
        ini.writeString(QStringLiteral("Judge"), QString::fromLatin1(key), textOf(field));
    });
    ini.save();
}
