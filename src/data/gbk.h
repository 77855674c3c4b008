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

// The stored order of a goods row (x_spmcb.pxm): the sort keys of its name and its model in hex,
// joined by a blank, so the column's plain binary order is the pinyin order by name, then model,
// and an index on it gives that order without a sort.
QString goodsSortKey(const QString &name, const QString &model);
