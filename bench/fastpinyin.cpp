/*
 * Implements a "pinyin" collation for SQLite that compares two texts by joining per-character sort
 * keys and comparing the results bytewise. The keys come from a table covering the whole Basic
 * Multilingual Plane, built once from gbkSortKey. Each comparison decodes both UTF-8 operands into
 * thread-local buffers that are reused between calls. Only when either text has a four-byte
 * sequence or a lead byte it cannot decode does it fall back to gbkSortKey on both whole strings.
 * Registration builds the table first.
 */
#include "fastpinyin.h"

#include "data/gbk.h"

#include <QString>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{

// The sort key of every character of the Basic Multilingual Plane, at most 5 bytes.
struct Key {
    unsigned char length = 0;
    char bytes[5] = {};
};

const std::vector<Key> &keyTable()
{
    static const std::vector<Key> table = [] {
        // Indexed by code point. Surrogate entries keep length 0, so they add nothing to a key.
        std::vector<Key> t(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue; // half characters carry no text
            const QByteArray k = gbkSortKey(QString(QChar(char16_t(c))));
            Key &e = t[c];
            // A key longer than 5 bytes keeps only its first 5.
            e.length = static_cast<unsigned char>(std::min<qsizetype>(k.size(), 5));
            std::memcpy(e.bytes, k.constData(), e.length);
        }
        return t;
    }();
    return table;
}

// Appends the key of UTF-8 text; false for a character beyond the table or a broken sequence,
// which the caller leaves to the program's own key function.
bool appendKey(const unsigned char *s, int n, std::string &out)
{
    const std::vector<Key> &table = keyTable();
    out.clear();
    for (int i = 0; i < n;) {
        const unsigned char b = s[i];
        char32_t c;
        if (b < 0x80) {
            c = b;
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < n) {
            c = char32_t(b & 0x1F) << 6 | (s[i + 1] & 0x3F);
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n) {
            c = char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
            i += 3;
        } else {
            return false;
        }
        const Key &k = table[c];
        out.append(k.bytes, k.length);
    }
    return true;
}

// Bytewise order, with a prefix before the longer text that starts with it: "ab" sorts before
// "abc".
int compareKeys(const std::string &a, const std::string &b)
{
    const size_t n = std::min(a.size(), b.size());
    const int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int fastPinyin(void *, int len1, const void *s1, int len2, const void *s2)
{
    // These are reused on each call on this thread, so once they have grown they allocate nothing.
    thread_local std::string a, b;
    if (appendKey(static_cast<const unsigned char *>(s1), len1, a) &&
        appendKey(static_cast<const unsigned char *>(s2), len2, b))
        return compareKeys(a, b);
    const QByteArray x = gbkSortKey(QString::fromUtf8(static_cast<const char *>(s1), len1));
    const QByteArray y = gbkSortKey(QString::fromUtf8(static_cast<const char *>(s2), len2));
    return compareKeys(x.toStdString(), y.toStdString());
}

} // namespace

void registerFastPinyinCollation(sqlite3 *db)
{
    // Built here, so the first comparison inside a query does not pay for 65536 gbkSortKey calls.
    keyTable();
    sqlite3_create_collation(db, "pinyin", SQLITE_UTF8, nullptr, fastPinyin);
}
