#pragma once
#include "domain/listquery.h"

#include <QString>

// What the document summary lists: saved headers of one document type.
struct SummaryFilter {
    QString kind;     // djlx: "出库单" or "入库单"
    QString party;    // start of the party's name or search code; empty: every party
    QString number;   // start of the document number; empty: any
    QString dateFrom; // "YYYY-MM-DD"; empty: no lower bound
    QString dateTo;   // "YYYY-MM-DD", the whole day included; empty: no upper bound
    enum Paid { All, PaidUp, Owing } paid = All;
};

// From this many headers on, reading in number order along the index beats sorting them: the
// sort reads and orders every header before the first shows.
constexpr qint64 SortedHeadersLimit = 5000;

// How many headers the filter finds, counted up to SortedHeadersLimit (the column headers):
// enough to choose the list's plan, at the same cost however long the period. A date that is no
// date throws AppError.
BoundQuery summaryCount(const SummaryFilter &filter);

// The headers the filter finds, by number, and the statement of their total quantity and amount
// (expr1001 and expr1002). headers is how many there are (from the count): a long list is then
// read along the number index, which holds the kind and the date, so its first rows come at once
// instead of after a sort of every header; a short one sorts only the numbers and row ids. A
// date that is no date throws AppError.
struct SummaryQuery {
    BoundQuery headers;
    BoundQuery totals;
};
SummaryQuery documentSummaryQuery(const SummaryFilter &filter, qint64 headers);

// The saved lines of document djh, in the order they were entered.
BoundQuery summaryLines(const QString &djh);

// The money records of one kind ("应收款" or "应付款") booked against document djh, by entry
// number, or by entry date after a record was taken back.
enum class MoneyOrder { ByEntryNumber, ByDate };
BoundQuery summaryMoney(const QString &djh, const QString &kind, MoneyOrder order);
