/*
 * Gives pick dialogs a shared behaviour. bindPick sets up the grid and the closing buttons,
 * bindSearch wires the search, and typeIntoSearch routes keys between the grid and the search box.
 * bindPick must run before typeIntoSearch, which installs filters on grid_; reopen refreshes ds_
 * for a new query. Every close passes through done, so pending grid edits are posted first.
 */
#include "platform/pickdialog.h"

#include "data/dataset.h"
#include "data/session.h"
#include "platform/guard.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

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
    if (options & FixedSize)
        setFixedSize(size());
    grid_->setDataset(&ds_);
    grid_->setEnterAccepts(true);
    // Enter or a double click in an empty or closed list does nothing; the buttons close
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
    searchButton_ = button;
    searchesAsTyped_ = typing != nullptr;
    // The box's text is recorded before the search, so Enter can tell whether it has changed
    // since.
    connect(button, &QAbstractButton::clicked, this, [this, search] {
        if (searchBox_)
            searched_ = searchBox_->text();
        guard(search);
    });
    if (typing)
        connect(typing, &QLineEdit::textChanged, this, [this, search] { guard(search); });
}

void PickDialog::typeIntoSearch(QLineEdit *box)
{
    searchBox_ = box;
    searched_ = box->text();
    grid_->installEventFilter(this);
    box->installEventFilter(this);
}

bool PickDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Until both a grid and a search box are bound, keys are left to QDialog.
    if (!searchBox_ || !grid_)
        return QDialog::eventFilter(watched, event);
    const auto typeOn = [this](const QString &text) {
        searchBox_->setFocus(Qt::OtherFocusReason);
        // The cursor goes to the end without selecting, so a typed key appends rather than
        // replaces.
        searchBox_->end(false);
        searchBox_->insert(text);
        return true;
    };
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys with Ctrl, Alt or Meta stay with the grid.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return typeOn(text);
    } else if (watched == grid_ && event->type() == QEvent::InputMethod) {
        const QString text = static_cast<QInputMethodEvent *>(event)->commitString();
        if (!text.isEmpty())
            return typeOn(text);
    } else if (watched == searchBox_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down) {
            grid_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Example: searched "ab", box now "abc": Enter searches and returns to the list
            // instead of accepting a row from the old result. Enter is consumed even with no rows.
            if (!searchesAsTyped_ && searchBox_->text() != searched_) {
                searchButton_->click();
                grid_->setFocus(Qt::OtherFocusReason);
            } else if (hasRows()) {
                done(mrYes);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickDialog::guard(const std::function<void()> &handler)
{
    guarded(*session_.prompter, handler);
}

void PickDialog::reopen(const BoundQuery &query, const std::function<void()> &openRows)
{
    if (!openRows) {
        ds_.close();
        query.applyTo(ds_);
        ds_.open();
        return;
    }
    // The rows made elsewhere come at once: the grid is told of the new rows only, not of the
    // empty list between (each news lays the list out anew), unless none come.
    {
        // Closing and rebinding send no signals, so the grid does not lay out an empty list.
        const QSignalBlocker quiet(&ds_);
        ds_.close();
        query.applyTo(ds_);
    }
    try {
        openRows();
    } catch (...) {
        // If openRows failed and left ds_ closed, reset tells the grid of it, since the close
        // itself was silenced.
        if (!ds_.active())
            Q_EMIT ds_.reset();
        throw;
    }
}

bool PickDialog::hasRows() const
{
    return ds_.active() && !ds_.isEmpty();
}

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
