#pragma once
#include "domain/accounts/reconciliation.h"
#include "domain/listquery.h"

#include <QDate>
#include <QString>

class Dataset;
class Session;

// The archive of period statements: x_cwmxb_bak (rows) and x_cwhzb_bak (heads), shared by the
// customer and supplier forms. A statement is one head and the rows of its party within its
// period. The history lists heads, and the rows of the head that is current in that list.

// "保存对账数据": copies the statement `shown` (the statement grid's list, left on its first row)
// and the head of x_cwhzb into the archive, replacing an earlier copy of the party and period it
// was built for (not the boxes as they are now), in one transaction. Asks first; false when
// nothing was archived (no statement shown, No, an empty party box).
bool archivePeriodStatement(Session &session, ReconciliationSide side,
                            const ReconciliationRequest &request, Dataset &shown,
                            const ReconciliationProgress &progress = {});

// The heads whose name contains partyText and whose start lies from start to end, in the order
// they were archived.
BoundQuery archivedHeadsList(const QString &partyText, const QDate &start, const QDate &end);
// Every archived row of the current row of heads: its party within its period.
BoundQuery archivedRowsList(const Dataset &heads);

// Sets the amounts and the remark of the archived row iid. The statement's other rows and its
// head stay as archived.
void updateArchivedRow(Session &session, qint64 iid, double je, double yfkje, double qkje,
                       const QString &bzsm);
// Deletes the current head of heads and its own rows (same party, same period), both or
// neither.
void deleteArchivedStatement(Session &session, const Dataset &heads);
// Numbers the rows of the current head's statement from its earliest row with a document number
// ("_1" when none has one).
void assignArchivedStatementNumber(Session &session, const Dataset &heads);
// Fills the print buffers from the rows of the current head, walking `rows` (its list, numbered
// and opened) and leaving it on its first row.
void fillArchivedPrintTables(Session &session, const Dataset &heads, Dataset &rows);
