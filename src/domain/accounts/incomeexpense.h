#pragma once
#include "domain/accounts/liststatement.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;
class Session;

// Money records (x_hkb) as the income and expense tabs and the receivables and payables queries
// list, total, write and delete them. Kinds: "应收款" money received from a customer, "应付款"
// money paid to a supplier.

inline QString receiptKind()
{
    return QStringLiteral("应收款");
}
inline QString paymentKind()
{
    return QStringLiteral("应付款");
}

// A date bound of a list as typed: empty text is no bound. Throws AppError for a text that is
// not a date.
std::optional<QDate> optionalDate(const QString &text);

// Which records a list or total covers: party name LIKE namePattern (escaped with char(92)),
// the entry date within the bounds (midnight of each day, so the to-date's entries count) and
// the kind.
struct MoneyRecordFilter {
    QString namePattern;
    std::optional<QDate> from;
    std::optional<QDate> to;
    QString kind;
};

// The records of the filter, in the given order (" order by zddh"); the totals give the sum of
// their hkje as expr1001 (Null for none).
ListStatements moneyRecordsList(const MoneyRecordFilter &filter, const QString &orderBy);
// The sum of hkje over the filter's records (0 for none).
double moneyRecordsTotal(Database &db, const MoneyRecordFilter &filter);

// The summary phrases that start with typed, in pinyin order: the phrase pick's list.
BoundStatement summaryPhrasesList(const QString &typed);

// One income or expense entry as the new-entry dialogs write it; it belongs to no document.
struct MoneyEntry {
    QString zddh; // entry number
    QString sddh; // manual number
    QString zy;   // summary, may be empty
    double hkje = 0;
    QDate djrq;
    QString lxdh;
    QString khmc;
    QString bz; // kind
};

// Inserts the entry with the logged-in operator's number and adds a new summary phrase to
// x_zyb, in one transaction. A failing phrase insert leaves the entry saved.
void saveMoneyEntry(Session &session, const MoneyEntry &entry);

// Deletes the record iid and gives its amount back to the document it was booked against
// (none for an entry with an empty qkdh), both or neither.
void deleteMoneyEntry(Session &session, qint64 iid, const QString &qkdh, double hkje);
