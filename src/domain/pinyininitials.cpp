#include "domain/pinyininitials.h"

#include "data/gbk.h"
#include "domain/pinyintables.h"

#include <array>

namespace
{

const char *const Numbers[] = {"",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                               "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};

// Numbered symbols of row A2 by trail byte: each run counts from 1.
struct NumberRun {
    unsigned char first, last;
};
constexpr NumberRun A2Runs[] = {
    {0xA1, 0xAA}, // small Roman numerals
    {0xB1, 0xC4}, // numbers with a full stop
    {0xC5, 0xD8}, // parenthesised numbers
    {0xD9, 0xE2}, // circled numbers
    {0xE5, 0xEE}, // parenthesised ideographic numbers
    {0xF1, 0xFC}, // Roman numerals
};

// Greek letters of row A6, capitals from A1 and small letters from C1, in alphabet order.
const char *const Greek[24] = {"a", "b", "g", "d", "e", "z", "e", "th", "i",  "k",  "l",  "m",
                               "n", "x", "o", "p", "r", "s", "t", "u",  "ph", "kh", "ps", "o"};

// ASCII characters kept in a search code: letters, digits and some punctuation.
constexpr bool keptAscii(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '"':
    case '#':
    case '$':
    case '%':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case ']':
    case '^':
        return true;
    default:
        return false;
    }
}

const char *numberedSymbol(unsigned char trail)
{
    for (const NumberRun &run : A2Runs)
        if (trail >= run.first && trail <= run.last)
            return Numbers[trail - run.first + 1];
    return "";
}

// Every ASCII character as a text of its own.
const char *asciiText(int c)
{
    static const auto texts = [] {
        std::array<std::array<char, 2>, 128> t{};
        for (int i = 0; i < 128; ++i)
            t[size_t(i)][0] = char(i);
        return t;
    }();
    return texts[size_t(c)].data();
}

const char *fullWidth(unsigned char trail)
{
    const int c = trail - 0x80;
    const bool kept = c == '(' || c == ')' || c == '[' || c == ']' || (c >= '0' && c <= '9') ||
                      (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return kept ? asciiText(c) : "";
}

// The reading or replacement of one character as constant text; allocates nothing.
const char *readingOf(const char *p, int n)
{
    if (n <= 0)
        return "";
    const auto c1 = static_cast<unsigned char>(p[0]);
    const auto c2 = n == 2 ? static_cast<unsigned char>(p[1]) : 0;
    if (n == 2 && c1 >= 0x81 && c2 >= 0x40) {
        if (c1 == 0xA2)
            return c2 > 0xA0 ? numberedSymbol(c2) : "";
        if (c1 == 0xA3)
            return fullWidth(c2);
        if (c1 == 0xA6) {
            if (c2 >= 0xA1 && c2 <= 0xB8)
                return Greek[c2 - 0xA1];
            if (c2 >= 0xC1 && c2 <= 0xD8)
                return Greek[c2 - 0xC1];
            return "";
        }
        if (c1 <= 0xFE && c2 <= 0xFE)
            return PinyinSyllables[PinyinSyllableIndex[(c1 - 0x81) * PinyinIndexColumns +
                                                       (c2 - 0x40)]];
        return "";
    }
    return c1 < 0x80 && keptAscii(c1) ? asciiText(c1) : "";
}

} // namespace

QString pinyinOfChar(const char *c, int n)
{
    return QString::fromLatin1(readingOf(c, n));
}

QString pinyinInitialOfChar(const char *c, int n)
{
    const char *r = readingOf(c, n);
    return *r ? QString(QLatin1Char(*r)) : QString();
}

QString pinyinInitialsOfGbk(const QByteArray &gbk)
{
    QString result;
    result.reserve(gbk.size());
    const char *p = gbk.constData();
    const int size = int(gbk.size());
    for (int i = 0; i < size;) {
        const int n = isGbkLeadByte(static_cast<unsigned char>(p[i])) && i + 1 < size ? 2 : 1;
        if (const char first = *readingOf(p + i, n))
            result.append(QLatin1Char(first));
        i += n;
    }
    return result;
}

QString pinyinInitials(const QString &text)
{
    // toGbk leaves out characters without a GBK code and lone surrogates, so none becomes "?".
    return pinyinInitialsOfGbk(toGbk(text));
}
