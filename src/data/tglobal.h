#pragma once
#include <QString>

// The program's settings: one text field per key of section "judge" of the ini file beside the
// executable. Callers compare and convert the texts themselves; saveSettings() writes them all.
class TGlobal {
public:
    // The ini file of an executable: its folder + its file name without ".exe" + ".ini".
    static QString iniFileNameFor(const QString &executablePath);

    explicit TGlobal(const QString &iniFileName);
    ~TGlobal(); // saves
    TGlobal(const TGlobal &) = delete;
    TGlobal &operator=(const TGlobal &) = delete;

    void loadSettings();
    void saveSettings(); // throws AppError when the file cannot be written

    QString IniFileName;

    QString str_zg, str_kj, str_skr, str_bt, str_qy;
    QString strdyf, strdyfs1, strdyfs2;
    QString str_gsmc, str_gsdh, str_gsdz;
    QString str_ywy, str_kc, strws, strdyhs, stra2, strqyjy, strjyjg, strautobf, strjczy;
    QString strxkzh, s_xsw, s_hd, s_jqx, s_djhbh;

private:
    struct Key {
        const char *name;
        QString TGlobal::*field;
        const char *defaultValue;
    };
    static const Key keys[25];
};
