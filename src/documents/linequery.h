#pragma once
#include "domain/documents/linequerylists.h"

#include <QString>

class Dataset;
class QLineEdit;
class QWidget;
class Session;
class DataModule;

// The totals of a list as shown in its status bar.
struct LineQueryTotals {
    QString quantity;
    QString amount;
};

// Sums the lines' quantity and amount on qsum, then lists them on qdjcx (every column of
// x_djmxb, in the chosen order; the first screen read, the rest while idle or when needed). A
// date that is no date throws, with qdjcx left closed.
LineQueryTotals queryDocumentLines(DataModule &dm, const LineQueryFilter &filter);

// Reads expr1001 and expr1002 of an open totals query and closes it; a sum over no rows is "0".
LineQueryTotals readTotals(Dataset &qsum);

// The party ">>>" of a line-query tab: looks the box's text up anywhere in the name or search
// code of the customers (or suppliers) and puts the chosen name into the box, then the focus
// into next. With nothing found the focus goes back to the box, after "没有查询到您需要的数据！"
// when reportNoMatch is set.
void pickQueryParty(Session &session, QLineEdit *box, QWidget *next, bool suppliers,
                    bool reportNoMatch);
