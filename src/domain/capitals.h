#pragma once
#include <QChar>
#include <QString>

// Amounts in the Chinese capital numerals printed on documents: "1005.05" -> "壹仟零伍元零伍分",
// "0.5" -> "元伍角整", "" -> "整". A leading "-" gives "负" before the capitals of the absolute
// value. More than two decimals are rounded to cents; integer parts of up to 16 digits read
// correctly (万亿). Throws AppError for text that is not a number or has more integer digits.
QString amountInChineseCapitals(const QString &amount);

// 壹 for '1' ... 零 for '0'; empty for any other character.
QString capitalDigit(QChar digit);
// The unit of an integer place, by the first character of its place number (0 = units).
QString integerPlaceUnit(QChar placeFirstChar);
// 角 for '1', 分 for '2', empty otherwise.
QString decimalPlaceUnit(QChar place);
