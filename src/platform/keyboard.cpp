/*
 * Applies application-wide key rules through one event filter on qApp: Ctrl+Tab leaves a grid or
 * turns a page, and Enter clicks a focused button. Helpers find the enclosing page control and
 * grid by walking parent widgets. showNeighbourPage climbs through nested page controls and wraps
 * at the outermost one. installKeyboardRules must run after the QApplication exists, and only its
 * first such call installs the filter.
 */
#include "platform/keyboard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace
{

QTabWidget *pagesAround(QWidget *w)
{
    // Starts at the parent, so a page control passed in finds the one around it.
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p))
            return tabs;
    return nullptr;
}

bool mayShow(const QTabWidget *tabs, int i)
{
    return tabs->isTabVisible(i) && tabs->isTabEnabled(i);
}

// The grid the focus is in: the grid itself or an editor open in one of its cells.
QAbstractItemView *gridAround(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(p))
            return view;
        // The walk stops at the window: a grid in an owner window does not count.
        if (p->isWindow())
            break;
    }
    return nullptr;
}

class KeyboardRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        QWidget *focus = QApplication::focusWidget();
        // The application filter sees a key at each widget it propagates to; only the focus
        // widget's turn is handled, so a key acts once.
        if (watched != focus || !focus)
            return false;
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (event->type() == QEvent::ShortcutOverride) {
            // Our own keys: no shortcut takes them first.
            if (ctrl && tab) {
                // Accepting the override makes the key arrive as a key press instead of firing a
                // shortcut.
                key->accept();
                return true;
            }
            return false;
        }
        if (ctrl && tab) {
            const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (QAbstractItemView *grid = gridAround(focus)) {
                // Out of the grid, whatever cell or editor holds the focus.
                moveFocus(grid, next);
            } else {
                showNeighbourPage(focus, next);
            }
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only plain Enter (keypad allowed) on a push or tool button, in a window not marked
        // OwnEnterKey; the press is consumed even when nothing is clicked.
        if (enter && !(key->modifiers() & ~Qt::KeypadModifier) &&
            !focus->window()->property(OwnEnterKey).toBool() &&
            (qobject_cast<QPushButton *>(focus) || qobject_cast<QToolButton *>(focus))) {
            auto *button = static_cast<QAbstractButton *>(focus);
            if (!key->isAutoRepeat() && button->isEnabled())
                button->click();
            return true;
        }
        return false;
    }

private:
    // The control after (before) the grid in the tab order; the grid's own cells are skipped.
    static void moveFocus(QAbstractItemView *grid, bool next)
    {
        QWidget *w = grid;
        // Bounded walk: it stops on coming round back to the grid, at a null link, or after 10000
        // steps.
        for (int guard = 0; guard < 10000; ++guard) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == grid)
                return;
            if (grid->isAncestorOf(w))
                continue;
            if (w->window() == grid->window() && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            }
        }
    }
};

} // namespace

bool showNeighbourPage(QWidget *w, bool next)
{
    QTabWidget *tabs = pagesAround(w);
    while (tabs) {
        const int step = next ? 1 : -1;
        for (int i = tabs->currentIndex() + step; i >= 0 && i < tabs->count(); i += step) {
            if (mayShow(tabs, i)) {
                tabs->setCurrentIndex(i);
                return true;
            }
        }
        // With no page to show in this direction, the next outer page control is tried from its
        // own current page.
        QTabWidget *outer = pagesAround(tabs);
        if (!outer)
            break;
        tabs = outer;
    }
    // Past the last page of the outermost page control: round to its first (last) page.
    if (!tabs)
        return false;
    // Example: three pages, current 2, next: the climb found nothing, so pages 0 then 1 are tried,
    // and the walk stops on reaching the current page.
    const int n = tabs->count();
    for (int k = 0; k < n; ++k) {
        const int i = next ? k : n - 1 - k;
        if (i == tabs->currentIndex())
            break;
        if (mayShow(tabs, i)) {
            tabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void installKeyboardRules()
{
    static QPointer<KeyboardRules> rules;
    // The QPointer makes later calls return; with no application yet nothing is installed, and a
    // later call tries again.
    if (rules || !qApp)
        return;
    rules = new KeyboardRules(qApp);
    qApp->installEventFilter(rules);
}
