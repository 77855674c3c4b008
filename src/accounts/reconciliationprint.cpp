/*
 * Printing fills the print buffers from qcwhzbd. It closes qkhdz and qdddz so the report opens
 * them again on the new contents, then previews the side's template.
 */
#include "accounts/reconciliationprint.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "documents/printing.h"
#include "domain/accounts/statementprint.h"

void previewPeriodStatement(Session &session, const QString &templateName)
{
    session.dm->qkhdz.close();
    session.dm->qdddz.close();
    runReport(session, templateName, ReportAction::Preview);
}

void printPeriodStatement(Session &session, ReconciliationSide side)
{
    // Nothing is previewed when fillPeriodPrintTables answers false.
    if (fillPeriodPrintTables(session, session.dm->qcwhzbd))
        previewPeriodStatement(session, reconciliationKind(side).templateName);
}
