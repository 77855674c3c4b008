#pragma once

class Session;

// The operator whose staff row limits them to sales and receivables (read at login): the pages
// and actions beyond those are not for them.
bool salesOnlyOperator(const Session &session);

// Refuses an action beyond sales and receivables to that operator ("您没有此权限！"). Every
// handler of such an action asks this first, however it was reached. True when refused.
bool refusedToSalesOnly(Session &session);
