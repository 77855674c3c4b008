/*
 * Builds, once and untimed, a plain-Qt copy of one of the main window's pages, then times a raw
 * pass that fills that copy's tables and makes it the current tab. pageWindow enters the program's
 * page so that its layouts and loading run. It then lets Mirror walk the page's widget tree into
 * plain widgets at the same geometries, recording each copied table under its grid's object name,
 * and makes the previous page active again. Each loop of enterPage switches to an empty tab
 * untimed, then times the pass, the filling of each table from the screens the pass shows, and the
 * switch to the copy with its painting.
 */
#include "rawpages.h"

#include "rawwindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <memory>

namespace
{

using RawWindows::TextRow;

// A copied grid with the rows it lists; the model is given addresses of rows' elements, so rows
// must stay unchanged while the model shows them.
struct Table {
    QTableView *view = nullptr;
    RawWindows::RowsModel *model = nullptr;
    std::vector<TextRow> rows{}; // the screen it lists
};

// Copies what a widget shows and how, as plain Qt sets it.
void copyLook(const QWidget &ours, QWidget &copy)
{
    // The copy has no layouts, so this geometry is what places it; palette and font are copied
    // only when set on the widget itself, so inherited ones still come from the copy's parents.
    copy.setGeometry(ours.geometry());
    if (ours.testAttribute(Qt::WA_SetPalette))
        copy.setPalette(ours.palette());
    if (ours.testAttribute(Qt::WA_SetFont))
        copy.setFont(ours.font());
    if (!ours.styleSheet().isEmpty())
        copy.setStyleSheet(ours.styleSheet());
    copy.setAutoFillBackground(ours.autoFillBackground());
    copy.setEnabled(ours.isEnabled());
}

// The plain-Qt copy of a page: each control shown by its nearest plain class, at its place.
class Mirror
{
public:
    // The copied tables, keyed by their grid's object name; QMap::insert replaces, so of two grids
    // sharing a name only the later one copied is kept.
    QMap<QString, Table> tables;

    // make chooses the class and copies the children first, then copyLook sets the place and the
    // look; with a null parent the caller must give the widget an owner, as addTab does.
    QWidget *copy(const QWidget &ours, QWidget *parent)
    {
        QWidget *w = make(ours, parent);
        copyLook(ours, *w);
        return w;
    }

private:
    // Children are copied in the order children() lists them, which keeps their stacking; windows
    // and widgets hidden on their own are skipped.
    void children(const QWidget &ours, QWidget *copyParent)
    {
        for (QObject *o : ours.children()) {
            auto *child = qobject_cast<QWidget *>(o);
            if (child && !child->isWindow() && !child->isHidden())
                copy(*child, copyParent);
        }
    }

    // Hidden columns are dropped, so the copy's columns are dense: of source columns 0..4 with 2
    // hidden, copy columns 0..3 take the titles and widths of 0, 1, 3 and 4. No rows are copied;
    // enterPage fills the model.
    QWidget *table(const QTableView &ours, QWidget *parent)
    {
        auto *view = new QTableView(parent);
        QStringList titles;
        QList<int> widths;
        const QAbstractItemModel *m = ours.model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (ours.isColumnHidden(c))
                continue;
            titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            widths << ours.columnWidth(c);
        }
        auto *model = new RawWindows::RowsModel(titles, view);
        view->setModel(model);
        for (int c = 0; c < widths.size(); ++c)
            view->setColumnWidth(c, widths[c]);
        view->setSelectionBehavior(ours.selectionBehavior());
        view->setSelectionMode(ours.selectionMode());
        view->setAlternatingRowColors(ours.alternatingRowColors());
        view->verticalHeader()->setDefaultSectionSize(ours.verticalHeader()->defaultSectionSize());
        view->verticalHeader()->setVisible(!ours.verticalHeader()->isHidden());
        view->horizontalHeader()->setStretchLastSection(
            ours.horizontalHeader()->stretchLastSection());
        tables.insert(ours.objectName(), {view, model});
        return view;
    }

    // Tab i is added in turn i of the loop, so setTabVisible(i, ..) refers to the tab just added.
    QWidget *tabs(const QTabWidget &ours, QWidget *parent)
    {
        auto *w = new QTabWidget(parent);
        for (int i = 0; i < ours.count(); ++i) {
            // Only the current page shows; the others stay empty until entered.
            QWidget *page = i == ours.currentIndex() ? copy(*ours.widget(i), nullptr) : new QWidget;
            w->addTab(page, ours.tabText(i));
            w->setTabVisible(i, ours.isTabVisible(i));
        }
        w->setCurrentIndex(ours.currentIndex());
        return w;
    }

    // A scroll area's content at its place, clipped to the area, and the scroll bars it shows
    // over it (a plain QScrollArea around a content without layouts paints that content twice).
    QWidget *scrollArea(const QScrollArea &ours, QWidget *parent)
    {
        // A plain widget stands for the area and gets the area's geometry from copyLook, so the
        // content copy is clipped to that rectangle; it is placed at its offset in the area, which
        // is negative once scrolled.
        auto *w = new QWidget(parent);
        if (const QWidget *content = ours.widget()) {
            QWidget *inner = copy(*content, w);
            inner->move(content->mapTo(&ours, QPoint(0, 0)));
            // Not opaque: the page paints the same background under it, and an opaque content
            // shown with its page would be painted once alone and once with the page.
            inner->setAutoFillBackground(false);
        }
        for (const QScrollBar *bar : {ours.horizontalScrollBar(), ours.verticalScrollBar()}) {
            // Bars hidden in the area are not copied; the copies show the same range, page step
            // and position at the same place.
            if (!bar->isVisibleTo(&ours))
                continue;
            auto *b = new QScrollBar(bar->orientation(), w);
            b->setRange(bar->minimum(), bar->maximum());
            b->setPageStep(bar->pageStep());
            b->setValue(bar->value());
            b->setGeometry(QRect(bar->mapTo(&ours, QPoint(0, 0)), bar->size()));
        }
        return w;
    }

    // The checks go from specific to general: QTableView, QScrollArea and QLabel derive from
    // QFrame, so the QFrame case must follow them, and a plain QWidget is the fallback. Only group
    // boxes, frames and plain widgets copy their children.
    QWidget *make(const QWidget &ours, QWidget *parent)
    {
        if (auto *v = qobject_cast<const QTableView *>(&ours))
            return table(*v, parent);
        if (auto *t = qobject_cast<const QTabWidget *>(&ours))
            return tabs(*t, parent);
        if (auto *s = qobject_cast<const QScrollArea *>(&ours))
            return scrollArea(*s, parent);
        if (auto *b = qobject_cast<const QRadioButton *>(&ours)) {
            auto *w = new QRadioButton(b->text(), parent);
            w->setChecked(b->isChecked());
            return w;
        }
        if (auto *b = qobject_cast<const QCheckBox *>(&ours)) {
            auto *w = new QCheckBox(b->text(), parent);
            w->setChecked(b->isChecked());
            return w;
        }
        if (auto *b = qobject_cast<const QPushButton *>(&ours)) {
            auto *w = new QPushButton(b->icon(), b->text(), parent);
            w->setIconSize(b->iconSize());
            return w;
        }
        if (auto *b = qobject_cast<const QToolButton *>(&ours)) {
            auto *w = new QToolButton(parent);
            w->setText(b->text());
            w->setIcon(b->icon());
            w->setToolButtonStyle(b->toolButtonStyle());
            return w;
        }
        if (auto *e = qobject_cast<const QLineEdit *>(&ours)) {
            auto *w = new QLineEdit(e->text(), parent);
            w->setReadOnly(e->isReadOnly());
            return w;
        }
        // Only the current text is kept, as the combo's one item.
        if (auto *c = qobject_cast<const QComboBox *>(&ours)) {
            auto *w = new QComboBox(parent);
            w->setEditable(c->isEditable());
            w->addItem(c->currentText());
            return w;
        }
        if (auto *l = qobject_cast<const QLabel *>(&ours)) {
            auto *w = new QLabel(l->text(), parent);
            w->setFrameStyle(l->frameStyle());
            w->setAlignment(l->alignment());
            w->setWordWrap(l->wordWrap());
            return w;
        }
        if (auto *g = qobject_cast<const QGroupBox *>(&ours)) {
            auto *w = new QGroupBox(g->title(), parent);
            children(ours, w);
            return w;
        }
        // Any other QFrame subclass ends up here as a bare frame, with its children copied, inner
        // parts such as viewports included.
        if (auto *f = qobject_cast<const QFrame *>(&ours)) {
            auto *w = new QFrame(parent);
            w->setFrameStyle(f->frameStyle());
            children(ours, w);
            return w;
        }
        auto *w = new QWidget(parent);
        children(ours, w);
        return w;
    }
};

// The program's main window tabs as plain Qt: an empty page to come from and the copy of one.
struct PageWindow {
    // from is the first visible tab other than the copied page (-1 if there is none), target is
    // the copied page's index, and grids follows the order of the names given to pageWindow.
    QMainWindow window;
    QTabWidget *tabs = nullptr;
    int from = -1, target = -1;
    std::vector<Table> grids;
};

// Throws std::runtime_error when a named grid has no table in the copy.
std::unique_ptr<PageWindow> pageWindow(const char *sheet, const std::vector<const char *> &grids)
{
    auto *pg1 = named<QTabWidget>(program().main.get(), "pg1");
    QWidget *page = &tabSheet(sheet);
    // The page as the program lays it out once entered, then left again.
    QWidget *before = pg1->currentWidget();
    pg1->setCurrentWidget(page);
    // Events are processed and loading is settled before copying, so the copy takes the page with
    // its layouts run and its data shown.
    QCoreApplication::processEvents();
    program().db.settleLoading();
    auto w = std::make_unique<PageWindow>();
    w->window.resize(program().main->size());
    w->tabs = new QTabWidget;
    w->window.setCentralWidget(w->tabs);
    Mirror mirror;
    // The copy's tabs follow pg1's order and visibility, so from and target name the same tabs in
    // both widgets.
    for (int i = 0; i < pg1->count(); ++i) {
        const bool copied = pg1->widget(i) == page;
        w->tabs->addTab(copied ? mirror.copy(*page, nullptr) : new QWidget, pg1->tabText(i));
        w->tabs->setTabVisible(i, pg1->isTabVisible(i));
        if (copied)
            w->target = i;
        else if (w->from < 0 && pg1->isTabVisible(i))
            w->from = i;
    }
    program().main->setActivePage(before);
    // A null name keeps an empty Table in its place, so grids[i] still pairs with the pass's i-th
    // screen.
    for (const char *g : grids) {
        if (!g) {
            w->grids.push_back({}); // a screen the page does not show
            continue;
        }
        if (!mirror.tables.contains(QString::fromLatin1(g)))
            throw std::runtime_error(std::string("the page shows no grid ") + g);
        w->grids.push_back(mirror.tables.value(QString::fromLatin1(g)));
    }
    // The copy starts on the empty tab and is shown and painted once before any timing.
    w->tabs->setCurrentIndex(w->from);
    w->window.show();
    QCoreApplication::processEvents();
    return w;
}

} // namespace

namespace RawPages
{

// sheet is captured as a pointer, so its characters must outlive the returned benchmark; when
// prepare reports failure, no pass runs.
Bench enterPage(const char *sheet, std::vector<const char *> grids, const RawPass &pass)
{
    return [sheet, grids, pass](benchmark::State &state) {
        std::unique_ptr<PageWindow> w;
        if (!prepare(state, [&] { w = pageWindow(sheet, grids); }))
            return;
        std::vector<std::vector<TextRow>> screens;
        RawWindows::setScreenSink(
            [&screens](const std::vector<TextRow> &rows) { screens.push_back(rows); });
        // Other twins show their screens in list windows again, whatever ends this one.
        const std::unique_ptr<void, void (*)(void *)> unsink(
            &screens, [](void *) { RawWindows::setScreenSink({}); });
        qint64 read = 0;
        for (auto _ : state) {
            // Untimed: the empty tab is made current and painted, so each timed switch to the copy
            // is a real switch; the last pass's screens are dropped.
            state.PauseTiming();
            w->tabs->setCurrentIndex(w->from);
            QCoreApplication::processEvents();
            screens.clear();
            state.ResumeTiming();
            read = pass(program().raw, state);
            // The i-th screen fills the i-th grid; pairing stops at the shorter list, and a grid
            // left empty by a null name drops its screen.
            for (size_t i = 0; i < w->grids.size() && i < screens.size(); ++i) {
                Table &t = w->grids[i];
                if (!t.model)
                    continue;
                t.model->setRows({}); // before the rows it points to go
                // Moving the new screen in frees the previous rows, which the model no longer
                // points to; the addresses taken next stay valid until the next iteration replaces
                // t.rows.
                t.rows = std::move(screens[i]);
                std::vector<const TextRow *> shown;
                for (const TextRow &r : t.rows)
                    shown.push_back(&r);
                t.model->setRows(shown);
                if (!shown.empty())
                    t.view->selectRow(0);
            }
            // Timed: the switch to the copy and the painting it causes.
            w->tabs->setCurrentIndex(w->target);
            QCoreApplication::processEvents();
        }
        // The rows reported are those of the last pass.
        rows(state, read);
    };
}

} // namespace RawPages
