#include "common/gbk.h"

#include <cerrno>
#include <iconv.h>

namespace {

// Converts one character (one or two UTF-16 units) to GBK; empty when it has no GBK code.
QByteArray charToGbk(iconv_t cd, const QString &ch)
{
    QByteArray in = ch.toUtf8();
    char out[8];
    char *inp = in.data();
    size_t inLeft = size_t(in.size());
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

thread_local Converter converter;

template <typename Fn> void forEachChar(const QString &text, Fn fn)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            fn(text.mid(i, 2));
            ++i;
        } else if (!text[i].isSurrogate()) {
            fn(text.mid(i, 1));
        } // half a character carries no text: dropped rather than turned into "?"
    }
}

} // namespace

QByteArray toGbk(const QString &text)
{
    QByteArray result;
    result.reserve(text.size() * 2);
    forEachChar(text, [&](const QString &ch) {
        if (ch.size() == 1 && ch[0].unicode() < 0x80)
            result.append(char(ch[0].unicode()));
        else
            result.append(charToGbk(converter.cd, ch));
    });
    return result;
}

QByteArray gbkSortKey(const QString &text)
{
    QByteArray result;
    result.reserve(text.size() * 2);
    forEachChar(text, [&](const QString &ch) {
        if (ch.size() == 1 && ch[0].unicode() < 0x80) {
            result.append(char(QChar::toLower(ch[0].unicode())));
            return;
        }
        QByteArray g = charToGbk(converter.cd, ch);
        // No GBK code: sort after every GBK character, by code point.
        result.append(g.isEmpty() ? QByteArray("\xff\xff") + ch.toUtf8() : g);
    });
    return result;
}
