#pragma once
#include "domain/accounts/reconciliation.h"

#include <QString>

class Session;

// Printing the period statement: the buffers (domain/accounts/statementprint.h) read by the
// period-statement templates through qkhdzdb_s / qdddzdb_s.

// "打印": fills the print buffers from the statement grid's list and previews the side's template.
void printPeriodStatement(Session &session, ReconciliationSide side);
// Closes the report datasets, so the report reads the buffers anew, and previews a template.
void previewPeriodStatement(Session &session, const QString &templateName);
