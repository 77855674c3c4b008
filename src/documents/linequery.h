#pragma once
#include <QString>

class Dataset;
class QLineEdit;
class QWidget;
class Session;
class TDemoDM;

// What a line-query tab lists: saved lines of one document type.
struct LineQueryFilter {
    QString kind;     // djlx: "出库单" or "入库单"
    QString party;    // start of the party's name or search code; empty: every party
    QString number;   // start of the document number; empty: any
    QString goods;    // start of the goods name or search code; empty: any
    QString dateFrom; // "YYYY-MM-DD"; empty: no lower bound
    QString dateTo;   // "YYYY-MM-DD", the whole day included; empty: no upper bound
    QString salesman; // the whole salesperson name; empty: any
    int order = 3;    // the sort radio: 0 name and model, 1 expiry, 2 batch, 3 number
};

// The totals of a list as shown in its status bar.
struct LineQueryTotals {
    QString quantity;
    QString amount;
};

// Lists the lines on qdjcx (every column of x_djmxb, in the chosen order) and sums their
// quantity and amount on qsum. A date that is no date throws, with qdjcx left closed.
LineQueryTotals queryDocumentLines(TDemoDM &dm, const LineQueryFilter &filter);

// Reads expr1001 and expr1002 of an open totals query and closes it; a sum over no rows is "0".
LineQueryTotals readTotals(Dataset &qsum);

// The party ">>>" of a line-query tab: looks the box's text up anywhere in the name or search
// code of the customers (or suppliers) and puts the chosen name into the box, then the focus
// into next. With nothing found the focus goes back to the box, after "没有查询到您需要的数据！"
// when reportNoMatch is set.
void pickQueryParty(Session &session, QLineEdit *box, QWidget *next, bool suppliers,
                    bool reportNoMatch);
