/*
 * Binds the shared reconciliation form to the supplier side and adds nothing else.
 */
#include "accounts/supplierreconciliationform.h"

SupplierReconciliationForm::SupplierReconciliationForm(Session &session, QWidget *owner)
    : ReconciliationForm(session, ReconciliationSide::Supplier, owner)
{
}
