/*
 * Binds the shared reconciliation form to the customer side and adds nothing else.
 */
#include "accounts/tformcwskgl.h"

TFormcwskgl::TFormcwskgl(Session &session, QWidget *owner)
    : ReconciliationForm(session, ReconciliationSide::Customer, owner)
{
}
