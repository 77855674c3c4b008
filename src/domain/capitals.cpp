/*
 * Turns an amount text into capital numerals in three steps: amountInChineseCapitals trims it and
 * takes off a sign, plainAmount reduces it to unsigned digits with at most two decimals, and
 * capitalsOf reads the integer digits from the highest place down, then 角 and 分. A run of zero
 * digits leaves one pending 零, spoken before the next nonzero digit, while 万, 亿 and 元 are still
 * written where their digit is zero.
 */
#include "domain/capitals.h"

#include "data/errors.h"
#include "data/rounding.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace
{

constexpr int MaxIntegerDigits = 16;

// The unit of integer place q. Up to place 9 the first character of the place number tells
// it; above, the places repeat 拾佰仟 within 万亿.
QString placeUnit(int q)
{
    if (q <= 9)
        return integerPlaceUnit(QChar(u'0' + q));
    static const QString inGroup[] = {QStringLiteral("万"), QStringLiteral("拾"),
                                      QStringLiteral("佰"), QStringLiteral("仟")};
    return inGroup[q % 4];
}

// Digits with at most one "." and at most two decimals, no sign; anything else that is a
// number is rounded to cents first.
QString plainAmount(const QString &original, const QString &body, bool &negative)
{
    static const QRegularExpression plain(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (plain.match(body).hasMatch()) {
        const qsizetype dot = body.indexOf(QLatin1Char('.'));
        // Already plain: returned as typed, so "12.5" keeps its one decimal.
        if (dot < 0 || body.size() - dot - 1 <= 2)
            return body;
    }
    bool ok = false;
    // Other numeric forms, such as "1e3", are parsed with the sign restored so rounding sees the
    // signed value, and written back with two decimals ("1000.00").
    const double value = (negative ? QLatin1Char('-') + body : body).toDouble(&ok);
    // A body that still starts with '-' means the text had two signs.
    if (!ok || !std::isfinite(value) || body.startsWith(QLatin1Char('-')))
        throw AppError(QStringLiteral("“%1”不是有效的金额").arg(original));
    const double cents = roundToDecimals(2, value);
    // An amount that rounds to zero loses its sign here.
    negative = cents < 0;
    return QString::number(std::fabs(cents), 'f', 2);
}

QString capitalsOf(const QString &s, const QString &original)
{
    QString r;
    QString z; // the pending zero
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString integer = dot < 0 ? s : s.left(dot);
    // Leading zeros would read as places of their own.
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.size() > MaxIntegerDigits)
        throw AppError(QStringLiteral("金额“%1”太大，无法写成大写").arg(original));

    const int k = int(integer.size());
    for (int i = 0; i < k; ++i) {
        const int q = k - 1 - i;
        const QChar digit = integer.at(i);
        if (digit == QLatin1Char('0')) {
            z = QStringLiteral("零");
            // A zero at the 万 place still writes 万 unless 亿 came just before: "100000" reads 壹拾万元整
            // and "100000000" reads 壹亿元整.
            if (q == 4 && !r.endsWith(QStringLiteral("亿")))
                r += QStringLiteral("万");
            else if (q == 8 || q == 12) // zeros there come only after a higher digit
                r += placeUnit(q);
            else if (q == 0)
                r += QStringLiteral("元");
        } else {
            const QString t = capitalDigit(digit) + placeUnit(q);
            // Trace "1005": 壹仟, the two zeros leave z set, then 5 at place 0 gives 零伍元.
            r += z.isEmpty() ? t : QStringLiteral("零") + t;
            z.clear();
        }
    }

    if (dot >= 0) {
        const QString decimals = s.mid(dot + 1);
        for (int d = 1; d <= decimals.size(); ++d) {
            const QChar digit = decimals.at(d - 1);
            if (digit == QLatin1Char('0')) {
                z = QStringLiteral("零");
                continue;
            }
            const QString unit = decimalPlaceUnit(QChar(u'0' + d)); // d is 1 or 2 here
            const QString t = capitalDigit(digit) + unit;
            // No 零 goes before 角, since the integer part ended on 元: "10.5" gives 壹拾元伍角整, while
            // "10.05" gives 壹拾元零伍分.
            r += (z.isEmpty() || unit == QStringLiteral("角")) ? t : QStringLiteral("零") + t;
            z.clear();
        }
    }
    // 整 closes only amounts without 分.
    return r.contains(QStringLiteral("分")) ? r : r + QStringLiteral("整");
}

} // namespace

QString amountInChineseCapitals(const QString &amount)
{
    const QString text = amount.trimmed();
    if (text.isEmpty())
        return QStringLiteral("整");
    bool negative = text.startsWith(QLatin1Char('-'));
    const QString s = plainAmount(amount, negative ? text.mid(1) : text, negative);
    const QString capitals = capitalsOf(s, amount);
    // "-0" and amounts that round to nothing carry no sign.
    const bool zero =
        std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'0' || c == u'.'; });
    return negative && !zero ? QStringLiteral("负") + capitals : capitals;
}

QString capitalDigit(QChar digit)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // A character outside '0'..'9' puts d out of range and gives an empty string.
    const int d = digit.unicode() - '0';
    return d >= 0 && d <= 9 ? QString(digits.at(d)) : QString();
}

QString integerPlaceUnit(QChar placeFirstChar)
{
    switch (placeFirstChar.unicode()) {
    case '0':
        return QStringLiteral("元");
    case '1':
    case '5':
    case '9':
        return QStringLiteral("拾");
    case '2':
    case '6':
        return QStringLiteral("佰");
    case '3':
    case '7':
        return QStringLiteral("仟");
    case '4':
        return QStringLiteral("万");
    case '8':
        return QStringLiteral("亿");
    default:
        return {};
    }
}

QString decimalPlaceUnit(QChar place)
{
    if (place == QLatin1Char('1'))
        return QStringLiteral("角");
    if (place == QLatin1Char('2'))
        return QStringLiteral("分");
    return {};
}
