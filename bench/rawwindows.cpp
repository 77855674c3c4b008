/*
 * Builds and paints the windows that the benchmarks' raw twins show: plain list grids, a login
 * dialog, a main window, the two entry pages, the summary page, the goods pick list with its
 * in-memory search, and a printed sales document with its preview and a PDF. Rows travel as
 * TextRow, one cell per result column taken from a RawStatement by textRow, and reach the screen
 * through RowsModel, which holds only pointers, so every caller keeps the rows it shows in a
 * static or member vector for as long as the grid can paint. Most windows are made once on first
 * use and kept in function statics (showScreen's grids, the summary page, the two entry pages), so
 * later calls only refill them. Each showing step ends by processing events, so layout and
 * painting fall inside the step that is timed. When a screen sink is set, showScreen hands its
 * rows there instead of to its own grids.
 */
#include "rawwindows.h"

#include "app/mainwindow.h"
#include "benchprogram.h"
#include "data/settings.h"
#include "data/values.h"
#include "domain/capitals.h"
#include "domain/documents/printbuffers.h"
#include "rawstatement.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>

namespace
{

// Shows the widget and processes pending events, so its layout and first paint happen now, inside
// the caller's timed step, rather than at a later turn of the event loop.
void paintNow(QWidget &w)
{
    w.show();
    QCoreApplication::processEvents();
}

// Lower-cases ASCII letters only and leaves every other byte as it is, so UTF-8 Chinese text
// passes through unchanged while Latin letters match regardless of case; e.g. "AbC12" becomes
// "abc12".
std::string folded(QByteArrayView text)
{
    std::string s(text.data(), size_t(text.size()));
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The pick's columns: batch key, goods texts, stock and purchase price.
const char *const PickColumns =
    "select s.sccj,s.scrq,s.ph,s.yxrq,s.pzwj,s.jx,s.pyzjh,s.spmc,s.xhgg,s.dw,s.dj,j.sl,s.jhdj "
    "from x_spmcb s not indexed, x_jxcb j where s.spmc=j.spmc and s.xhgg=j.xhgg and "
    "s.scrq=j.scrq and s.ph=j.ph and s.yxrq=j.yxrq and s.pzwj=j.pzwj and s.sccj=j.sccj ";
// Name, then model, in the pinyin collation, then batch number: this keeps the batches of one
// goods next to each other, which PickIndex relies on when it groups rows; PickColumns reads
// x_spmcb with "not indexed", so SQLite may not use an index on that table.
const char *const PickOrder = " order by s.spmc collate pinyin, s.xhgg collate pinyin, s.ph";

} // namespace

namespace RawWindows
{

// The titles are kept for headerData; the model shows no rows until setRows is called.
RowsModel::RowsModel(const QStringList &titles, QObject *parent)
    : QAbstractTableModel(parent), titles_(titles)
{
}

// Only pointers are kept, so the rows they point to must stay alive and in place until the next
// setRows or clear; the reset makes every attached view read the model again.
void RowsModel::setRows(const std::vector<const TextRow *> &rows)
{
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

// Serves display text only. Without a cell map, column i shows cell i of the row; with one
// (setCells), it shows cell cells_[i], and a negative cell shows the 1-based row number, as the
// pick list's first column does. A cell past the row's end shows as empty.
QVariant RowsModel::data(const QModelIndex &i, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    const TextRow &r = *rows_[size_t(i.row())];
    const int cell = cells_.empty() ? i.column() : cells_[size_t(i.column())];
    if (cell < 0)
        return QString::number(i.row() + 1);
    return size_t(cell) < r.size() ? QString::fromUtf8(r[size_t(cell)]) : QString();
}

// QStringList::value gives an empty title for a section beyond the list.
QVariant RowsModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return titles_.value(section);
    return {};
}

// One cell per result column from the statement's current row, so it belongs after a step that
// returned true.
TextRow textRow(const RawStatement &q)
{
    TextRow r(size_t(q.columns()));
    for (int c = 0; c < q.columns(); ++c)
        r[size_t(c)] = q.text(c);
    return r;
}

namespace
{
// A function-local static is built on first use, whatever the order of static initialisation; it
// stays empty until setScreenSink gives it a function.
std::function<void(const std::vector<TextRow> &)> &screenSink()
{
    static std::function<void(const std::vector<TextRow> &)> sink;
    return sink;
}
} // namespace

// Passing an empty function sends later screens back to showScreen's own grids.
void setScreenSink(std::function<void(const std::vector<TextRow> &)> sink)
{
    screenSink() = std::move(sink);
}

void showScreen(const std::vector<TextRow> &rows)
{
    // With a sink set, the rows go only to the sink, and no grid is made or painted.
    if (screenSink()) {
        screenSink()(rows);
        return;
    }
    // One grid per number of columns with the rows it shows, kept until the process ends (after
    // the application): a grid may paint again whenever events are processed.
    struct Grid {
        ListWindow *window = nullptr;
        std::vector<TextRow> rows;
    };
    // Keyed by the number of columns: a 5-column screen and a 12-column screen each get their own
    // window, and a later 5-column screen reuses the first one. An empty screen goes to the key 0
    // window, which has no titles.
    static std::map<size_t, Grid> grids;
    const size_t columns = rows.empty() ? 0 : rows.front().size();
    Grid &grid = grids[columns];
    if (!grid.window) {
        QStringList titles;
        for (size_t c = 0; c < columns; ++c)
            titles << QString::number(c + 1);
        grid.window = new ListWindow(titles);
    }
    // Emptied first, so the model never holds pointers into the vector that the next assignment
    // replaces.
    grid.window->clear();
    grid.rows = rows;
    // These pointers stay valid until the next screen with the same number of columns replaces
    // grid.rows.
    std::vector<const TextRow *> shown;
    for (const TextRow &r : grid.rows)
        shown.push_back(&r);
    grid.window->show(shown);
}

void showSummaryPage(const std::vector<TextRow> &headers, const std::vector<TextRow> &lines,
                     const QString &quantity, const QString &amount)
{
    // Made once and kept until the process ends, as the program's page is.
    struct Page {
        QTabWidget window;
        QWidget *page = nullptr;
        RowsModel *headers = nullptr, *lines = nullptr;
        QLabel *quantity = nullptr, *amount = nullptr;
        std::vector<TextRow> headerRows, lineRows;
    };
    static Page *p = nullptr;
    // Titles "1" to "n", where n is the width of the first row; no rows gives no titles.
    const auto titled = [](const std::vector<TextRow> &rows) {
        QStringList titles;
        for (size_t c = 0; c < (rows.empty() ? 0 : rows.front().size()); ++c)
            titles << QString::number(c + 1);
        return titles;
    };
    // The page is built only on the first call, so its grid titles are fixed from that call's
    // rows.
    if (!p) {
        p = new Page;
        p->window.addTab(new QWidget, QStringLiteral("其他"));
        p->page = new QWidget;
        auto *layout = new QGridLayout(p->page);
        const char *const boxes[] = {"客户名称", "单据号", "日期从", "到"};
        int column = 0;
        for (const char *b : boxes) {
            layout->addWidget(new QLabel(QString::fromUtf8(b)), 0, column);
            layout->addWidget(new QLineEdit, 1, column++);
        }
        // After the four boxes column is 4, so the first two of these texts become push buttons
        // (columns 4 and 5) and the last two radio buttons (6 and 7). Column ends at 8, the span
        // the grids and totals below take.
        for (const char *b : {"查询", "导出汇总到Excel", "入库单", "出库单"}) {
            QWidget *w = column < 6 ? static_cast<QWidget *>(new QPushButton(QString::fromUtf8(b)))
                                    : new QRadioButton(QString::fromUtf8(b));
            layout->addWidget(w, 1, column++);
        }
        const auto grid = [&](RowsModel *&model, const QStringList &titles) {
            auto *view = new QTableView;
            model = new RowsModel(titles, view);
            view->setModel(model);
            return view;
        };
        layout->addWidget(grid(p->headers, titled(headers)), 2, 0, 1, column);
        auto *lower = new QTabWidget;
        // When the first call has no lines, the lower grid takes its titles from the headers.
        lower->addTab(grid(p->lines, titled(lines.empty() ? headers : lines)),
                      QStringLiteral("单据明细"));
        layout->addWidget(lower, 3, 0, 1, column);
        auto *totals = new QHBoxLayout;
        p->quantity = new QLabel;
        p->amount = new QLabel;
        totals->addWidget(new QLabel(QStringLiteral("总数量")));
        totals->addWidget(p->quantity);
        totals->addWidget(new QLabel(QStringLiteral("总金额")));
        totals->addWidget(p->amount);
        layout->addLayout(totals, 4, 0, 1, column);
        p->window.addTab(p->page, QStringLiteral("单据汇总"));
        // Sized like the main window held by BenchProgram, so the page paints an area of the same
        // size.
        p->window.resize(BenchProgram::get().main->size());
        p->window.setCurrentWidget(p->page);
        paintNow(p->window);
    }
    // Each grid's rows are copied into the Page's own vector, and the model is pointed at that
    // copy, so the caller's vectors can go away after the call.
    const auto fill = [](RowsModel *model, std::vector<TextRow> &kept,
                         const std::vector<TextRow> &rows) {
        kept = rows;
        std::vector<const TextRow *> shown;
        for (const TextRow &r : kept)
            shown.push_back(&r);
        model->setRows(shown);
    };
    fill(p->headers, p->headerRows, headers);
    fill(p->lines, p->lineRows, lines);
    p->quantity->setText(quantity);
    p->amount->setText(amount);
    // Processes events so the refilled grids and totals paint within this call.
    QCoreApplication::processEvents();
}

// Shown and painted but not run modally, so the call returns at once; the caller owns the dialog
// and decides how long it stays on screen.
std::unique_ptr<QDialog> loginDialog(const QStringList &operators)
{
    auto d = std::make_unique<QDialog>();
    d->setWindowTitle(QStringLiteral("系统登录"));
    auto *form = new QFormLayout(d.get());
    auto *who = new QComboBox;
    who->setEditable(true);
    who->addItems(operators);
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("操作员编号"), who);
    form->addRow(QStringLiteral("密码"), password);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("确定")));
    buttons->addWidget(new QPushButton(QStringLiteral("取消")));
    form->addRow(buttons);
    paintNow(*d);
    return d;
}

// Twelve tabs, of which only the first is filled: six labelled boxes, three lists (the units, then
// the staff twice) and an empty 12-column grid spanning the six box columns; it is painted before
// it returns.
std::unique_ptr<QMainWindow> mainWindow(const QStringList &units, const QStringList &staff)
{
    static const char *const pages[] = {"销售开单",   "销售明细查询", "单据汇总查询", "基础资料",
                                        "目录与设置", "销售分析",     "库存报表",     "利润查询",
                                        "采购入库",   "采购明细查询", "对账单",       "收支管理"};
    auto w = std::make_unique<QMainWindow>();
    auto *tabs = new QTabWidget;
    for (const char *title : pages)
        tabs->addTab(new QWidget, QString::fromUtf8(title));
    QWidget *entry = tabs->widget(0);
    auto *layout = new QGridLayout(entry);
    const char *const boxes[] = {"日期", "单号", "客户", "电话", "地址", "手工单号"};
    int column = 0;
    for (const char *b : boxes) {
        layout->addWidget(new QLabel(QString::fromUtf8(b)), 0, column);
        layout->addWidget(new QLineEdit, 1, column++);
    }
    const QStringList *const lists[] = {&units, &staff, &staff};
    const char *const listTitles[] = {"单位", "经手人", "业务员"};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(QString::fromUtf8(listTitles[i])), 2, i);
        auto *box = new QComboBox;
        box->addItems(*lists[i]);
        layout->addWidget(box, 3, i);
    }
    auto *grid = new QTableWidget(0, 12);
    layout->addWidget(grid, 4, 0, 1, column);
    w->setCentralWidget(tabs);
    w->resize(1024, 700);
    paintNow(*w);
    return w;
}

// The number and manual-number boxes are the header's second and third boxes. boxes holds the
// other header boxes and the line editors, all of which emptied clears; staff holds the lists
// refilled from the staff names, and others the lists that are only reset.
struct EntryPage::Parts {
    QTabWidget tabs;
    QWidget *page = nullptr;
    std::vector<QLineEdit *> boxes;
    QLineEdit *number = nullptr, *manualNumber = nullptr;
    QComboBox *unit = nullptr;
    std::vector<QComboBox *> staff, others;
    QTableWidget *grid = nullptr;
};

namespace
{

// Rebuilds the list only when its items differ from items in count or in any text, so repeated new
// documents with the same lists skip the clear and re-add. In both cases nothing is left selected
// and the edit text is emptied.
void fill(QComboBox *box, const QStringList &items)
{
    bool same = box->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = box->itemText(i) == items[i];
    if (!same) {
        box->clear();
        box->addItems(items);
    }
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// Editable, so the edit text can be set or emptied independently of the items.
QComboBox *editableBox()
{
    auto *box = new QComboBox;
    box->setEditable(true);
    return box;
}

} // namespace

// Slot 0 holds the sales page and slot 1 the other one; each is built and painted on its first
// request and kept until the process ends.
EntryPage &EntryPage::of(bool sales)
{
    static EntryPage *pages[2] = {};
    EntryPage *&p = pages[sales ? 0 : 1];
    if (!p)
        p = new EntryPage(sales);
    return *p;
}

EntryPage::EntryPage(bool sales) : parts_(std::make_unique<Parts>())
{
    Parts &p = *parts_;
    auto *content = new QWidget;
    content->setMinimumWidth(1000);
    auto *layout = new QVBoxLayout(content);
    auto *hint = new QLabel(QStringLiteral("提示：输入好内容后直接回车光标自动往后移动"));
    hint->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(hint);
    // The header: boxes and lists with their titles.
    auto *header = new QGroupBox;
    auto *h = new QGridLayout(header);
    const char *const headerTitles[] = {"填单日期", "单据号",   "手工单号", "开票员", "单位",
                                        "电话",     "存运条件", "地址",     "备注"};
    // Nine titles, four to a row, at even grid columns; e.g. title 5 goes to row 1, column 2.
    int i = 0;
    for (const char *t : headerTitles) {
        h->addWidget(new QLabel(QString::fromUtf8(t)), i / 4, (i % 4) * 2);
        ++i;
    }
    // Six line editors, three to a row, at odd columns 1, 3 and 5; e.g. b = 4 lands at row 1,
    // column 3. Box 1 is the number and box 2 the manual number.
    for (int b = 0; b < 6; ++b) {
        auto *box = new QLineEdit;
        h->addWidget(box, b / 3, b % 3 * 2 + 1);
        if (b == 1)
            p.number = box;
        else if (b == 2)
            p.manualNumber = box;
        else
            p.boxes.push_back(box);
    }
    // Three editable lists in column 7, rows 0 to 2: the middle one is reset only, while the first
    // and third are filled from the staff names.
    for (int b = 0; b < 3; ++b) {
        QComboBox *box = editableBox();
        h->addWidget(box, b, 7);
        (b == 1 ? p.others : p.staff).push_back(box);
    }
    layout->addWidget(header);
    // The line editors, their buttons and hints.
    auto *line = new QGroupBox(QStringLiteral("输入一行商品记录"));
    auto *l = new QGridLayout(line);
    const char *const lineTitles[] = {"商品规格", "商品名称", "单位",     "单价",     "数量",
                                      "生产厂家", "批号",     "生产日期", "有效日期", "许可证号"};
    // Ten titles, five to a row. The third (i == 2) gets the editable unit list instead of a line
    // editor; the other editors follow the header's four boxes in p.boxes.
    i = 0;
    for (const char *t : lineTitles) {
        l->addWidget(new QLabel(QString::fromUtf8(t)), i / 5, (i % 5) * 2);
        if (i == 2) {
            p.unit = editableBox();
            l->addWidget(p.unit, i / 5, (i % 5) * 2 + 1);
        } else {
            auto *box = new QLineEdit;
            l->addWidget(box, i / 5, (i % 5) * 2 + 1);
            p.boxes.push_back(box);
        }
        ++i;
    }
    // One more list, at row 2, column 9, which newDocument resets but does not fill.
    p.others.push_back(editableBox());
    l->addWidget(p.others.back(), 2, 9);
    int column = 0;
    for (const char *t : {"输入完一行确定", "重填一行", "删除一行"})
        l->addWidget(new QPushButton(QString::fromUtf8(t)), 2, column++);
    int row = 3;
    for (const char *t :
         {"提示：输入完一行后，点“输入完一行确定”按钮", "注明：入库和出库商品信息时"}) {
        auto *note = new QLabel(QString::fromUtf8(t));
        note->setStyleSheet(QStringLiteral("color: red"));
        l->addWidget(note, row++, 0, 1, 10);
    }
    layout->addWidget(line);
    // The grid of the working lines and the totals.
    layout->addWidget(new QLabel(QStringLiteral("双击下面网格的一行记录可以修改")));
    auto *lines = new QGroupBox;
    auto *g = new QVBoxLayout(lines);
    // Fourteen columns, matching list's query. Only the eighth title depends on sales, and widths
    // holds one entry for each column.
    p.grid = new QTableWidget(0, 14);
    const int widths[] = {130, 120, 120, 100, 40, 60, 60, 80, 80, 80, 80, 110, 100, 60};
    p.grid->setHorizontalHeaderLabels(
        {QStringLiteral("单据号"), QStringLiteral("生产厂家"), QStringLiteral("商品名称"),
         QStringLiteral("商品规格"), QStringLiteral("单位"), QStringLiteral("数量"),
         QStringLiteral("单价"), sales ? QStringLiteral("销售金额") : QStringLiteral("入库金额"),
         QStringLiteral("批号"), QStringLiteral("生产日期"), QStringLiteral("有效日期"),
         QStringLiteral("注册证号"), QStringLiteral("生产许可证号"), QStringLiteral("单据类型")});
    for (int c = 0; c < 14; ++c)
        p.grid->setColumnWidth(c, widths[c]);
    g->addWidget(p.grid);
    layout->addWidget(lines, 1);
    auto *totals = new QFrame;
    totals->setFrameShape(QFrame::StyledPanel);
    auto *t = new QHBoxLayout(totals);
    for (const char *text : {"总数量", "", "总金额", ""})
        t->addWidget(new QLabel(QString::fromUtf8(text)));
    t->addStretch();
    layout->addWidget(totals);
    // The content has a minimum width of 1000, so the resizable scroll area scrolls sideways when
    // the tab is narrower.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    p.page = scroll;
    p.tabs.addTab(p.page,
                  sales ? QStringLiteral("销售出库单登记") : QStringLiteral("入库单登记管理"));
    // Eleven empty tabs after the entry page give leave a page to switch to.
    for (int k = 1; k < 12; ++k)
        p.tabs.addTab(new QWidget, QStringLiteral("第%1页").arg(k));
    p.tabs.resize(796, 796);
    paintNow(p.tabs);
}

EntryPage::~EntryPage() = default;

// Switching to the second tab and processing events hides the entry page, so the next newDocument
// has to bring it back and paint it again.
void EntryPage::leave()
{
    parts_->tabs.setCurrentIndex(1);
    QCoreApplication::processEvents();
}

// Rebuilds the grid from the working table in iid order, inserting one row at a time with a new
// item for each cell, and paints once at the end. The 14 selected columns match the grid's 14.
void EntryPage::list(sqlite3 *db)
{
    RawStatement q(db, "select djh,sccj,spmc,xhgg,dw,sl,dj,je,ph,scrq,yxrq,zl,jx,djlx from "
                       "x_djmxlsb order by iid");
    QTableWidget *grid = parts_->grid;
    grid->setRowCount(0);
    for (int row = 0; q.step(); ++row) {
        grid->insertRow(row);
        for (int c = 0; c < 14; ++c)
            grid->setItem(row, c, new QTableWidgetItem(QString::fromUtf8(q.text(c))));
    }
    QCoreApplication::processEvents();
}

// Brings the entry page to the front, refills the unit and staff lists only where they changed,
// and resets the other lists; emptied then sets the number and clears the boxes and the grid.
void EntryPage::newDocument(const QStringList &units, const QStringList &staff,
                            const QString &number)
{
    Parts &p = *parts_;
    p.tabs.setCurrentWidget(p.page);
    fill(p.unit, units);
    for (QComboBox *box : p.staff)
        fill(box, staff);
    for (QComboBox *box : p.others) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    emptied(number);
}

// The same number goes into both the number box and the manual-number box. Every other box is
// cleared, the grid loses all its rows, and events are processed so the page paints now.
void EntryPage::emptied(const QString &number)
{
    Parts &p = *parts_;
    p.number->setText(number);
    p.manualNumber->setText(number);
    for (QLineEdit *box : p.boxes)
        box->clear();
    p.grid->setRowCount(0);
    QCoreApplication::processEvents();
}

struct ListWindow::Parts {
    QDialog dialog;
    QLineEdit *box = nullptr;
    QTableView *view = nullptr;
    RowsModel *model = nullptr;
};

// The plain form: a search box above the grid, 900 by 500. The model is parented to the dialog, so
// it goes with it. Nothing is shown until show is called.
ListWindow::ListWindow(const QStringList &titles) : parts_(std::make_unique<Parts>())
{
    auto *layout = new QVBoxLayout(&parts_->dialog);
    parts_->box = new QLineEdit;
    parts_->view = new QTableView;
    parts_->model = new RowsModel(titles, &parts_->dialog);
    parts_->view->setModel(parts_->model);
    layout->addWidget(parts_->box);
    layout->addWidget(parts_->view);
    parts_->dialog.resize(900, 500);
}

// The pick-list form. Each column gives its title, the cell it shows (negative for the row number,
// see RowsModel::data) and its width, where a width of 0 hides the column.
ListWindow::ListWindow(const std::vector<Column> &columns) : parts_(std::make_unique<Parts>())
{
    auto *layout = new QVBoxLayout(&parts_->dialog);
    parts_->box = new QLineEdit;
    parts_->view = new QTableView;
    QStringList titles;
    std::vector<int> cells;
    for (const Column &c : columns) {
        titles << c.title;
        cells.push_back(c.cell);
    }
    parts_->model = new RowsModel(titles, &parts_->dialog);
    parts_->model->setCells(cells);
    parts_->view->setModel(parts_->model);
    parts_->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    parts_->view->setAlternatingRowColors(true);
    parts_->view->verticalHeader()->setDefaultSectionSize(22);
    parts_->view->verticalHeader()->hide();
    for (int c = 0; c < int(columns.size()); ++c) {
        if (columns[size_t(c)].width == 0)
            parts_->view->setColumnHidden(c, true);
        else
            parts_->view->setColumnWidth(c, columns[size_t(c)].width);
    }
    // The pick list's controls around its grid: the search row with its sort group, the hint
    // and the two buttons.
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入商品型号规格或名称或拼音助记符或批号")));
    search->addWidget(parts_->box);
    search->addWidget(new QPushButton(QStringLiteral("查询")));
    search->addWidget(new QPushButton(QStringLiteral("删除")));
    auto *sort = new QGroupBox(QStringLiteral("排序条件"));
    auto *radios = new QHBoxLayout(sort);
    for (const QString &r :
         {QStringLiteral("按名称和规格"), QStringLiteral("按有效期"), QStringLiteral("按批号")})
        radios->addWidget(new QRadioButton(r));
    // Item 0 of the layout is the first radio added, so sorting by name and model starts checked.
    static_cast<QRadioButton *>(radios->itemAt(0)->widget())->setChecked(true);
    search->addWidget(sort);
    auto *buttons = new QHBoxLayout;
    auto *hint = new QLabel(QStringLiteral("提示：可以用键盘方向键选择记录后，直接回车！"));
    QPalette red = hint->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    hint->setPalette(red);
    buttons->addWidget(hint);
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("确定")));
    buttons->addWidget(new QPushButton(QStringLiteral("取消")));
    layout->addLayout(search);
    layout->addWidget(parts_->view);
    layout->addLayout(buttons);
    parts_->dialog.resize(960, 520);
}

ListWindow::~ListWindow() = default;

// Widths that are positive and differ from the current width are applied, so repeated searches
// with the same widths cause no column resize. The first row is selected when there is one, then
// the dialog is shown and painted.
void ListWindow::show(const std::vector<const TextRow *> &rows, const std::vector<int> &widths)
{
    parts_->model->setRows(rows);
    for (int c = 0; c < int(widths.size()); ++c)
        if (widths[size_t(c)] > 0 && widths[size_t(c)] != parts_->view->columnWidth(c))
            parts_->view->setColumnWidth(c, widths[size_t(c)]);
    if (!rows.empty())
        parts_->view->selectRow(0);
    paintNow(parts_->dialog);
}

void ListWindow::clear()
{
    // Drops every row pointer, so the rows behind them can be replaced or freed afterwards.
    parts_->model->setRows({});
}

// Reads every batch that has a stock row, once and in pick order, and keeps it as text. From these
// rows it builds runs of batches of the same goods and one string of all batch numbers, which
// search scans.
PickIndex::PickIndex(sqlite3 *db)
{
    RawStatement q(db, (QByteArray(PickColumns) + PickOrder).constData());
    while (q.step())
        rows_.push_back(textRow(q));
    // Batches of one goods (name, search code, model) lie together in this order.
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TextRow &r = rows_[i];
        // Cells 7, 6 and 8 are spmc, pyzjh and xhgg in PickColumns' order, folded so the search
        // ignores case.
        std::string name = folded(r[7]), code = folded(r[6]), model = folded(r[8]);
        // A new goods run starts whenever any of the three folded keys differs from the last
        // run's; e.g. rows 0 to 2 with equal keys give one run with begin 0 and end 3.
        if (goods_.empty() || goods_.back().name != name || goods_.back().code != code ||
            goods_.back().model != model)
            goods_.push_back({std::move(name), std::move(code), std::move(model), i, i});
        goods_.back().end = i + 1;
        // Each row's folded batch number (cell 2) is appended with a NUL after it, and its offset
        // recorded; e.g. "a1" and "b22" give "a1\0b22\0" with starts 0 and 3.
        batchStarts_.push_back(batchNumbers_.size());
        batchNumbers_ += folded(r[2]);
        batchNumbers_ += '\0';
    }
    // A final start, 7 in the example above, so batchStarts_[row + 1] exists for the last row too.
    batchStarts_.push_back(batchNumbers_.size());
}

namespace
{
// The pick list's cells of numbers: batch, registration and licence numbers, prices and stock.
bool isNumberCell(int cell)
{
    return cell == 2 || cell == 4 || cell == 5 || cell == 10 || cell == 11 || cell == 12;
}
} // namespace

// For each visible number column, every distinct shape of value is measured once, with the digits
// 1 to 9 turned into 0, so "123.45" and "987.65" are both measured as "000.00". The width is the
// larger of the column's own width and the widest shape plus margins. Hidden columns, the
// row-number column and text columns keep their own width.
std::vector<int> PickIndex::widths(const std::vector<ListWindow::Column> &columns,
                                   const std::vector<const TextRow *> &found)
{
    // A column of numbers needs the room of its widest value, with the cell's margins.
    static const int margins =
        2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 6;
    const QFontMetrics fm(QApplication::font());
    std::vector<int> out;
    std::unordered_set<std::string> shapes;
    std::string shape;
    for (const ListWindow::Column &c : columns) {
        int width = c.width;
        if (c.width != 0 && c.cell >= 0 && isNumberCell(c.cell)) {
            shapes.clear();
            for (const TextRow *r : found) {
                const QByteArray &value = (*r)[size_t(c.cell)];
                if (value.isEmpty())
                    continue;
                shape.assign(value.constData(), size_t(value.size()));
                for (char &ch : shape)
                    if (ch >= '1' && ch <= '9')
                        ch = '0';
                if (shapes.insert(shape).second)
                    width = std::max(width, fm.horizontalAdvance(QString::fromUtf8(
                                                shape.data(), qsizetype(shape.size()))) +
                                                margins);
            }
        }
        out.push_back(width);
    }
    return out;
}

// Every batch of a goods whose folded name, search code or model contains the typed text is found.
// With withBatchNumber, so is every row whose batch number contains it. Empty text matches every
// goods, since find of an empty string returns 0. Results keep rows_' pick order.
std::vector<const TextRow *> PickIndex::search(const QString &typed, bool withBatchNumber) const
{
    const std::string t = folded(typed.toUtf8());
    std::vector<char> batchFound;
    if (withBatchNumber && !t.empty()) {
        batchFound.assign(rows_.size(), 0);
        // Each memmem hit is mapped to its row by upper_bound on batchStarts_ minus one: with
        // starts 0, 3 and 7, a hit at 4 gives row 1. The next scan resumes at the following row's
        // start, so each row is marked once. The loop ends when memmem finds nothing.
        for (size_t from = 0;
             const void *hit = memmem(batchNumbers_.data() + from, batchNumbers_.size() - from,
                                      t.data(), t.size());) {
            const size_t at = size_t(static_cast<const char *>(hit) - batchNumbers_.data());
            const size_t row =
                size_t(std::upper_bound(batchStarts_.begin(), batchStarts_.end(), at) -
                       batchStarts_.begin()) -
                1;
            batchFound[row] = 1;
            from = batchStarts_[row + 1];
        }
    }
    std::vector<const TextRow *> found;
    for (const Goods &g : goods_) {
        const bool all = g.name.find(t) != std::string::npos ||
                         g.code.find(t) != std::string::npos ||
                         g.model.find(t) != std::string::npos;
        for (size_t i = g.begin; i < g.end; ++i)
            if (all || (!batchFound.empty() && batchFound[i]))
                found.push_back(&rows_[i]);
    }
    return found;
}

// Prices::Sale hides the purchase price (width 0) and gives the sale price 88, Prices::Purchase
// does the reverse, and any other value shows both at 70. The cell numbers index the row order
// given above.
std::vector<ListWindow::Column> PickIndex::columns(Prices prices)
{
    // The cells of a row: sccj, scrq, ph, yxrq, pzwj, jx, pyzjh, spmc, xhgg, dw, dj, sl, jhdj.
    const int purchase = prices == Prices::Sale ? 0 : prices == Prices::Purchase ? 88 : 70;
    const int sale = prices == Prices::Purchase ? 0 : prices == Prices::Sale ? 88 : 70;
    return {{-1, QStringLiteral("序号"), 40},           {7, QStringLiteral("商品名称"), 150},
            {8, QStringLiteral("型号规格"), 110},       {9, QStringLiteral("单位"), 40},
            {12, QStringLiteral("进货单价"), purchase}, {10, QStringLiteral("销售单价"), sale},
            {11, QStringLiteral("库存数量"), 70},       {2, QStringLiteral("生产批号"), 80},
            {4, QStringLiteral("注册证号"), 110},       {3, QStringLiteral("有效日期"), 80},
            {0, QStringLiteral("生产厂家"), 130},       {1, QStringLiteral("生产日期"), 80},
            {5, QStringLiteral("生产许可证号"), 100},   {6, QStringLiteral("拼音助记符"), 80}};
}

std::vector<TextRow> searchWithSql(sqlite3 *db, const QString &typed)
{
    // The same query with a LIKE filter on name, search code and model, in the same pick order, so
    // its rows can be compared with PickIndex::search.
    RawStatement q(db, (QByteArray(PickColumns) +
                        "and (s.spmc like ?1 or s.pyzjh like ?1 or s.xhgg like ?1)" + PickOrder)
                           .constData());
    // Typing "ab" gives "%ab%" for ?1. Any % or _ typed by the user acts as a LIKE wildcard.
    const QByteArray pattern = (QLatin1Char('%') + typed + QLatin1Char('%')).toUtf8();
    q.text(1, pattern);
    std::vector<TextRow> rows;
    while (q.step())
        rows.push_back(textRow(q));
    return rows;
}

// The header comes from the first working line's nine columns; each line gets its number, nine
// texts, and its quantity, price and amount formatted. An empty working table gives an empty
// header, no lines and totals of 0.
PrintedDocument readWorkingDocument(sqlite3 *db, const Settings &settings)
{
    RawStatement q(db, "select khmc,khdh,drq,djh,khdz,ylk,ywy,sgdh,jsr,spmc,xhgg,dw,sccj,ph,scrq,"
                       "yxrq,zl,jx,sl,dj,je from x_djmxlsb order by iid");
    PrintedDocument doc;
    double quantity = 0, amount = 0;
    while (q.step()) {
        if (doc.header.isEmpty()) {
            for (int c = 0; c < 9; ++c)
                doc.header << QString::fromUtf8(q.text(c));
            // The print stamps the day at midnight, which shows as the day alone.
            if (doc.header[2].endsWith(QLatin1String(" 00:00:00")))
                doc.header[2].chop(9);
        }
        // A line has 13 cells: its number from 1, the texts of columns 9 to 17, then quantity,
        // unit price and amount, matching Columns and Titles.
        QStringList line{QString::number(doc.lines.size() + 1)};
        for (int c = 9; c < 18; ++c)
            line << QString::fromUtf8(q.text(c));
        quantity += q.real(18);
        amount += q.real(20);
        line << generalFormat(q.real(18)) << QString::number(q.real(19), 'f', 2)
             << QString::number(q.real(20), 'f', 2);
        doc.lines.push_back(line);
    }
    // Quantity and amount are summed over every line before the title and totals are formatted;
    // the title takes the total amount.
    doc.title = settings.companyName + documentTitle(DocumentKind::Outbound, amount);
    doc.quantity = generalFormat(quantity);
    doc.amount = QString::number(amount, 'f', 2);
    doc.capitals = amountInChineseCapitals(generalFormat(amount));
    doc.companyAddress = settings.companyAddress;
    doc.companyPhone = settings.companyPhone;
    return doc;
}

namespace
{

// The sales document's sheet: 241 x 93 mm inside margins of 8 and 5 mm, five lines a page,
// measured in millimetres and drawn in the device's own pixels, as the program's report draws it.
constexpr double PageWidthMm = 241, PageHeightMm = 93, Left = 8, Top = 5;
// Five lines to a page: a document of 12 lines takes three pages, the last one holding two.
constexpr size_t LinesPerPage = 5;
// The footer's top: the sheet's height less the bottom margin of 4 mm and its own 10.5 mm.
constexpr double FooterTop = PageHeightMm - 4 - 10.5 - Top;
// Column widths in millimetres, summing to 225 = 241 − 8 − 8. Their running sums 184.5, 195 and
// 208.5 are where quantity, price and amount start, which drawPage's totals row reuses.
constexpr double Columns[] = {6.5, 27, 18, 7, 24, 22, 15, 15, 28, 22, 10.5, 13.5, 16.5};
const char *const Titles[] = {"序号", "商品名称", "规格",     "单位",     "生产厂家",
                              "批号", "生产日期", "有效期至", "注册证号", "生产许可证号",
                              "数量", "单价",     "金额"};
// How each column's lines are set: names, models, makers and certificates wrap.
constexpr int Wrap = Qt::AlignLeft | Qt::TextWordWrap;
// One alignment for each column, in Columns' order; quantity, price and amount are set to the
// right.
constexpr int Cells[] = {
    Qt::AlignHCenter, Wrap, Wrap, Qt::AlignHCenter, Wrap,           Qt::AlignLeft, Qt::AlignHCenter,
    Qt::AlignHCenter, Wrap, Wrap, Qt::AlignRight,   Qt::AlignRight, Qt::AlignRight};

// The sheet's font in each of its sizes on a device of k pixels a millimetre, in whole pixels as
// the program's report sizes it; each made once.
const QFont &sheetFont(double points, bool bold, double k)
{
    // Keyed by pixel size and boldness, so point sizes that round to the same pixels share one
    // font. std::map never moves its elements, so the references returned stay valid.
    static std::map<std::pair<int, bool>, QFont> fonts;
    // The pixel size is points × 25.4 / 72 × k, at least 1; e.g. 7 pt at 300 dpi (k ≈ 11.81) gives
    // 29.17, so 29 pixels.
    const int pixels = std::max(1, int(std::lround(points * 25.4 / 72 * k)));
    auto [at, made] = fonts.try_emplace({pixels, bold}, QStringLiteral("宋体"));
    if (made) {
        at->second.setPixelSize(pixels);
        at->second.setBold(bold);
    }
    return at->second;
}

// Position and size in millimetres from the sheet's margins, the font size in points, the Qt
// alignment flags, and whether a border or bold type is drawn.
struct Cell {
    double x, y, w, h, points;
    int flags;
    bool border = false, bold = false;
};

void text(QPainter &p, double k, const Cell &c, const QString &t)
{
    // Millimetres are turned into device pixels with the left and top margins added; the border is
    // drawn even when the text is empty.
    const QRectF r((Left + c.x) * k, (Top + c.y) * k, c.w * k, c.h * k);
    if (c.border)
        p.drawRect(r);
    if (t.isEmpty())
        return;
    // The font is set only when it differs from the painter's current one, sparing a state change
    // for each cell.
    if (const QFont &f = sheetFont(c.points, c.bold, k); p.font() != f)
        p.setFont(f);
    // Unclipped: the clip Qt sets around a text longer than its cell would stay in the recording
    // and hide every border drawn after it when the page is played.
    p.drawText(r.adjusted(0.5 * k, 0, -0.5 * k, 0), c.flags | Qt::AlignVCenter | Qt::TextDontClip,
               t);
}

// From top to bottom: the title row (7 mm), two header rows of four fields at 7.5 and 13 mm, the
// column titles at 19 mm (6 mm tall), this page's lines at 7 mm each from 25 mm, the totals row
// right under the last line, and the footer at a fixed height.
void drawPage(QPainter &p, double k, const PrintedDocument &doc, int page, int pages)
{
    const QStringList &h = doc.header;
    text(p, k, {0, 0, 225, 7, 14, Qt::AlignHCenter, false, true}, doc.title);
    const char *const heads[] = {"购买单位：", "电话：",     "日期：",   "单号：",
                                 "地址：",     "储运条件：", "业务员：", "手工单号："};
    // Four fields to a row at x 0, 88, 144 and 175, with widths 88, 56, 31 and 50 summing to 225.
    // Field i shows heads[i] followed by header text i; a missing value shows as empty.
    const double xs[] = {0, 88, 144, 175}, ws[] = {88, 56, 31, 50};
    for (int i = 0; i < 8; ++i)
        text(p, k, {xs[i % 4], i < 4 ? 7.5 : 13, ws[i % 4], 5.5, 9, Qt::AlignLeft},
             QString::fromUtf8(heads[i]) + h.value(i));
    double x = 0, y = 19;
    for (size_t c = 0; c < std::size(Columns); ++c) {
        // The tenth title is set at 6.5 pt, the others at 7.
        text(p, k, {x, y, Columns[c], 6, c == 9 ? 6.5 : 7, Qt::AlignHCenter, true, true},
             QString::fromUtf8(Titles[c]));
        x += Columns[c];
    }
    y += 6;
    const size_t first = size_t(page) * LinesPerPage;
    const size_t end = std::min(first + LinesPerPage, doc.lines.size());
    for (size_t i = first; i < end; ++i, y += 7) {
        x = 0;
        for (size_t c = 0; c < std::size(Columns); ++c) {
            text(p, k, {x, y, Columns[c], 7, 7, Cells[c], true}, doc.lines[i].value(int(c)));
            x += Columns[c];
        }
    }
    // The totals row spans the text columns with the amount in capitals, then quantity, an empty
    // bordered price cell and the bold amount, each at the column start that Columns gives.
    text(p, k, {0, y, 184.5, 6, 8, Qt::AlignLeft, true},
         QStringLiteral("合计金额(大写)：") + doc.capitals);
    text(p, k, {184.5, y, 10.5, 6, 7, Qt::AlignRight, true}, doc.quantity);
    text(p, k, {195, y, 13.5, 6, 7, Qt::AlignRight, true}, QString());
    text(p, k, {208.5, y, 16.5, 6, 7, Qt::AlignRight, true, true}, doc.amount);
    // FooterTop is 93 − 4 − 10.5 − 5 = 73.5 mm below the top margin, so the footer stays in place
    // however many lines the page has.
    y = FooterTop + 0.5;
    text(p, k, {0, y, 90, 5, 9, Qt::AlignLeft}, QStringLiteral("备注："));
    text(p, k, {90, y, 56, 5, 9, Qt::AlignLeft}, QStringLiteral("开票员：") + h.value(8));
    text(p, k, {146, y, 51, 5, 9, Qt::AlignLeft}, QStringLiteral("收货人签字："));
    text(p, k, {197, y, 28, 5, 8, Qt::AlignRight},
         QStringLiteral("第%1页 共%2页").arg(page + 1).arg(pages));
    text(p, k, {0, y + 5, 146, 5, 9, Qt::AlignLeft},
         QStringLiteral("公司地址：") + doc.companyAddress);
    text(p, k, {146, y + 5, 79, 5, 9, Qt::AlignLeft},
         QStringLiteral("公司电话：") + doc.companyPhone);
}

// Every page of the document drawn on device, one after another, its lines 0.2 mm wide.
void drawPages(QPainter &p, QPagedPaintDevice &device, const PrintedDocument &doc, int pages)
{
    // k is in device pixels per millimetre; the pen is 0.2 mm wide but never thinner than one
    // pixel. newPage comes between pages, never before the first.
    const double k = device.logicalDpiX() / 25.4;
    p.setPen(QPen(Qt::black, std::max(1.0, 0.2 * k)));
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        drawPage(p, k, doc, i, pages);
    }
}

QPageLayout sheetLayout()
{
    // A page of exactly 241 by 93 mm with no margins of its own; the sheet's margins come from
    // Left and Top in text.
    return QPageLayout(QPageSize(QSizeF(PageWidthMm, PageHeightMm), QPageSize::Millimeter,
                                 QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF());
}

} // namespace

int printDocument(const PrintedDocument &doc, const QString &pdfFile)
{
    // Rounded up: 12 lines give (12 + 4) / 5 = 3 pages, and no lines give 0, so nothing is drawn.
    const int pages = int((doc.lines.size() + LinesPerPage - 1) / LinesPerPage);
    // Qt's own preview: it asks for the pages, records them as they are drawn on its printer and
    // paints those in view, with its toolbar.
    QPrintPreviewDialog preview;
    // Full page, so the painter's origin is the paper's edge, matching the layout's zero margins.
    preview.printer()->setFullPage(true);
    preview.printer()->setPageLayout(sheetLayout());
    // doc and pages are captured by reference, which holds because the preview lives only inside
    // this function.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter *printer) {
        QPainter p(printer);
        drawPages(p, *printer, doc, pages);
    });
    // The program's preview has its export button in the toolbar.
    if (auto *bar = preview.findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addAction(QStringLiteral("导出"));
    }
    preview.resize(900, 700);
    // Shown and painted, not run modally; the preview is destroyed when the function returns.
    paintNow(preview);
    if (!pdfFile.isEmpty()) {
        // At 300 dpi the same drawing works in about 11.81 pixels a millimetre, so the PDF holds
        // the pages the preview showed.
        QPdfWriter pdf(pdfFile);
        pdf.setPageLayout(sheetLayout());
        pdf.setResolution(300);
        QPainter p(&pdf);
        drawPages(p, pdf, doc, pages);
    }
    // Returns the number of pages drawn, whether or not a PDF was written.
    return pages;
}

} // namespace RawWindows
