#pragma once
#include "documents/linequery.h"
#include "documents/printing.h"

#include <QString>

class Session;
class TDemoDM;

// Statements printed for many parties at once: the saved lines of a filter, one statement per
// party with its lines, its total in figures and in capitals, and the own company's data.

// What the statement tab filters by; empty texts filter nothing.
struct StatementFilter {
    QString party;    // start of the party's name or search code
    QString number;   // start of the document number (of the headers: or the manual number)
    QString dateFrom; // "YYYY-MM-DD"
    QString dateTo;   // "YYYY-MM-DD", the whole day included
    QString salesman; // the whole salesperson name
    DocumentKind kind = DocumentKind::Outbound;
};

// "出库单" or "入库单".
QString StatementDocumentType(DocumentKind kind);

// Lists the saved lines on qdzcx by document number and entry, and sums their quantity and
// amount on qsum. A date that is no date throws, with qdzcx left closed.
LineQueryTotals QueryStatementLines(TDemoDM &dm, const StatementFilter &filter);
// Lists the document headers of the filter on qdjhz by number; the number filter also takes the
// manual number.
void QueryStatementHeaders(TDemoDM &dm, const StatementFilter &filter);

// Fills the print buffers from the listed lines (qdzcx, in the list's order) and the listed
// headers (qdjhz): one tb_mxb row per line and one tb_khb head per party. A head takes its
// party's first listed document's header and the totals of the party's listed lines, so what a
// statement adds up is what it shows. Runs in one transaction; an empty s_xsw becomes "2".
void FillStatementBuffers(Session &session);

// "批量打印对账单": nothing for a closed or empty list; otherwise the headers of the filter, the
// buffers and the preview of "report/sdgdz.rmf" (outbound) or "report/sdgdzr.rmf" (inbound).
void PrintBatchStatements(Session &session, const StatementFilter &filter);
