#include "platform/latertotals.h"

#include "data/dataset.h"
#include "data/values.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QLabel>

LineQueryTotals readTotals(Dataset &qsum)
{
    const LineQueryTotals t{generalFormat(qsum.field(QStringLiteral("expr1001")).asFloat()),
                            generalFormat(qsum.field(QStringLiteral("expr1002")).asFloat())};
    qsum.close();
    return t;
}

LaterTotals::LaterTotals(Prompter &prompter, QLabel *quantity, QLabel *amount, QObject *parent)
    : QObject(parent), prompter_(prompter), quantity_(quantity), amount_(amount)
{
    // A panel waiting for its figure keeps the height it has with one (an empty label asks for
    // more), so the status bar does not jump by a pixel when the totals come.
    for (QLabel *label : {quantity, amount}) {
        const QString shown = label->text();
        label->setText(QStringLiteral("0"));
        label->setFixedHeight(label->sizeHint().height());
        label->setText(shown);
    }
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // One more turn of the event loop first: the turn after the query paints the list and
        // reads its first slice, in whatever order it takes its events, before the sum holds it.
        if (turnsToWait_-- > 0) {
            timer_.start();
            return;
        }
        guarded(prompter_, [this] { read(); });
    });
}

void LaterTotals::show(Database &db, BoundQuery totals)
{
    db_ = &db;
    totals_ = std::move(totals);
    quantity_->clear();
    amount_->clear();
    turnsToWait_ = 1;
    timer_.start();
}

void LaterTotals::cancel()
{
    timer_.stop();
}

void LaterTotals::read()
{
    // The totals are read on a statement of their own: no grid shows them.
    Dataset sum(*db_, QStringLiteral("list totals"));
    totals_.openIn(sum);
    const LineQueryTotals t = readTotals(sum);
    quantity_->setText(t.quantity);
    amount_->setText(t.amount);
}
