/*
 * Binds the shared reconciliation form to the customer side; nothing more.
 */
#include "accounts/customerreconciliationform.h"

CustomerReconciliationForm::CustomerReconciliationForm(Session &session, QWidget *owner)
    : ReconciliationForm(session, ReconciliationSide::Customer, owner)
{
}
