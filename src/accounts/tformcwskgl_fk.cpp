/*
 * Binds the shared reconciliation form to the supplier side and adds nothing else.
 */
#include "accounts/tformcwskgl_fk.h"

TFormcwskgl_fk::TFormcwskgl_fk(Session &session, QWidget *owner)
    : ReconciliationForm(session, ReconciliationSide::Supplier, owner)
{
}
