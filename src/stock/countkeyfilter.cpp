/*
 * Adds, on top of a line edit's numeric filter, a filter that removes minus signs from typed keys
 * and input-method commits.
 */
#include "stock/countkeyfilter.h"

#include "platform/numerickeyfilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

void CountKeyFilter::install(QLineEdit *box)
{
    NumericKeyFilter::install(box);
    // Installed last, so it sees each event before the numeric filter does.
    box->installEventFilter(new CountKeyFilter(box));
}

bool CountKeyFilter::eventFilter(QObject *, QEvent *event)
{
    const QChar minus(u'-');
    // A key press whose text holds a minus is swallowed; any other returns false and goes on to
    // the numeric filter.
    if (event->type() == QEvent::KeyPress)
        return static_cast<QKeyEvent *>(event)->text().contains(minus);
    if (event->type() == QEvent::InputMethod) {
        auto *im = static_cast<QInputMethodEvent *>(event);
        // An input-method commit keeps its other characters and its replacement range; only the
        // minus signs are taken out.
        if (im->commitString().contains(minus)) {
            QString commit = im->commitString();
            commit.remove(minus);
            im->setCommitString(commit, im->replacementStart(), im->replacementLength());
        }
    }
    return false;
}
