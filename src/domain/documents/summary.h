#pragma once
#include "domain/listquery.h"

#include <QString>

class Database;

// What the document summary lists: saved headers of one document type.
struct SummaryFilter {
    QString kind;     // djlx: "出库单" or "入库单"
    QString party;    // start of the party's name or search code; empty: every party
    QString number;   // start of the document number; empty: any
    QString dateFrom; // "YYYY-MM-DD"; empty: no lower bound
    QString dateTo;   // "YYYY-MM-DD", the whole day included; empty: no upper bound
    enum Paid { All, PaidUp, Owing } paid = All;
};

// The headers the filter finds, by number, and the statement of their total quantity and
// amount. A date that is no date throws AppError.
struct SummaryQuery {
    BoundQuery headers;
    BoundQuery totals;
};
SummaryQuery documentSummaryQuery(const SummaryFilter &filter);

// The sums a totals statement reads (expr1001 and expr1002); a sum over no rows is 0.
struct QuantityAmount {
    double quantity = 0;
    double amount = 0;
};
QuantityAmount readQuantityAmount(Database &db, const BoundQuery &totals);

// The saved lines of document djh, in the order they were entered.
BoundQuery summaryLines(const QString &djh);

// The money records of one kind ("应收款" or "应付款") booked against document djh, by entry
// number, or by entry date after a record was taken back.
enum class MoneyOrder { ByEntryNumber, ByDate };
BoundQuery summaryMoney(const QString &djh, const QString &kind, MoneyOrder order);
