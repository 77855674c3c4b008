#include "data/tglobal.h"

#include "data/inifile.h"

#include <QFileInfo>
#include <cstdio>

const TGlobal::Key TGlobal::keys[25] = {
    {"str_zg", &TGlobal::str_zg, ""},
    {"str_kj", &TGlobal::str_kj, ""},
    {"str_skr", &TGlobal::str_skr, ""},
    {"str_bt", &TGlobal::str_bt, ""},
    {"str_qy", &TGlobal::str_qy, ""},
    {"strdyf", &TGlobal::strdyf, "N"},
    {"strdyfs1", &TGlobal::strdyfs1, "Y"},
    {"strdyfs2", &TGlobal::strdyfs2, "N"},
    {"str_gsmc", &TGlobal::str_gsmc, "Orvane软件"},
    {"str_gsdh", &TGlobal::str_gsdh, "0571-88000000"},
    {"str_gsdz", &TGlobal::str_gsdz, "请在“基础数据管理”页填写公司地址"},
    {"str_ywy", &TGlobal::str_ywy, ""},
    {"str_kc", &TGlobal::str_kc, "Y"},
    {"strws", &TGlobal::strws, "2"},
    {"strdyhs", &TGlobal::strdyhs, "5"},
    {"stra2", &TGlobal::stra2, "Y"},
    {"strqyjy", &TGlobal::strqyjy, "Y"},
    {"strjyjg", &TGlobal::strjyjg, "Y"},
    {"strautobf", &TGlobal::strautobf, ""},
    {"strjczy", &TGlobal::strjczy, "005"},
    {"strxkzh", &TGlobal::strxkzh, "1"},
    {"s_xsw", &TGlobal::s_xsw, "2"},
    {"s_hd", &TGlobal::s_hd, "0A1B2C3D4E5F"},
    {"s_jqx", &TGlobal::s_jqx, "否"},
    {"s_djhbh", &TGlobal::s_djhbh, "否"},
};

QString TGlobal::iniFileNameFor(const QString &executablePath)
{
    const QFileInfo fi(executablePath);
    QString name = fi.fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return fi.absolutePath() + QLatin1Char('/') + name + QLatin1String(".ini");
}

TGlobal::TGlobal(const QString &iniFileName) : IniFileName(iniFileName) { loadSettings(); }

TGlobal::~TGlobal()
{
    try {
        saveSettings();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what()); // nothing left to show it in
    }
}

void TGlobal::loadSettings()
{
    const IniFile ini(IniFileName);
    for (const Key &k : keys)
        this->*(k.field) = ini.readString(QStringLiteral("judge"), QString::fromLatin1(k.name),
                                          QString::fromUtf8(k.defaultValue));
}

void TGlobal::saveSettings()
{
    IniFile ini(IniFileName);
    for (const Key &k : keys)
        ini.writeString(QStringLiteral("Judge"), QString::fromLatin1(k.name), this->*(k.field));
    ini.save();
}
