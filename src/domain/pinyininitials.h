#pragma once
#include <QByteArray>
#include <QString>

// Search codes of names: one letter per Chinese character (隐形眼镜 -> "yxyj"), a fixed set of
// ASCII characters kept as they are, everything else dropped. Characters are looked up by their
// GBK code; a character GBK cannot encode contributes nothing.
QString PinyinInitials(const QString &text);
// The same for text already in GBK bytes.
QString PinyinInitialsOfGbk(const QByteArray &gbk);

// The reading or replacement text of one character of n bytes (1 or 2); empty when none.
QString PinyinOfChar(const char *c, int n);
// The first character of PinyinOfChar's result, or empty text.
QString PinyinInitialOfChar(const char *c, int n);
// True for a byte that starts a two-byte GBK character (when another byte follows).
inline bool IsGbkLeadByte(unsigned char b)
{
    return b > 0x80;
}
