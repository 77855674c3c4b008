#include "documents/linequery.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"
#include "masterdata/pickprotocol.h"
#include "platform/prompter.h"

#include <QLineEdit>

LineQueryTotals queryDocumentLines(DataModule &dm, const LineQueryFilter &f)
{
    dm.qdjcx.close();
    // The totals are read on a statement of their own: no grid shows them.
    Dataset sum(dm.democnn, QStringLiteral("line query totals"));
    lineQueryTotals(f).openIn(sum);
    const qint64 lines = sum.field(QStringLiteral("lines")).asInt();
    const LineQueryTotals totals = readTotals(sum);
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
