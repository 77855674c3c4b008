#include "documents/linequery.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"
#include "masterdata/pickprotocol.h"
#include "platform/prompter.h"

#include <QLineEdit>

LineQueryTotals queryDocumentLines(TDemoDM &dm, const LineQueryFilter &f)
{
    dm.qdjcx.close();
    dm.qsum.close();
    lineQueryTotals(f).applyTo(dm.qsum);
    dm.qsum.open();
    const qint64 lines = dm.qsum.field(QStringLiteral("lines")).asInt();
    const LineQueryTotals totals = readTotals(dm.qsum);
    lineQueryList(f, lines).applyTo(dm.qdjcx);
    dm.qdjcx.open();
    return totals;
}

LineQueryTotals readTotals(Dataset &qsum)
{
    const LineQueryTotals t{generalFormat(qsum.field(QStringLiteral("expr1001")).asFloat()),
                            generalFormat(qsum.field(QStringLiteral("expr1002")).asFloat())};
    qsum.close();
    return t;
}

void pickQueryParty(Session &session, QLineEdit *box, QWidget *next, bool suppliers,
                    bool reportNoMatch)
{
    Dataset &q = session.dm->qdckh;
    partyLookup(likeContains(box->text()), suppliers).openIn(q);
    const PickOutcome outcome = pickParty(session, box->window(), suppliers, [&](const Dataset &d) {
        box->setText(d.field(QStringLiteral("khmc")).asString());
        if (next)
            next->setFocus(Qt::OtherFocusReason);
    });
    q.close();
    if (outcome == PickOutcome::NoMatch) {
        if (reportNoMatch)
            session.prompter->message(QStringLiteral("没有查询到您需要的数据！"));
        box->setFocus(Qt::OtherFocusReason);
    }
}
