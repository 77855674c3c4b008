#pragma once
#include "documents/linequery.h"
#include "documents/printing.h"
#include "domain/accounts/batchstatements.h"

class Session;

// The batch statement tab's list, its headers and its print: the statements of
// domain/accounts/batchstatements.h opened on the tab's datasets.

// Lists the saved lines on qdzcx, the tab's grid, and returns the statement of their totals, for
// a LaterTotals. The plan comes from a count that stops at the long-list limit. A date that is no
// date throws, with qdzcx left closed.
BoundQuery queryStatementLines(Session &session, const StatementFilter &filter);
// Lists the document headers of the filter on the shared header list qdjhz.
void queryStatementHeaders(Session &session, const StatementFilter &filter);

// "批量打印对账单": nothing for a closed or empty list; otherwise the headers of the filter, the
// buffers and the preview of "report/sdgdz.rmf" (outbound) or "report/sdgdzr.rmf" (inbound).
void printBatchStatements(Session &session, const StatementFilter &filter);
