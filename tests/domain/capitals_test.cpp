/*
 * Checks amountInChineseCapitals, which turns decimal text into a money amount in capital
 * numerals, and its three lookups from a digit or place character. Each TextCase pairs an input
 * with the expected text. Input that is no amount, or that has more than 16 integer digits, raises
 * AppError.
 */
#include "data/errors.h"
#include "domain/capitals.h"
#include "textcases.h"

#include <gtest/gtest.h>

namespace
{

void expectRows(std::initializer_list<TextCase> rows)
{
    expectConversions(amountInChineseCapitals, rows);
}

} // namespace

TEST(amountInChineseCapitals, WorkedResults)
{
    // A run of zeros between nonzero digits becomes one 零, as in 1005.05. 整 closes the result only
    // when there are no cents. A zero integer part leaves just 元, and empty text gives 整 alone.
    expectRows({
        {"1005.05", "壹仟零伍元零伍分"},
        {"0.5", "元伍角整"},
        {"10050", "壹万零伍拾元整"},
        {"10.5", "壹拾元伍角整"},
        {"12.30", "壹拾贰元叁角整"},
        {"100", "壹佰元整"},
        {"1.05", "壹元零伍分"},
        {"20000.1", "贰万元壹角整"},
        {"100000", "壹拾万元整"},
        {"100000000", "壹亿元整"},
        {"0", "元整"},
        {"", "整"},
    });
}

TEST(amountInChineseCapitals, ZerosUnitsAndDecimals)
{
    expectRows({
        {"1.5", "壹元伍角整"},
        {"1.50", "壹元伍角整"},
        {"1.00", "壹元整"},
        {"5.", "伍元整"},
        {"0.05", "元零伍分"},
        {"0.55", "元伍角伍分"},
        {"101", "壹佰零壹元整"},
        {"1001001", "壹佰万零壹仟零壹元整"},
        {"100010000", "壹亿零壹万元整"},
        {"123456789.12", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {"1000000001", "壹拾亿零壹元整"},
        {"007", "柒元整"}, // leading zeros are no places of their own
        {" 12.5 ", "壹拾贰元伍角整"},
    });
}

// The place units go on past 亿 up to 16 integer digits.
TEST(amountInChineseCapitals, AmountsOfTenOrMoreDigits)
{
    // Past 亿 the units start over, so 10^12 reads 壹万亿, and the largest accepted length, 16 digits,
    // ends in 仟万亿.
    expectRows({
        {"1000000000", "壹拾亿元整"},
        {"12345678901", "壹佰贰拾叁亿肆仟伍佰陆拾柒万捌仟玖佰零壹元整"},
        {"100000000000", "壹仟亿元整"},
        {"999999999999.99", "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {"1000000000000", "壹万亿元整"},
        {"1000000010000", "壹万亿零壹万元整"},
        {"1000100000000", "壹万零壹亿元整"},
        {"9000000000000000", "玖仟万亿元整"},
    });
    // 17 integer digits, one more than the place units reach.
    EXPECT_THROW(amountInChineseCapitals("10000000000000000"), AppError);
}

TEST(amountInChineseCapitals, SignsAndOtherNumberForms)
{
    // More than two decimals are rounded to cents, and an amount that rounds to zero, like -0,
    // carries no 负.
    expectRows({
        {"-12.5", "负壹拾贰元伍角整"},
        {"-0.05", "负元零伍分"},
        {"-0", "元整"},
        {"1.005", "壹元整"},       // more decimals are rounded to cents, half to even on the double
        {"2.675", "贰元陆角柒分"}, // 2.675 is stored just below the half
        {"0.125", "元壹角贰分"},
        {"1e3", "壹仟元整"},
        {"+5", "伍元整"},
        {"5.55e-17", "元整"},
        {"-0.001", "元整"},
    });
}

TEST(amountInChineseCapitals, TextThatIsNoAmountIsRefused)
{
    for (const char *bad :
         {"abc", "12a", "1.2.3", "-", ".", "--5", "1,000", "¥5", "inf", "nan", "１２", "1e400"})
        EXPECT_THROW(amountInChineseCapitals(QString::fromUtf8(bad)), AppError) << bad;
}

TEST(amountInChineseCapitals, LookupFunctions)
{
    const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(capitalDigit(QChar('0' + d)), QString(digits.at(d)));
    EXPECT_EQ(capitalDigit('.'), "");
    EXPECT_EQ(capitalDigit('a'), "");

    // integerPlaceUnit takes the place counted from the units digit, as a digit character, so '4'
    // gives 万 and '8' gives 亿.
    const QString units = QStringLiteral("元拾佰仟万拾佰仟亿拾");
    for (int q = 0; q <= 9; ++q)
        EXPECT_EQ(integerPlaceUnit(QChar('0' + q)), QString(units.at(q))) << q;
    EXPECT_EQ(integerPlaceUnit('-'), "");

    EXPECT_EQ(decimalPlaceUnit('1'), "角");
    EXPECT_EQ(decimalPlaceUnit('2'), "分");
    EXPECT_EQ(decimalPlaceUnit('3'), "");
}
