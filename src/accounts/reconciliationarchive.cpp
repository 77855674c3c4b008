#include "accounts/reconciliationarchive.h"

#include "accounts/reconciliationprint.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "domain/accounts/statementarchive.h"
#include "platform/prompter.h"

namespace
{

bool hasRows(const Dataset &q)
{
    return q.active() && !q.isEmpty();
}

void reopen(Dataset &q)
{
    q.close();
    q.open();
    q.first();
}

} // namespace

bool QueryArchivedStatements(Session &session, const QString &partyText, const QString &from,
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
    archivedHeadsList(partyText, dateFromText(from), dateFromText(to)).openOn(heads);
    heads.first();
    LoadArchivedRows(session);
    return true;
}

void LoadArchivedRows(Session &session)
{
    const Dataset &heads = session.dm->qckhzcx;
    Dataset &rows = session.dm->qckmxcx;
    if (!hasRows(heads)) {
        rows.close();
        return;
    }
    archivedRowsList(heads).openOn(rows);
}

void ReloadArchivedRows(Session &session, qint64 iid)
{
    Dataset &rows = session.dm->qckmxcx;
    reopen(rows);
    rows.locate(QStringLiteral("iid"), iid, true, true);
}

bool DeleteArchivedStatement(Session &session)
{
    Dataset &heads = session.dm->qckhzcx;
    if (!hasRows(heads))
        return false;
    if (!session.prompter->question(QStringLiteral("您确定要删除选择的对账数据吗？")))
        return false;
    DeleteArchivedStatement(session, heads);
    reopen(heads);
    LoadArchivedRows(session);
    session.prompter->message(QStringLiteral("数据删除成功！"));
    return true;
}

void AssignArchivedStatementNumber(Session &session)
{
    const Dataset &heads = session.dm->qckhzcx;
    if (!hasRows(heads))
        return;
    AssignArchivedStatementNumber(session, heads);
    if (session.dm->qckmxcx.active())
        reopen(session.dm->qckmxcx);
}

void PrintArchivedStatement(Session &session)
{
    const Dataset &heads = session.dm->qckhzcx;
    if (!hasRows(heads))
        return;
    AssignArchivedStatementNumber(session);
    if (!session.dm->qckmxcx.active())
        LoadArchivedRows(session);
    FillArchivedPrintTables(session, heads, session.dm->qckmxcx);
    PreviewPeriodStatement(session, reconciliationKind(ReconciliationSide::Customer).templateName);
}
