#include "platform/latertotals.h"

#include "data/dataset.h"
#include "data/values.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace
{
const QEvent::Type ReadTotals = QEvent::Type(QEvent::registerEventType());
} // namespace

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
    // The turn after the query paints the list's first screen. The read is posted at its end, as
    // late as a repaint: posted events come before the next turn's timers, so the sum comes before
    // the list's first background slice (a timer), and after any repaint still waiting.
    turn_.setSingleShot(true);
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, [this] {
        QCoreApplication::postEvent(this, new QEvent(ReadTotals), Qt::LowEventPriority);
    });
}

void LaterTotals::customEvent(QEvent *event)
{
    if (event->type() == ReadTotals)
        guarded(prompter_, [this] { read(); });
}

void LaterTotals::show(Database &db, BoundQuery totals)
{
    db_ = &db;
    totals_ = std::move(totals);
    quantity_->clear();
    amount_->clear();
    cancel();
    turn_.start();
}

void LaterTotals::cancel()
{
    turn_.stop();
    QCoreApplication::removePostedEvents(this, ReadTotals);
}

void LaterTotals::read()
{
    // The totals are read on a statement of their own: no grid shows them.
    Dataset sum(*db_, QStringLiteral("list totals"));
    totals_.openIn(sum);
    const LineQueryTotals t = readTotals(sum);
    quantity_->setText(t.quantity);
    amount_->setText(t.amount);
    // Painted now: a repaint waits for the next turn, after the list's background slice.
    quantity_->repaint();
    amount_->repaint();
}
