#pragma once
#include <QString>

class Session;

// The history tab of the reconciliation forms: the archive lists (domain/accounts/
// statementarchive.h) opened on the grids' datasets, heads in qckhzcx and the rows of the
// current head in qckmxcx, and the archived statement's print.

// "查询历史记录": the heads whose name contains partyText and whose start lies from `from` to
// `to`, then the rows of the first head. False after a refusal of an empty date box.
bool queryArchivedStatements(Session &session, const QString &partyText, const QString &from,
                             const QString &to);
// The rows of the current head; with no head the rows are closed.
void loadArchivedRows(Session &session);
// Shows the rows again, on the row iid when it is still there.
void reloadArchivedRows(Session &session, qint64 iid);
// "删除对账数据": deletes the current head and its own rows, lists the heads again and reports
// it. Asks first; false when nothing was deleted.
bool deleteArchivedStatement(Session &session);
// The hidden btnfh2: numbers the selected statement, then shows its rows again from the first.
void assignArchivedStatementNumber(Session &session);
// The history tab's "打印": numbers the selected statement, fills the print buffers from its
// rows and previews the customer template on both forms. Nothing without a selected head.
void printArchivedStatement(Session &session);
