#pragma once
#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QMainWindow;
class QPaintDevice;
class RawStatement;
class Settings;
struct sqlite3;

// The windows and pages of the raw twins, made with plain Qt: the least a window or a page with
// the same content costs, beside the program's forms and reports.
namespace RawWindows
{

// The login dialog: the operator numbers in a box, a password box and two buttons; shown and
// painted.
std::unique_ptr<QDialog> loginDialog(const QStringList &operators);

// The main window: a tab per page of the program, the first holding a sales document's header
// boxes with the unit and staff lists filled and an empty grid of lines; shown and painted.
std::unique_ptr<QMainWindow> mainWindow(const QStringList &units, const QStringList &staff);

// Rows of texts, one QByteArray (UTF-8) per cell.
using TextRow = std::vector<QByteArray>;

// Rows of texts under column titles, as a plain table model: the rows stay the caller's.
class RowsModel : public QAbstractTableModel
{
public:
    RowsModel(const QStringList &titles, QObject *parent);
    // The cell of a row each column shows (-1: the row's number); by default column i shows
    // cell i.
    void setCells(const std::vector<int> &cells) { cells_ = cells; }
    void setRows(const std::vector<const TextRow *> &rows);
    int rowCount(const QModelIndex &) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex &) const override { return int(titles_.size()); }
    QVariant data(const QModelIndex &i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QStringList titles_;
    std::vector<int> cells_;
    std::vector<const TextRow *> rows_;
};

// The texts of the statement's current row.
TextRow textRow(const RawStatement &q);

// A screen of a list shown in a grid (one window for every list, as a tab's grid stays) and
// painted.
void showScreen(const std::vector<TextRow> &rows);
// While a sink is set, showScreen hands the screen to it instead: a page's grids show it.
void setScreenSink(std::function<void(const std::vector<TextRow> &)> sink);

// The document summary page in a tab window of the main window's size: the filter boxes, the
// buttons and the type radios, a grid with a screen of headers, a lower tab with a grid of the
// first header's lines, and the totals panels; the page stays shown, as after "查询". Painted.
void showSummaryPage(const std::vector<TextRow> &headers, const std::vector<TextRow> &lines,
                     const QString &quantity, const QString &amount);

// A document entry page as a tab of a window of twelve tabs, in plain widgets of the kinds and
// numbers the program's entry page shows (a hint, the header boxes and lists, the line editors
// with their buttons and hints, an empty grid of the working lines' fourteen columns, the totals
// panels), inside a scroll area when the window is smaller than the page. One per side, kept
// until the process ends.
class EntryPage
{
public:
    static EntryPage &of(bool sales);
    ~EntryPage();
    // Another tab made current and painted.
    void leave();
    // The working lines listed in the grid (the rows of the working table), painted.
    void list(sqlite3 *db);
    // The page made current with a new document: the unit and staff lists given their items
    // (lists holding them already keep them), the number in its two boxes, the other boxes and
    // the grid emptied; painted.
    void newDocument(const QStringList &units, const QStringList &staff, const QString &number);
    // The number in its two boxes, the other boxes and the grid emptied, the lists kept; painted.
    void emptied(const QString &number);

private:
    explicit EntryPage(bool sales);
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// A list window: a search box over a grid of rows; each show() lists the rows and paints.
class ListWindow
{
public:
    explicit ListWindow(const QStringList &titles);
    // Of the pick list's size, rows as high as the program's, in the columns given (each a cell
    // of the rows or -1 for the row's number, a title and a width; a width of 0 hides it).
    struct Column {
        int cell;
        QString title;
        int width;
    };
    explicit ListWindow(const std::vector<Column> &columns);
    ~ListWindow();
    // widths, when given: each shown column's width, set where it changes.
    void show(const std::vector<const TextRow *> &rows, const std::vector<int> &widths = {});
    // Lists nothing, unpainted: before the rows shown are freed.
    void clear();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The goods batches joined to their stock, held in memory in pinyin order of name and model,
// then batch number, as the program's index holds them: loaded once (untimed), then each search
// compares the typed text with every distinct goods once and lists its batches.
class PickIndex
{
public:
    explicit PickIndex(sqlite3 *db);
    // withBatchNumber: a batch whose number contains typed is found too, as the pick list's own
    // search finds it.
    std::vector<const TextRow *> search(const QString &typed, bool withBatchNumber = false) const;
    // The pick list's columns, its widths, and the price column of the side shown wider, the
    // other hidden; with no side, both at their width.
    enum class Prices { Both, Sale, Purchase };
    static std::vector<ListWindow::Column> columns(Prices prices);
    // The widths of the columns for the rows found: a column of numbers as wide as its widest
    // value among them, measured now (the program's index keeps no widths either): each distinct
    // shape of a value once, digits being as wide as "0" in the program's fonts.
    static std::vector<int> widths(const std::vector<ListWindow::Column> &columns,
                                   const std::vector<const TextRow *> &found);

private:
    struct Goods {
        std::string name, code, model; // ASCII folded
        size_t begin, end;             // its batches in rows_
    };
    std::vector<TextRow> rows_;
    std::vector<Goods> goods_;
    // Every row's folded batch number, each ended by a NUL, in row order, and where each starts.
    std::string batchNumbers_;
    std::vector<size_t> batchStarts_;
};

// The rows a goods pick lists, read with SQL: the batches whose name, search code or model
// contains typed, with their stock, in pinyin order.
std::vector<TextRow> searchWithSql(sqlite3 *db, const QString &typed);

// A printed sales document: its header (buyer, phone, date, number, address, storage,
// salesperson, manual number, biller) and lines (number, name, model, unit, maker, batch, made,
// expiry, registration, licence, quantity, price, amount) read from the working table, with the
// document's totals over all its lines and the company's texts from the settings.
struct PrintedDocument {
    QStringList header;
    std::vector<QStringList> lines;
    QString title, quantity, amount, capitals, companyAddress, companyPhone;
};
PrintedDocument readWorkingDocument(sqlite3 *db, const Settings &settings);

// The document laid out with QPainter in the pages of the program's sales sheet (241 x 93 mm,
// five lines a page: title, header, column titles, lines, the document's totals and the page
// footer) and shown in Qt's print preview dialog with an export button, every page drawn on the
// printer it hands over and the pages in view painted; with pdfFile, the pages are also drawn into
// that PDF. Returns the pages.
int printDocument(const PrintedDocument &doc, const QString &pdfFile = QString());

} // namespace RawWindows
