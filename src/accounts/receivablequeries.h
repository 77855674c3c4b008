#pragma once
#include <QString>

class DataGrid;
class Session;

// The receivables and payables queries, shared by the customer and the supplier tab.

// Opens qzqk with the amount each party still owes (or is owed) over its documents of type
// djlx ("出库单" customers, "入库单" suppliers), rounded to cents per party, for the parties
// whose name or search code starts with typed. Returns the unrounded total of the same
// documents, so the two can differ in the last digit.
double openOpenAmounts(Session &session, const QString &typed, const QString &djlx);

// Opens qhkmx with the money records of one kind whose party name starts with typed, within
// the typed dates (empty: no bound), by date or by party. Returns their total. A date text
// that is not a date throws with qhkmx left closed.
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
