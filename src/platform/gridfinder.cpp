/*
 * Finds text in a grid's rows. A filter on the grid turns Ctrl+F into a dialog and F3 into a
 * repeat, both run under the error guard. The last accepted text is kept in text_ for F3. Each
 * search walks the rows after the current record, wrapping round, and moves the dataset's record
 * to the first hit.
 */
#include "platform/gridfinder.h"

#include "data/dataset.h"
#include "data/session.h"
#include "platform/datagrid.h"
#include "platform/gridfinddialog.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QKeyEvent>

GridFinder::GridFinder(DataGrid *grid, Session &session)
    : QObject(grid), grid_(grid), session_(session)
{
    // Parented to the grid and filtering it, the finder lives and dies with it.
    grid->installEventFilter(this);
}

bool GridFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != grid_ || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Find)) {
        guarded(*session_.prompter, [this] { ask(); });
        return true;
    }
    // F3 before any search passes on to the grid.
    if (key->matches(QKeySequence::FindNext) && !text_.isEmpty()) {
        guarded(*session_.prompter, [this] { findNext(text_); });
        return true;
    }
    return false;
}

void GridFinder::ask()
{
    Dataset *ds = grid_->dataset();
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    GridFindDialog dialog(text_, grid_->window());
    if (session_.prompter->execDialog(dialog) != QDialog::Accepted || dialog.text().isEmpty())
        return;
    text_ = dialog.text();
    findNext(text_);
}

bool GridFinder::findNext(const QString &text)
{
    Dataset *ds = grid_->dataset();
    if (!ds || !ds->active() || ds->isEmpty())
        return false;
    const QVector<int> columns = grid_->visibleModelColumns();
    const int n = ds->recordCount();
    // With 5 records and recNo 3, the rows tried are 4, 0, 1, 2 and last 3, the current row.
    for (int step = 1; step <= n; ++step) {
        const int row = (ds->recNo() + step) % n;
        for (int c : columns) {
            if (grid_->gridModel().fieldColumn(c) < 0)
                continue; // the serial numbers are no data
            if (grid_->cellText(row, c).contains(text, Qt::CaseInsensitive)) {
                ds->setRecNo(row);
                return true;
            }
        }
    }
    session_.prompter->message(QStringLiteral("没有找到“%1”").arg(text));
    return false;
}
