/*
 * Implements the settings. The typed settings turn their stored text into values and back, and
 * Settings loads, saves and finds defaults by walking the one table in keys(). Each entry holds a
 * member pointer in a variant. std::visit passes it to a generic lambda, which reaches the field
 * and calls the textOf/setTextOf overloads, so plain QString members and StoredText members take
 * the same path. The constructor loads at once and the destructor saves.
 */
#include "data/settings.h"

#include "data/errors.h"
#include "data/inifile.h"
#include "data/values.h"

#include <QFileInfo>
#include <cstdio>

// Surrounding spaces are ignored but nothing else is: " 5 " gives 5, while "5.0", "" and "abc"
// throw, quoting the untrimmed text.
int NumberSetting::toInt() const
{
    bool ok = false;
    const int n = text_.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("“%1”不是有效的整数").arg(text_));
    return n;
}

// floatFromText trims the text, reads it in the C locale and throws AppError for empty or
// non-finite text.
double NumberSetting::toNumber() const
{
    return floatFromText(text_);
}

// The match is exact and case-sensitive, so "y", "" and "N" all read as Halves.
PaperLayout PaperLayoutSetting::value() const
{
    if (text_ == QLatin1String("Y"))
        return PaperLayout::A4Thirds;
    if (text_ == QLatin1String("k"))
        return PaperLayout::A4ThirdsThreeLine;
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
    // "N" reads back as Halves, as does every text other than "Y" and "k".
    case PaperLayout::Halves:
        text_ = QStringLiteral("N");
        break;
    }
    return *this;
}

namespace
{
// One generic lambda can read and write both a plain QString member and a StoredText-derived one;
// a FlagSetting binds to the StoredText overload.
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

const std::vector<SettingKey> &Settings::keys()
{
    using G = Settings;
    // This function-local static is built on the first call. Each entry's variant alternative
    // follows from the type of its member pointer.
    static const std::vector<SettingKey> all = {
        {"str_zg", &G::keptZg, "", "read by nothing; kept as read"},
        {"str_kj", &G::keptKj, "", "read by nothing; kept as read"},
        {"str_skr", &G::lastBiller, "", "biller last used, offered when a sales document starts"},
        {"str_bt", &G::keptBt, "", "read by nothing; kept as read"},
        {"str_qy", &G::keptQy, "", "read by nothing; kept as read"},
        {"strdyf", &G::printOnSave, "N", "print a document directly when it is saved"},
        {"strdyfs1", &G::keptPrintMode1, "Y", "read by nothing; kept as read"},
        {"strdyfs2", &G::keptPrintMode2, "N", "read by nothing; kept as read"},
        {"str_gsmc", &G::companyName, "Orvane软件",
         "own company, printed on documents and statements"},
        {"str_gsdh", &G::companyPhone, "0571-88000000", "own company's phone, printed"},
        {"str_gsdz", &G::companyAddress, "请在“基础数据管理”页填写公司地址",
         "own company's address, printed"},
        {"str_ywy", &G::lastSalesperson, "",
         "salesperson of the last sales line added; read by nothing"},
        {"str_kc", &G::refuseBeyondStock, "Y", "refuse an outbound line beyond the stock"},
        {"strws", &G::decimalPlaces, "2",
         "shown in a hidden box, affects nothing; set to the default at every start"},
        {"strdyhs", &G::linesPerPage, "5", "lines per printed document page"},
        {"stra2", &G::paperLayout, "Y", "paper layout of printed documents (PaperLayout)"},
        {"strqyjy", &G::enableCheck, "Y", "hidden option, affects nothing"},
        {"strjyjg", &G::followLastPrice, "Y", "a customer's last sale price is offered"},
        {"strautobf", &G::autoBackupFolder, "",
         "folder of the automatic backup at exit; empty: the program folder's data"},
        {"strjczy", &G::lastOperator, "005", "number of the operator who last logged in"},
        {"strxkzh", &G::printLicenceNumber, "1", "document templates with the licence number"},
        {"s_xsw", &G::priceDecimals, "2", "decimals of printed unit prices, 2 or 3"},
        {"s_hd", &G::keptHd, "0A1B2C3D4E5F", "read by nothing; kept as read"},
        {"s_jqx", &G::salesOnlyOperator, "否",
         "the logged-in operator may use sales and receivables only"},
        {"s_djhbh", &G::numberByEntryDate, "否",
         "new document numbers follow the entry date; set off at every start"},
    };
    return all;
}

QString Settings::iniFileNameFor(const QString &executablePath)
{
    // "/opt/app/Demo.EXE" gives "/opt/app/Demo.ini" and "/opt/app/demo" gives "/opt/app/demo.ini";
    // a relative path is made absolute.
    const QFileInfo fi(executablePath);
    QString name = fi.fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return fi.absolutePath() + QLatin1Char('/') + name + QLatin1String(".ini");
}

Settings::Settings(const QString &iniFileName) : IniFileName(iniFileName)
{
    loadSettings();
}

Settings::~Settings()
{
    // An exception leaving a destructor would end the program, so a failed save is caught here.
    // Only std::exception is caught; its text always goes to standard error, and also to
    // whenFinalSaveFails when that is set.
    try {
        saveSettings();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        if (whenFinalSaveFails)
            whenFinalSaveFails(QString::fromUtf8(e.what()));
    }
}

void Settings::loadSettings()
{
    const IniFile ini(IniFileName);
    for (const SettingKey &k : keys())
        std::visit(
            [&](auto member) {
                // A key the file lacks takes its declared default text.
                setTextOf(this->*member,
                          ini.readString(QStringLiteral("judge"), QString::fromLatin1(k.key),
                                         QString::fromUtf8(k.defaultText)));
            },
            k.member);
}

void Settings::saveSettings()
{
    IniFile ini(IniFileName);
    for (const SettingKey &k : keys())
        std::visit(
            [&](auto member) {
                // Each setting's stored text is written as it stands, so a typed setting the
                // program never assigned goes back exactly as it was read.
                ini.writeString(QStringLiteral("Judge"), QString::fromLatin1(k.key),
                                textOf(this->*member));
            },
            k.member);
    ini.save();
}

QString Settings::defaultText(const StoredText &setting) const
{
    for (const SettingKey &k : keys()) {
        const bool found = std::visit(
            [&](auto member) {
                // The alternatives differ in type, so addresses are compared as const void*: the
                // entry whose member is this very object wins. For linesPerPage the result is "5";
                // a StoredText that is not a member of this object gives an empty string.
                return static_cast<const void *>(&(this->*member)) ==
                       static_cast<const void *>(&setting);
            },
            k.member);
        if (found)
            return QString::fromUtf8(k.defaultText);
    }
    return {};
}

void Settings::resetToDefault(StoredText &setting)
{
    setting.setText(defaultText(setting));
}

void Settings::choosePaperLayout(PaperLayout layout)
{
    // The layout and the lines per page are set together: A4ThirdsThreeLine gives "k" and 3 lines,
    // A4Thirds gives "Y" and 5, Halves gives "N" and 7.
    paperLayout = layout;
    switch (layout) {
    case PaperLayout::A4Thirds:
        linesPerPage = 5;
        break;
    case PaperLayout::A4ThirdsThreeLine:
        linesPerPage = 3;
        break;
    case PaperLayout::Halves:
        linesPerPage = 7;
        break;
    }
}
