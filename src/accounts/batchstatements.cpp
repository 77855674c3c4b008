#include "accounts/batchstatements.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "documents/blankforms.h"
#include "platform/reportengine.h"

BoundQuery QueryStatementLines(Session &session, const StatementFilter &filter)
{
    TDemoDM &dm = *session.dm;
    dm.qdzcx.close();
    Dataset count(*session.db, QStringLiteral("statement line count"));
    statementLinesCount(filter).openIn(count);
    const qint64 lines = count.field(QStringLiteral("lines")).asInt();
    count.close();
    ListQuery s = statementLinesList(filter, lines);
    s.list.openIn(dm.qdzcx);
    return std::move(s.totals);
}

void QueryStatementHeaders(Session &session, const StatementFilter &filter)
{
    session.dm->qdjhz.close();
    statementHeadersList(filter).openIn(session.dm->qdjhz);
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
