#include "accounts/reconciliationprint.h"

#include "data/session.h"
#include "data/tdemodm.h"
#include "documents/printing.h"
#include "domain/accounts/statementprint.h"

void PreviewPeriodStatement(Session &session, const QString &templateName)
{
    session.dm->qkhdz.close();
    session.dm->qdddz.close();
    RunReport(session, templateName, ReportAction::Preview);
}

void PrintPeriodStatement(Session &session, ReconciliationSide side)
{
    if (FillPeriodPrintTables(session, session.dm->qcwhzbd))
        PreviewPeriodStatement(session, reconciliationKind(side).templateName);
}
