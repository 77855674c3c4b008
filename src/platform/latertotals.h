#pragma once
#include "domain/listquery.h"

#include <QObject>
#include <QString>
#include <QTimer>

class Database;
class Dataset;
class Prompter;
class QLabel;

// The totals of a list as shown in its status bar.
struct LineQueryTotals {
    QString quantity;
    QString amount;
};

// Reads expr1001 and expr1002 of an open totals query and closes it; a sum over no rows is "0".
LineQueryTotals readTotals(Dataset &qsum);

// A list's quantity and amount in its status panel, read once the list's first screen has
// painted and before the list reads on in the background: summing a long period takes as long as
// reading all of it, and the operator waits for the sum more than for the rows below the screen.
// The panel is empty until then; a newer list, or cancel(), drops a read not yet made.
class LaterTotals : public QObject
{
public:
    LaterTotals(Prompter &prompter, QLabel *quantity, QLabel *amount, QObject *parent);
    void show(Database &db, BoundQuery totals);
    void cancel();

protected:
    void customEvent(QEvent *event) override;

private:
    void read();

    Prompter &prompter_;
    QLabel *quantity_;
    QLabel *amount_;
    QTimer turn_;
    Database *db_ = nullptr;
    BoundQuery totals_;
};
