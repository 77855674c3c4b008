/*
 * Reads the sales-only flag from the session's settings and, when it is set, refuses through the
 * prompter's notice.
 */
#include "domain/rights.h"

#include "data/session.h"
#include "data/settings.h"
#include "domain/prompter.h"

bool salesOnlyOperator(const Session &session)
{
    // With no settings loaded, the operator counts as unrestricted.
    return session.settings && session.settings->salesOnlyOperator;
}

bool refusedToSalesOnly(Session &session)
{
    if (!salesOnlyOperator(session))
        return false;
    session.prompter->message(QStringLiteral("您没有此权限！"));
    return true;
}
