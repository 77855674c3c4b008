/*
 * Formats a number by a display pattern in two steps. decimalsAwayFromZero turns the absolute
 * value into fixed-decimal digits at the pattern's largest decimal count. formatNumber then trims
 * the optional decimals, pads or drops integer digits, groups thousands and adds the sign and the
 * surrounding text.
 */
#include "domain/numberformat.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

bool isPatternChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
           c == QLatin1Char('.');
}

// |v| with exactly n decimals, rounded half away from zero on its 15-significant-digit decimal
// form, the number as it was typed: 1.005 gives "1.01", 2.675 "2.68", where the binary value
// lies just below the half.
QString decimalsAwayFromZero(double v, int n)
{
    if (!std::isfinite(v))
        return QString::number(std::fabs(v), 'f', n);
    char buf[40];
    // Fifteen significant digits as d.dddddddddddddde±xx: 1.005 gives significand 100500000000000
    // and exponent 0, so the point falls after one digit.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const char *e = std::strchr(buf, 'e');
    const int exponent = std::atoi(e + 1);
    QString significand = QString::fromLatin1(buf, int(e - buf)).remove(QLatin1Char('.'));
    // Digits before the point and after it.
    QString integer, fraction;
    const int point = exponent + 1;
    if (point <= 0) {
        integer = QStringLiteral("0");
        fraction = QString(-point, QLatin1Char('0')) + significand;
    } else if (point >= significand.size()) {
        integer = significand + QString(point - significand.size(), QLatin1Char('0'));
    } else {
        integer = significand.left(point);
        fraction = significand.mid(point);
    }
    // Only the first dropped digit decides the rounding; a fraction shorter than n is padded with
    // zeros next.
    const bool up = fraction.size() > n && fraction.at(n) >= QLatin1Char('5');
    fraction = fraction.left(n).leftJustified(n, QLatin1Char('0'));
    QString digits = integer + fraction;
    // The carry ripples left through nines: 9.995 to two decimals gives 999, then 1000, returned
    // as 10.00.
    if (up) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    if (n == 0)
        return digits;
    return digits.left(digits.size() - n) + QLatin1Char('.') + digits.right(n);
}

} // namespace

QString formatNumber(double v, const QString &format)
{
    qsizetype start = 0;
    while (start < format.size() && format.at(start) != QLatin1Char('0') &&
           format.at(start) != QLatin1Char('#'))
        ++start;
    qsizetype end = start;
    while (end < format.size() && isPatternChar(format.at(end)))
        ++end;
    const QString prefix = format.left(start);
    const QString suffix = format.mid(end);
    const QString pattern = format.mid(start, end - start);
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPattern = dot < 0 ? pattern : pattern.left(dot);
    const QString decPattern = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int minDec = int(decPattern.count(QLatin1Char('0')));
    const int maxDec = minDec + int(decPattern.count(QLatin1Char('#')));
    const bool grouping = intPattern.contains(QLatin1Char(','));

    // Rounded to the most decimals the pattern allows, then trailing zeros beyond the required
    // ones are cut: 2 with 0.## gives 2.00, then 2. and finally 2.
    QString digits = decimalsAwayFromZero(v, maxDec);
    if (maxDec > minDec) {
        qsizetype keep = digits.size() - (maxDec - minDec);
        while (digits.size() > keep && digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? digits : digits.left(point);
    const QString decimals = point < 0 ? QString() : digits.mid(point);
    const qsizetype minInteger = intPattern.count(QLatin1Char('0'));
    // With no required integer digit, a zero integer vanishes: 0.5 with #.00 gives .50.
    if (integer == QLatin1String("0") && minInteger == 0)
        integer.clear();
    while (integer.size() < minInteger)
        integer.prepend(QLatin1Char('0'));
    // Groups of three from the right, wherever the commas sit in the pattern: 1234567 becomes
    // 1,234,567.
    if (grouping)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, QLatin1Char(','));
    // Checked on the rounded digits, so -0.001 with 0.00 shows 0.00 without a sign; the sign goes
    // after the prefix, as in ¥-1.00元.
    const bool negative = v < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return prefix + (negative ? QStringLiteral("-") : QString()) + integer + decimals + suffix;
}
