/*
 * Drives the reconciliation history over two datasets: archived heads in qckhzcx and the current
 * head's rows in qckmxcx. A query opens the heads and loads the rows of the first one. Deleting,
 * numbering and printing act only when the heads have rows, and each brings the rows back in step
 * with the heads afterwards.
 */
#include "accounts/reconciliationarchive.h"

#include "accounts/reconciliationprint.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/accounts/statementarchive.h"
#include "platform/prompter.h"

namespace
{

// A closed dataset counts as having no rows, so callers need no separate active() check.
bool hasRows(const Dataset &q)
{
    return q.active() && !q.isEmpty();
}

void reopen(Dataset &q)
{
    // close then open runs the query again, and first() puts the cursor back on the first row.
    q.close();
    q.open();
    q.first();
}

} // namespace

bool queryArchivedStatements(Session &session, const QString &partyText, const QString &from,
                             const QString &to)
{
    if (from.isEmpty()) {
        session.prompter->message(QStringLiteral("账期开始日期不能为空！"));
        return false;
    }
    if (to.isEmpty()) {
        session.prompter->message(QStringLiteral("截止日期不能为空！"));
        return false;
    }
    Dataset &heads = session.dm->qckhzcx;
    // Both dates are read only after the emptiness checks. The rows then follow the first head.
    archivedHeadsList(partyText, dateFromText(from), dateFromText(to)).openIn(heads);
    heads.first();
    loadArchivedRows(session);
    return true;
}

void loadArchivedRows(Session &session)
{
    const Dataset &heads = session.dm->qckhzcx;
    Dataset &rows = session.dm->qckmxcx;
    // With no head the rows are closed, so another head's rows are not left on show.
    if (!hasRows(heads)) {
        rows.close();
        return;
    }
    archivedRowsList(heads).openIn(rows);
}

void reloadArchivedRows(Session &session, qint64 iid)
{
    Dataset &rows = session.dm->qckmxcx;
    reopen(rows);
    rows.locate(QStringLiteral("iid"), iid, true, true);
}

bool deleteArchivedStatement(Session &session)
{
    Dataset &heads = session.dm->qckhzcx;
    if (!hasRows(heads))
        return false;
    if (!session.prompter->question(QStringLiteral("您确定要删除选择的对账数据吗？")))
        return false;
    deleteArchivedStatement(session, heads);
    // The heads are read again after the delete, and the rows are reloaded for whichever head is
    // now current.
    reopen(heads);
    loadArchivedRows(session);
    session.prompter->message(QStringLiteral("数据删除成功！"));
    return true;
}

void assignArchivedStatementNumber(Session &session)
{
    const Dataset &heads = session.dm->qckhzcx;
    if (!hasRows(heads))
        return;
    assignArchivedStatementNumber(session, heads);
    // Rows already open are read again so they show the new number; rows that are closed stay
    // closed.
    if (session.dm->qckmxcx.active())
        reopen(session.dm->qckmxcx);
}

void printArchivedStatement(Session &session)
{
    const Dataset &heads = session.dm->qckhzcx;
    if (!hasRows(heads))
        return;
    // The statement is numbered before printing. Rows are loaded only when none are open, so open
    // rows are printed as they stand.
    assignArchivedStatementNumber(session);
    if (!session.dm->qckmxcx.active())
        loadArchivedRows(session);
    fillArchivedPrintTables(session, heads, session.dm->qckmxcx);
    previewPeriodStatement(session, reconciliationKind(ReconciliationSide::Customer).templateName);
}
