/*
 * Each opener builds its side's reconciliation form on the stack, runs it modally through the
 * session's prompter, and frees it when the call returns.
 */
#include "accounts/reconciliationopeners.h"

#include "accounts/customerreconciliationform.h"
#include "accounts/supplierreconciliationform.h"
#include "data/session.h"
#include "domain/prompter.h"

void openCustomerReconciliation(Session &session, QWidget *parent)
{
    CustomerReconciliationForm form(session, parent);
    session.prompter->execDialog(form);
}

void openSupplierReconciliation(Session &session, QWidget *parent)
{
    SupplierReconciliationForm form(session, parent);
    session.prompter->execDialog(form);
}
