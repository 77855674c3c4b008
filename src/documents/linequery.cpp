/*
 * Runs the line query of the line-query tabs and their party pick. The query closes the list,
 * counts the matching lines, then opens the list planned from that count and hands back the totals
 * statement. The party pick looks the box's text up, lets the operator choose, and moves the focus
 * on.
 */
#include "documents/linequery.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"
#include "masterdata/pickprotocol.h"
#include "platform/prompter.h"

#include <QLineEdit>

BoundQuery queryDocumentLines(DataModule &dm, const LineQueryFilter &f)
{
    // Closed before anything else, so a step below that throws leaves qdjcx closed instead of
    // showing the last query's lines.
    dm.qdjcx.close();
    BoundQuery totals = lineQueryTotals(f);
    Dataset count(dm.democnn, QStringLiteral("line query count"));
    // The count runs in its own dataset on democnn and is closed before the list opens; its one
    // value sizes the list's plan.
    lineQueryCount(f).openIn(count);
    const qint64 lines = count.field(QStringLiteral("lines")).asInt();
    count.close();
    lineQueryList(f, lines).openIn(dm.qdjcx);
    return totals;
}

void pickQueryParty(Session &session, QLineEdit *box, QWidget *next, bool suppliers,
                    bool reportNoMatch)
{
    Dataset &q = session.dm->qdckh;
    partyLookup(likeContains(box->text()), suppliers).openIn(q);
    // The callback fills the box from khmc and moves the focus only when a next widget was given.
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
