/*
 * Loads the whole ini file into lines_ once, decoding it as UTF-8, or as GB18030 when that fails
 * (Latin-1 if that codec is missing). readString and writeString then work only on those lines.
 * Both find a section header and then a key line inside it with case-insensitive scans.
 * writeString changes or adds a single line and leaves all other lines as they were. Nothing
 * reaches the disk until save writes every line as UTF-8 with CRLF endings through
 * writeFileSafely.
 */
#include "data/inifile.h"

#include "data/errors.h"
#include "data/safefile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace
{

// Trims first, so "  [ Main ] " is a header named "Main"; name is filled only when the line is a
// header.
bool isSectionHeader(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

} // namespace

IniFile::IniFile(const QString &path) : path_(path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return; // a missing file reads as empty
    const QByteArray raw = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(raw);
    if (utf8.hasError()) {
        // Not UTF-8: an older file in the local GBK code page.
        QStringDecoder gbk("GB18030");
        text = gbk.isValid() ? gbk.decode(raw) : QString::fromLatin1(raw);
    }
    // A leading BOM would keep the first header from starting with '[', so its section would never
    // be found.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines_ = text.split(QLatin1Char('\n'));
    // The newline ending the last line leaves an empty element; without this, every save would add
    // one more blank line.
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        QString name;
        // The first matching header wins; a later duplicate section is never read or written.
        if (isSectionHeader(lines_[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    for (int i = sectionLine + 1; i < lines_.size() && !isSectionHeader(lines_[i]); ++i) {
        const int eq = lines_[i].indexOf(QLatin1Char('='));
        // eq > 0 skips lines with no '=' and lines that start with '='.
        if (eq > 0 && lines_[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def;
    const QString &line = lines_[k];
    // The value is everything after the first '=', so "a = b=c" reads as "b=c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    int s = findSection(section);
    if (s < 0) {
        lines_ << QStringLiteral("[%1]").arg(section);
        s = int(lines_.size()) - 1;
    }
    const QString line = key + QLatin1Char('=') + value;
    const int k = findKey(s, key);
    if (k >= 0) {
        lines_[k] = line;
        return;
    }
    // Append after the section's last key, before blank lines that separate the next section.
    int end = s + 1;
    while (end < lines_.size() && !isSectionHeader(lines_[end]))
        ++end;
    while (end > s + 1 && lines_[end - 1].trimmed().isEmpty())
        --end;
    lines_.insert(end, line);
}

void IniFile::save() const
{
    QByteArray bytes;
    for (const QString &l : lines_)
        bytes += l.toUtf8() + "\r\n";
    QString why;
    if (!writeFileSafely(path_, bytes, &why))
        throw AppError(QStringLiteral("设置文件 %1 没有保存，文件里原来的设置没有改变。%2")
                           .arg(QDir::toNativeSeparators(path_), why));
}
