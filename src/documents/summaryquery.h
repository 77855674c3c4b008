#pragma once
#include "documents/linequery.h"

#include <QString>

class TDemoDM;

// What the document summary lists: saved headers of one document type.
struct SummaryFilter {
    QString kind;     // djlx: "出库单" or "入库单"
    QString party;    // start of the party's name or search code; empty: every party
    QString number;   // start of the document number; empty: any
    QString dateFrom; // "YYYY-MM-DD"; empty: no lower bound
    QString dateTo;   // "YYYY-MM-DD", the whole day included; empty: no upper bound
    enum Paid { All, PaidUp, Owing } paid = All;
};

// Lists the headers on qdjhz by number, sums their quantity and amount on qsum and shows the
// lines of the first listed document on qdjcx. A date that is no date throws, with qdjhz left
// closed.
LineQueryTotals queryDocumentSummary(TDemoDM &dm, const SummaryFilter &filter);

// The lines of the current header of qdjhz on qdjcx, in the order they were entered; closed
// when no header is listed.
void showSummaryLines(TDemoDM &dm);

// The money records (kind "应收款" or "应付款") booked against the current header of qdjhz, on
// qhkmxcx by entry number; closed when no header is listed.
void showSummaryMoney(TDemoDM &dm, const QString &kind);
