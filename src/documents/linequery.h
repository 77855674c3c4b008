#pragma once
#include "domain/documents/linequerylists.h"

#include <QObject>
#include <QString>
#include <QTimer>

class Database;
class Dataset;
class Prompter;
class QLabel;
class QLineEdit;
class QWidget;
class Session;
class DataModule;

// The totals of a list as shown in its status bar.
struct LineQueryTotals {
    QString quantity;
    QString amount;
};

// Lists the lines on qdjcx (every column of x_djmxb, in the chosen order; the first screen read,
// the rest while idle or when needed) and returns the statement of their totals, for a
// LaterTotals. The plan comes from a count that stops at the long-list limit, so the first
// screen costs the same however long the period. A date that is no date throws, with qdjcx
// left closed.
BoundQuery queryDocumentLines(DataModule &dm, const LineQueryFilter &filter);

// Reads expr1001 and expr1002 of an open totals query and closes it; a sum over no rows is "0".
LineQueryTotals readTotals(Dataset &qsum);

// A list's quantity and amount in its status panel, read a moment after the list's first screen
// has painted: summing a long period takes as long as reading all of it. The panel is empty until
// then; a newer list, or cancel(), drops a read not yet made.
class LaterTotals : public QObject
{
public:
    LaterTotals(Prompter &prompter, QLabel *quantity, QLabel *amount, QObject *parent);
    void show(Database &db, BoundQuery totals);
    void cancel();

private:
    void read();

    Prompter &prompter_;
    QLabel *quantity_;
    QLabel *amount_;
    QTimer timer_;
    int turnsToWait_ = 0;
    Database *db_ = nullptr;
    BoundQuery totals_;
};

// The party ">>>" of a line-query tab: looks the box's text up anywhere in the name or search
// code of the customers (or suppliers) and puts the chosen name into the box, then the focus
// into next. With nothing found the focus goes back to the box, after "没有查询到您需要的数据！"
// when reportNoMatch is set.
void pickQueryParty(Session &session, QLineEdit *box, QWidget *next, bool suppliers,
                    bool reportNoMatch);
