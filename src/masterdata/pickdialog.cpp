/*
 * Shared base of the pick lists: it keeps the session and the dataset to pick from, bindPick ties
 * a grid and its accept and leave buttons to that dataset, bindSearch runs a search under guard,
 * and reopen swaps the dataset's SQL. grid_ stays unset until bindPick, so done and showEvent
 * check it.
 */
#include "masterdata/pickdialog.h"

#include "app/session.h"
#include "data/dataset.h"
#include "platform/guard.h"

#include <QAbstractButton>
#include <QLineEdit>

PickDialog::PickDialog(Session &session, Dataset &ds, QWidget *owner)
    : QDialog(owner), session_(session), ds_(ds)
{
}

void PickDialog::bindPick(DataGrid *grid, const QVector<GridColumn> &columns,
                          QAbstractButton *accept, QAbstractButton *leave, int options)
{
    grid_ = grid;
    grid_->setColumns(columns);
    if (options & RowNumbers) {
        grid_->setSerialColumn(true);
        grid_->setWheelMovesRow(true);
    }
    if (options & NoTitleButtons)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Freezes the size the dialog has at this call, so bindPick goes after setupUi.
    if (options & FixedSize)
        setFixedSize(size());
    grid_->setDataset(&ds_);
    grid_->setEnterAccepts(true);
    // Enter in the grid accepts only when there is a row to pick; the two buttons accept or leave
    // regardless.
    connect(grid_, &DataGrid::accepted, this, [this] {
        if (hasRows())
            done(mrYes);
    });
    connect(accept, &QAbstractButton::clicked, this, [this] { done(mrYes); });
    connect(leave, &QAbstractButton::clicked, this, [this] { done(mrNo); });
}

void PickDialog::bindSearch(QAbstractButton *button, QLineEdit *typing,
                            const std::function<void()> &search)
{
    connect(button, &QAbstractButton::clicked, this, [this, search] { guard(search); });
    if (typing)
        connect(typing, &QLineEdit::textChanged, this, [this, search] { guard(search); });
}

void PickDialog::guard(const std::function<void()> &handler) { guarded(*session_.prompter, handler); }

void PickDialog::reopen(const QStringList &lines, const QList<QPair<QString, QString>> &params,
                        const std::function<void()> &openRows)
{
    ds_.close();
    ds_.sql(lines);
    // Each pair is a parameter name and its string value, set after sql() has replaced the query
    // text.
    for (const auto &[name, value] : params)
        ds_.param(name).setString(value);
    // A caller's openRows takes the place of the plain open, for opening the rows some other way.
    if (openRows)
        openRows();
    else
        ds_.open();
}

bool PickDialog::hasRows() const { return ds_.active() && !ds_.isEmpty(); }

void PickDialog::done(int result)
{
    // An edit typed into the grid is kept, whichever way the dialog ends.
    if (grid_)
        grid_->postEdits();
    QDialog::done(result);
}

void PickDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (grid_)
        grid_->setFocus();
}
