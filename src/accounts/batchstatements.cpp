#include "accounts/batchstatements.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "documents/blankforms.h"
#include "platform/reportengine.h"

LineQueryTotals QueryStatementLines(Session &session, const StatementFilter &filter)
{
    TDemoDM &dm = *session.dm;
    dm.qdzcx.close();
    const ListStatements s = statementLinesList(filter);
    s.list.openOn(dm.qdzcx);
    Dataset totals(*session.db, QStringLiteral("statementtotals"));
    s.totals.openOn(totals);
    return readTotals(totals);
}

void QueryStatementHeaders(Session &session, const StatementFilter &filter)
{
    session.dm->qdjhz.close();
    statementHeadersList(filter).openOn(session.dm->qdjhz);
}

void PrintBatchStatements(Session &session, const StatementFilter &filter)
{
    TDemoDM &dm = *session.dm;
    Dataset &lines = dm.qdzcx;
    if (!lines.active() || lines.isEmpty())
        return;
    QueryStatementHeaders(session, filter);
    FillStatementBuffers(session, lines, dm.qdjhz, [](double v, const QString &pattern) {
        return ReportEngine::formatValue(QVariant(v), pattern);
    });
    lines.last(); // the list ends on its last line, as after walking it
    dm.qz.close();
    dm.qkhd.close();
    dm.qddd.close();
    RunReport(session,
              StatementTemplate(filter.inbound ? DocumentKind::Inbound : DocumentKind::Outbound),
              ReportAction::Preview);
}
