#pragma once
#include "domain/documents/linequerylists.h"
#include "platform/latertotals.h"

#include <QString>

class QLineEdit;
class QWidget;
class Session;
class DataModule;

// Lists the lines on qdjcx (every column of x_djmxb, in the chosen order; the first screen read,
// the rest while idle or when needed) and returns the statement of their totals, for a
// LaterTotals. The plan comes from a count that stops at the long-list limit, so the first
// screen costs the same however long the period. A date that is no date throws, with qdjcx
// left closed.
BoundQuery queryDocumentLines(DataModule &dm, const LineQueryFilter &filter);

// The party ">>>" of a line-query tab: looks the box's text up anywhere in the name or search
// code of the customers (or suppliers) and puts the chosen name into the box, then the focus
// into next. With nothing found the focus goes back to the box, after "没有查询到您需要的数据！"
// when reportNoMatch is set.
void pickQueryParty(Session &session, QLineEdit *box, QWidget *next, bool suppliers,
                    bool reportNoMatch);
