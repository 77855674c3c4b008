/*
 * Opens the batch statement queries on the data module's shared datasets and runs the statement
 * print. The print reads the listed lines (qdzcx) and the headers (qdjhz) to fill the report's
 * buffers.
 */
#include "accounts/batchstatements.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "documents/blankforms.h"
#include "platform/reportengine.h"

BoundQuery queryStatementLines(Session &session, const StatementFilter &filter)
{
    DataModule &dm = *session.dm;
    dm.qdzcx.close();
    qint64 lines = 0;
    // Only a filter that needs it gets a count; otherwise lines stays 0 when the list plan is
    // made.
    if (statementLinesNeedCount(filter)) {
        Dataset count(*session.db, QStringLiteral("statement line count"));
        statementLinesCount(filter).openIn(count);
        lines = count.field(QStringLiteral("lines")).asInt();
        count.close();
    }
    ListQuery s = statementLinesList(filter, lines);
    s.list.openIn(dm.qdzcx);
    return std::move(s.totals);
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
    // Numbers in the buffers are formatted with the report engine's own patterns.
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
