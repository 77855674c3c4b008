#pragma once
#include <QString>

class DataGrid;
class Session;

// The receivables and payables queries, shared by the customer and the supplier tab.

// Opens qzqk, the open-amount grid's list, with openAmountsList; returns its unrounded total.
double openOpenAmounts(Session &session, const QString &typed, const QString &djlx);

// Opens qhkmx, the record grid's list, with partyMoneyRecordsList; returns their total. A date
// text that is not a date throws with qhkmx left closed.
double openPartyMoneyRecords(Session &session, const QString &typed, const QString &from,
                             const QString &to, const QString &kind, bool byDate);

// The column titles that differ between the customer and the supplier side.
struct ReceivablesTitles {
    QString party;       // open-amount grid, khmc
    QString openAmount;  // open-amount grid, wfkje
    QString document;    // record grid, qkdh
    QString recordParty; // record grid, khmc
    QString amount;      // record grid, hkje
    QString date;        // record grid, djrq
};

// Binds the open-amount grid to qzqk and the record grid to qhkmx with their columns. Both are
// plain grids: their titles do not sort.
void bindReceivablesGrids(Session &session, DataGrid &openGrid, DataGrid &recordGrid,
                          const ReceivablesTitles &titles);
