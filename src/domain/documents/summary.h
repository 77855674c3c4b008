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

// From this many headers on, a list narrowed by more than its kind and period is read in number
// order along the index rather than sorted: the sort reads and orders every header before the
// first shows. Below it the walk may lose, since it passes every header of the period's numbers
// that the other conditions drop.
constexpr qint64 SortedHeadersLimit = 5000;

// How many headers the filter finds, counted up to SortedHeadersLimit (the column headers):
// enough to choose the list's plan, at the same cost however long the period. A date that is no
// date throws AppError.
BoundQuery summaryCount(const SummaryFilter &filter);

// Whether the list's plan depends on the count: only for a list narrowed by more than its kind
// and period.
bool summaryNeedsCount(const SummaryFilter &filter);

// The headers the filter finds, by number (headers of one number in the order they were
// entered), and the statement of their total quantity and amount (expr1001 and expr1002).
// headers is how many there are (from the count). A list of the kind and period alone, or a long
// one, is read along the number index from the first number of the period's headers to the
// last, so its first rows come at once instead of after a sort of every header; a short one
// sorts only the numbers and row ids. A date that is no date throws AppError.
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
