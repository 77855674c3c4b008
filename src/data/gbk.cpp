#include "data/gbk.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace
{

// Converts one character given as UTF-8 to GBK; empty when it has no GBK code.
QByteArray utf8CharToGbk(iconv_t cd, const char *utf8, size_t len)
{
    char in[8];
    memcpy(in, utf8, len);
    char *inp = in;
    size_t inLeft = len;
    char out[8];
    char *outp = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
        return {};
    return QByteArray(out, int(sizeof out - outLeft));
}

struct Converter {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    ~Converter()
    {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
};

// The GBK code of every character of the basic plane, looked up once: sorting and exporting
// convert millions of characters, and one iconv call per character is far too slow for that.
// 0: no GBK code; 0x1XX: the one byte XX; otherwise the two bytes.
using GbkTable = std::array<quint32, 0x10000>;

const GbkTable &gbkTable()
{
    static const std::unique_ptr<GbkTable> table = [] {
        auto t = std::make_unique<GbkTable>();
        t->fill(0);
        Converter c;
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            if (cp < 0x80) {
                (*t)[cp] = 0x100 | cp;
                continue;
            }
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            char utf8[3];
            size_t len;
            if (cp < 0x800) {
                utf8[0] = char(0xC0 | (cp >> 6));
                utf8[1] = char(0x80 | (cp & 0x3F));
                len = 2;
            } else {
                utf8[0] = char(0xE0 | (cp >> 12));
                utf8[1] = char(0x80 | ((cp >> 6) & 0x3F));
                utf8[2] = char(0x80 | (cp & 0x3F));
                len = 3;
            }
            const QByteArray g = utf8CharToGbk(c.cd, utf8, len);
            if (g.size() == 1)
                (*t)[cp] = 0x100 | quint8(g[0]);
            else if (g.size() == 2)
                (*t)[cp] = (quint32(quint8(g[0])) << 8) | quint8(g[1]);
        }
        return t;
    }();
    return *table;
}

void appendCode(std::string &out, quint32 code)
{
    if (code & 0x100 && code < 0x200)
        out.push_back(char(code & 0xFF));
    else {
        out.push_back(char(code >> 8));
        out.push_back(char(code & 0xFF));
    }
}

// Appends the sort key of one character: ASCII folded to lower case, then its GBK code; a
// character without one sorts after every GBK character, by code point.
void appendSortKey(std::string &out, char32_t cp, const GbkTable &table)
{
    if (cp < 0x80) {
        out.push_back(char(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp));
        return;
    }
    const quint32 code = cp < 0x10000 ? table[cp] : 0;
    if (code) {
        appendCode(out, code);
        return;
    }
    out.append("\xff\xff");
    const QByteArray utf8 = QString::fromUcs4(&cp, 1).toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
}

// Calls fn with every whole character of text; half surrogate pairs carry no text and are
// dropped rather than turned into "?".
template <typename Fn> void forEachCodePoint(const QString &text, Fn fn)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            fn(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (!c.isSurrogate()) {
            fn(char32_t(c.unicode()));
        }
    }
}

} // namespace

QByteArray toGbk(const QString &text)
{
    const GbkTable &table = gbkTable();
    std::string out;
    out.reserve(size_t(text.size()) * 2);
    thread_local Converter converter;
    forEachCodePoint(text, [&](char32_t cp) {
        if (cp < 0x10000) {
            if (const quint32 code = table[cp])
                appendCode(out, code);
            return;
        }
        const QByteArray utf8 = QString::fromUcs4(&cp, 1).toUtf8();
        const QByteArray g = utf8CharToGbk(converter.cd, utf8.constData(), size_t(utf8.size()));
        out.append(g.constData(), size_t(g.size()));
    });
    return QByteArray(out.data(), qsizetype(out.size()));
}

QByteArray gbkSortKey(const QString &text)
{
    const GbkTable &table = gbkTable();
    std::string out;
    out.reserve(size_t(text.size()) * 2);
    forEachCodePoint(text, [&](char32_t cp) { appendSortKey(out, cp, table); });
    return QByteArray(out.data(), qsizetype(out.size()));
}

void gbkSortKeyUtf8(const char *utf8, int len, std::string &out)
{
    const GbkTable &table = gbkTable();
    out.clear();
    const auto *s = reinterpret_cast<const unsigned char *>(utf8);
    int i = 0;
    while (i < len) {
        const unsigned char b = s[i];
        char32_t cp;
        int n;
        if (b < 0x80) {
            cp = b;
            n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            n = 4;
        } else {
            ++i; // not the start of a character
            continue;
        }
        if (i + n > len)
            break;
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        i += ok ? n : 1;
        if (ok && !(cp >= 0xD800 && cp <= 0xDFFF))
            appendSortKey(out, cp, table);
    }
}

QString goodsSortKey(const QString &name, const QString &model)
{
    // A blank sorts before every hex digit, so a name that begins another sorts first.
    return QString::fromLatin1(gbkSortKey(name).toHex() + ' ' + gbkSortKey(model).toHex());
}
