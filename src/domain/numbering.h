#pragma once
#include <QDate>
#include <QString>

class Session;

// Document and money-entry numbers: a prefix, the date as YYMMDD and a serial one above the
// highest stored number with that prefix. They only compute the next number; nothing is
// reserved, so two documents started before either is saved get the same number. A serial
// that would pass its last value, or a stored number whose serial is not digits, throws
// AppError: no number that exists is handed out.

// "XS" + today + six digits, above the saved sales lines and the money records that name them.
QString nextSalesNumber(Session &session);
// "RK" + today + six digits, likewise for purchases.
QString nextPurchaseNumber(Session &session);
// "HK" + today + "001" + five digits, above the money records' entry numbers.
QString nextMoneyRecordNumber(Session &session);
// "XS" + the date in the sales tab's date box + six digits. Throws AppError when the text is no
// valid date; the tab puts today in an empty box first.
QString nextSalesNumberForDate(Session &session, const QString &text);

// The next "XS" or "RK" number of a date.
QString nextDocumentNumber(Session &session, const QString &kind, const QDate &date);
