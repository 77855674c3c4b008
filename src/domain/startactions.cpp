/*
 * Counts the pending working lines with a one-off dataset and builds two list queries in entry
 * order; the caller opens those lists.
 */
#include "domain/startactions.h"

#include "data/dataset.h"

bool unsavedWorkingLines(Database &db)
{
    Dataset q(db, QStringLiteral("unsavedWorkingLines"));
    q.sql({QStringLiteral("select count(*) as expr1001 from x_djmxlsb  ")});
    q.open();
    // Any count above zero means lines are unsaved.
    return q.field(QStringLiteral("expr1001")).asInt() != 0;
}

BoundQuery workingLinesList()
{
    return BoundQuery({QStringLiteral("select * from x_djmxlsb order by iid ")});
}

BoundQuery certificatesList()
{
    return BoundQuery({QStringLiteral("select * from x_pzwjb order by iid ")});
}
