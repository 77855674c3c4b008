#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

// One text form for every number and date the program shows or reads back, whatever the locale.

// General format with up to 15 significant digits and never an exponent: 5.0 -> "5",
// 0.1+0.2 -> "0.3", 1.5e17 -> "150000000000000000"; at most 15 decimals (5.55e-17 -> "0").
QString generalFormat(double value);
// A number typed by the operator ("12.5", " -3 "). Throws AppError for anything else.
double floatFromText(const QString &text);
// "YYYY-MM-DD" (also with one-digit month or day). Throws AppError for anything else.
QDate dateFromText(const QString &text);
QString dateText(const QDate &date);
// The one stored form of a date-time column: "YYYY-MM-DD HH:MM:SS".
QString storedDateTime(const QDateTime &dt);
QDateTime dateTimeFromStored(const QString &text);
// The date and the time of day of text in the stored form, without a time zone; nothing for
// any other text.
std::optional<std::pair<QDate, QTime>> storedParts(const QString &text);
