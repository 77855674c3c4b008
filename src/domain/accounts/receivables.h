#pragma once
#include "domain/accounts/liststatement.h"

#include <QString>

// The receivables and payables lists, shared by the customer and the supplier tab.

// The amount each party still owes (or is owed) over its documents of type djlx ("出库单"
// customers, "入库单" suppliers), rounded to cents per party, for the parties whose name or
// search code starts with typed (columns khmc, wfkje). The totals give the unrounded sum of the
// same documents as wfkje, so the two can differ in the last digit.
ListStatements openAmountsList(const QString &typed, const QString &djlx);

// The money records of one kind whose party name starts with typed, within the typed dates
// (empty: no bound), by date or by party; the totals give their sum as expr1001. A date text
// that is not a date throws.
ListStatements partyMoneyRecordsList(const QString &typed, const QString &from, const QString &to,
                                     const QString &kind, bool byDate);
