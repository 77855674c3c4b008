#pragma once
#include <QByteArray>
#include <QString>

// Search codes of names: one letter per Chinese character (隐形眼镜 -> "yxyj"), a fixed set of
// ASCII characters kept as they are, everything else dropped. Characters are looked up by their
// GBK code; a character GBK cannot encode contributes nothing.
QString pinyinInitials(const QString &text);
// The same for text already in GBK bytes.
QString pinyinInitialsOfGbk(const QByteArray &gbk);

// The reading or replacement text of one character of n bytes (1 or 2); empty when none.
QString pinyinOfChar(const char *c, int n);
// The first character of pinyinOfChar's result, or empty text.
QString pinyinInitialOfChar(const char *c, int n);
// True for a byte that starts a two-byte GBK character (when another byte follows).
inline bool isGbkLeadByte(unsigned char b)
{
    return b > 0x80;
}
