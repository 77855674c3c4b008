#pragma once
#include "accounts/reconciliation.h"

#include <QString>

class Dataset;
class Session;

// Printing the period statement: tb_mxb gets one line per statement row and tb_khb one head per
// statement number, which the period-statement templates read through qkhdzdb_s / qdddzdb_s.

// Numbers the statement shown and fills the print buffers from the work tables, the party box
// and the period boxes. False, with nothing written, when qcwhzbd is closed or empty.
bool FillPeriodPrintTables(Session &session, const ReconciliationRequest &request);
// "打印": fills the print buffers and previews the side's template.
void PrintPeriodStatement(Session &session, ReconciliationSide side,
                          const ReconciliationRequest &request);

// The steps the archive print shares.

// One tb_mxb line from the current row of a statement's rows (x_cwmxb or x_cwmxb_bak):
// quantity, price and amount as text (empty when Null), the print date, line number ixh. The
// party is the row's own unless given; withBalance writes ye (blank when 0).
void InsertPeriodPrintLine(Session &session, const Dataset &row, int ixh, bool withBalance,
                           const QString *khbh = nullptr, const QString *khmc = nullptr);

// One tb_khb head of a period statement.
struct PeriodPrintHead {
    QString ddbh, khbh, khmc, lxr, lxdh, bzsm, zdjh;
};
void InsertPeriodPrintHead(Session &session, const PeriodPrintHead &head);

// Empties tb_khb and tb_mxb.
void EmptyPrintBuffers(Session &session);
// Closes the report datasets, so the report reads the buffers anew, and previews a template.
void PreviewPeriodStatement(Session &session, const QString &templateName);
