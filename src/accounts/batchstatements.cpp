#include "accounts/batchstatements.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "documents/blankforms.h"
#include "platform/reportengine.h"

LineQueryTotals queryStatementLines(Session &session, const StatementFilter &filter)
{
    DataModule &dm = *session.dm;
    dm.qdzcx.close();
    const ListQuery s = statementLinesList(filter);
    s.list.openIn(dm.qdzcx);
    Dataset totals(*session.db, QStringLiteral("statementtotals"));
    s.totals.openIn(totals);
    return readTotals(totals);
}

void queryStatementHeaders(Session &session, const StatementFilter &filter)
{
    session.dm->qdjhz.close();
    statementHeadersList(filter).openIn(session.dm->qdjhz);
}

void printBatchStatements(Session &session, const StatementFilter &filter)
{
    DataModule &dm = *session.dm;
    Dataset &lines = dm.qdzcx;
    if (!lines.active() || lines.isEmpty())
        return;
    queryStatementHeaders(session, filter);
    fillStatementBuffers(session, lines, dm.qdjhz, [](double v, const QString &pattern) {
        return ReportEngine::formatValue(QVariant(v), pattern);
    });
    lines.last(); // the list ends on its last line, as after walking it
    dm.qz.close();
    dm.qkhd.close();
    dm.qddd.close();
    runReport(session,
              statementTemplate(filter.inbound ? DocumentKind::Inbound : DocumentKind::Outbound),
              ReportAction::Preview);
}
