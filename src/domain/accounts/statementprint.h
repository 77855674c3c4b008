#pragma once
#include "domain/accounts/reconciliation.h"

#include <QString>

class Dataset;
class QDate;
class Session;

// The print buffers of a period statement: tb_mxb gets one line per statement row and tb_khb
// one head per statement number, which the period-statement templates read.

// Numbers the statement and fills the print buffers with its rows in the order `shown` (the
// statement grid's list) shows them, under a head of the party and period it was built for.
// False, with nothing written, when shown is closed or empty.
bool fillPeriodPrintTables(Session &session, const Dataset &shown);

// The steps the archive print shares.

// One tb_mxb line from the current row of a statement's rows (x_cwmxb or x_cwmxb_bak):
// quantity, price and amount as text (empty when Null), the print date, line number ixh. The
// party is the row's own unless given; withBalance writes ye (blank when 0).
void insertPeriodPrintLine(Session &session, const Dataset &row, int ixh, bool withBalance,
                           const QString *khbh = nullptr, const QString *khmc = nullptr);

// What every tb_khb head of a period statement carries besides its number.
struct PeriodPrintHead {
    QString ddbh, khbh, khmc, lxr, lxdh, bzsm;
};
// One head per statement number of the open query `numbers` (column zdjh), closing it after.
void insertPeriodPrintHeads(Session &session, Dataset &numbers, const PeriodPrintHead &head);
// The period of a head: "账期：" + start + " 到 " + end.
QString periodPrintText(const QDate &start, const QDate &end);

// Empties tb_khb and tb_mxb.
void emptyPrintBuffers(Session &session);
