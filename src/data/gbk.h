#pragma once
#include <QByteArray>
#include <QString>
#include <string>

// The text in GBK bytes (glibc iconv). A character without a GBK code becomes an empty
// sequence in toGbk(); gbkSortKey() keeps it as its UTF-8 bytes after all GBK text.
QByteArray toGbk(const QString &text);

// Sort key of the "pinyin" collation: ASCII letters folded to lower case, then GBK byte order.
QByteArray gbkSortKey(const QString &text);

// The same sort key straight from UTF-8 bytes into a reused buffer (the SQL collation).
void gbkSortKeyUtf8(const char *utf8, int len, std::string &out);
