#include "data/gbk.h"
#include "domain/pinyininitials.h"
#include "textcases.h"

#include <gtest/gtest.h>

namespace
{

void expectRows(std::initializer_list<TextCase> rows)
{
    expectConversions(pinyinInitials, rows);
}

} // namespace

TEST(pinyinInitials, NamesAndSampleTexts)
{
    expectRows({
        {"隐形眼镜", "yxyj"},
        {"药品", "yp"},
        {"ABC 12", "ABC12"},
        {"a,b", "ab"},
        {"", ""},
        {"阿莫西林胶囊", "amxljn"},
        {"北京同仁堂", "bjtrt"},
        {"云南白药集团股份有限公司", "ynbyjtgfyxgs"},
        {"维生素C片(100片)", "wssCp(100p)"},
        {"复方丹参滴丸[OTC]", "ffdcdw[OTC]"},
        {"丂亐", "ky"}, // the GBK extension rows 81-A0
    });
}

// Each character has one reading, whatever its others.
TEST(pinyinInitials, FixedReadingsOfCharactersWithSeveral)
{
    expectRows({
        {"行", "h"},
        {"银行", "yh"},
        {"长", "z"},
        {"院长", "yz"},
        {"重", "z"},
        {"乐", "l"},
        {"快乐行长", "klhz"},
        {"人参党参", "rcdc"}, // the standard reading, like every character not named above
    });
}

TEST(pinyinInitials, AsciiCharactersKeptOrDropped)
{
    expectRows({
        {"!\"#$%&()*+-.:<>?@[]^", "!\"#$%&()*+-.:<>?@[]^"},
        {" '/,;=\\_`{|}~", ""},
        {"a\tb\nc\x01\x7f"
         "d",
         "abcd"},
        {"Zinc 25mg/ml", "Zinc25mgml"},
    });
}

TEST(pinyinInitials, SymbolRowsOfGbk)
{
    expectRows({
        {"ＡＢｃ（１）［２］", "ABc(1)[2]"}, // full-width letters keep their case
        {"，。！＠＄", ""},                  // other full-width characters
        {"①⑩⒛⑴ⅰⅫ㈩", "1121111"},             // numbered symbols give their first digit
        {"αβθΩ", "abto"},                    // Greek letters
        {"、《》【】※→", ""},                // punctuation and symbols without a reading
        {"é", ""},                           // pinyin letters of row A8
    });
}

// Characters GBK cannot encode contribute nothing, in particular no "?".
TEST(pinyinInitials, CharactersWithoutGbkCodeAreDropped)
{
    expectRows({
        {"😀药", "y"},
        {"𠮷野家", "yj"},
        {"한국", ""},
        {"€5", "5"},
        {"桛", ""},     // in GBK, but without any reading
        {"瓩兡", "qb"}, // joined readings of the unit characters
    });
    EXPECT_EQ(pinyinInitials(QString(QChar(0xF92C))), "l"); // compatibility form of 郎
    // Lone surrogates are no characters.
    EXPECT_EQ(pinyinInitials(QString(QChar(0xD800))), "");
    EXPECT_EQ(pinyinInitials(QString(QChar(0xDC00)) + "药" + QChar(0xD83D)), "y");
}

TEST(pinyinInitials, RawGbkBytes)
{
    struct Bytes {
        QByteArray gbk;
        const char *initials;
    } rows[] = {
        {"A\xD2", "A"}, // a lead byte at the end
        {"\xD2\x31"
         "B",
         "B"}, // a lead byte before a byte below 0x40 takes it along
        {"\x80"
         "C",
         "C"}, // 0x80 is a one-byte character of its own
        {"\xD2\xA9\xC6\xB7", "yp"},
        {"\xA2\xFD\xA2\xA0", ""}, // unnumbered places of row A2
        {"\xA6\xB9\xA6\xD9", ""}, // outside the Greek letters
        {"\xFF\xFF"
         "D",
         "D"},
    };
    for (const Bytes &r : rows)
        EXPECT_EQ(pinyinInitialsOfGbk(r.gbk), QString::fromLatin1(r.initials))
            << r.gbk.toHex().constData();
}

TEST(pinyinInitials, CharacterFunctions)
{
    EXPECT_EQ(pinyinOfChar("\xD2\xA9", 2), "yao");
    EXPECT_EQ(pinyinOfChar("\xA6\xC8", 2), "th");
    EXPECT_EQ(pinyinOfChar("\xA2\xE2", 2), "10");
    EXPECT_EQ(pinyinOfChar("a", 1), "a");
    EXPECT_EQ(pinyinOfChar("a", 0), "");
    EXPECT_EQ(pinyinInitialOfChar("\xA6\xC8", 2), "t");
    EXPECT_EQ(pinyinInitialOfChar("\xA1\xA1", 2), "");
    EXPECT_FALSE(isGbkLeadByte(0x80));
    EXPECT_TRUE(isGbkLeadByte(0x81));
    EXPECT_TRUE(isGbkLeadByte(0xFF));
}

// The first level of GB2312 (B0A1-D7F9) is ordered by pinyin, so the initial of almost every
// character there follows from where it sits: a check of the generated table as a whole.
TEST(pinyinInitials, FirstLevelCharactersFollowTheirPinyinOrder)
{
    struct Start {
        int code;
        char initial;
    } starts[] = {{0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'},
                  {0xB7A2, 'f'}, {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'},
                  {0xC0AC, 'l'}, {0xC2E8, 'm'}, {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'},
                  {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'}, {0xCBFA, 't'}, {0xCDDA, 'w'},
                  {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'}, {0xD7FA, 0}};
    int total = 0, agreeing = 0;
    for (size_t s = 0; s + 1 < std::size(starts); ++s) {
        for (int code = starts[s].code; code < starts[s + 1].code; ++code) {
            if ((code & 0xFF) < 0xA1 || (code & 0xFF) > 0xFE)
                continue;
            const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
            ++total;
            agreeing += pinyinInitialOfChar(bytes, 2) == QChar(starts[s].initial);
        }
    }
    EXPECT_EQ(total, 3755);
    EXPECT_GT(agreeing, total * 99 / 100) << agreeing << " of " << total;
}
