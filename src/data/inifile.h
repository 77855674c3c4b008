#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// An ini file: sections and keys compare without regard to case, unknown sections and keys are
// kept in place, a key with an empty value reads as empty (not as the default). Text is UTF-8; a
// file in another encoding is read as the local 8-bit code page so nothing is lost.
class IniFile
{
public:
    explicit IniFile(const QString &path);
    QString readString(const QString &section, const QString &key, const QString &def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    // Replaces the file whole; throws AppError when it cannot, and the file is then as it was.
    void save() const;

private:
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    QString path_;
    QStringList lines_;
};
