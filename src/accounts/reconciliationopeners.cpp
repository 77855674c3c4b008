#include "accounts/reconciliationopeners.h"

#include "accounts/tformcwskgl.h"
#include "accounts/tformcwskgl_fk.h"
#include "data/session.h"
#include "domain/prompter.h"

void openCustomerReconciliation(Session &session, QWidget *parent)
{
    TFormcwskgl form(session, parent);
    session.prompter->execDialog(form);
}

void openSupplierReconciliation(Session &session, QWidget *parent)
{
    TFormcwskgl_fk form(session, parent);
    session.prompter->execDialog(form);
}
