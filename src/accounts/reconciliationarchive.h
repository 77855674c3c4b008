#pragma once
#include "domain/accounts/reconciliation.h"

#include <QString>

class Session;

// The archive of period statements: x_cwmxb_bak (rows) and x_cwhzb_bak (heads), shared by the
// customer and supplier forms. A statement is one head and the rows of its party within its
// period. The history lists heads in qckhzcx and the rows of the current head in qckmxcx.

// "保存对账数据": copies the statement shown in qcwhzbd and the head of x_cwhzb into the
// archive, replacing an earlier copy of the party and period it was built for (not the boxes
// as they are now), in one transaction.
// Asks first; false when nothing was archived (no statement shown, No, an empty party box).
bool ArchivePeriodStatement(Session &session, ReconciliationSide side,
                            const ReconciliationRequest &request,
                            const ReconciliationProgress &progress = {});

// "查询历史记录": the heads whose name contains partyText and whose start lies from `from` to
// `to`, then the rows of the first head. False after a refusal of an empty date box.
bool QueryArchivedStatements(Session &session, const QString &partyText, const QString &from,
                             const QString &to);
// The rows of the current head: every archived row of its party within its period. With no
// head the rows are closed.
void LoadArchivedRows(Session &session);
// Sets the amounts and the remark of the current archived row, then shows the rows again on the
// row of CurrentRowIid. The statement's other rows and its head stay as archived.
void UpdateArchivedRow(Session &session, double je, double yfkje, double qkje, const QString &bzsm);
// "删除对账数据": deletes the current head and its own rows (same party, same period), lists the
// heads again and reports it. Asks first; false when nothing was deleted.
bool DeleteArchivedStatement(Session &session);
// The hidden btnfh2: numbers the rows of the selected statement from its earliest row with a
// document number ("_1" when none has one), then shows the rows again from the first.
void AssignArchivedStatementNumber(Session &session);
// Numbers the selected statement and fills the print buffers from it. False when no statement
// is selected.
bool FillArchivedPrintTables(Session &session);
// The history tab's "打印": the customer template on both forms.
void PrintArchivedStatement(Session &session);
