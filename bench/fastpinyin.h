#pragma once

struct sqlite3;

// The "pinyin" collation as the least it can cost: the same order as the program's collation
// (ASCII folded to lower case, then GBK bytes, characters without a GBK code last), but with
// every character's key looked up in a table made once, so a comparison allocates nothing and
// calls no converter. Registered on the raw twins' connection.
void registerFastPinyinCollation(sqlite3 *db);
