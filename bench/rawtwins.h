#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class RawStatement;
struct sqlite3;

// The least each timed action can cost in plain SQLite: the same rows read or written with
// prepared statements, in one transaction where the action writes, no widgets, no QVariant, no
// named parameters, and no condition that filters nothing. Each returns the rows it read (or
// wrote), which the benchmarks report beside the program's own count.
namespace RawTwins
{

// How much of a list a twin reads: what the grid shows at first (the rows of a screen, which the
// program shows before it reads the rest in the background), or every row (a find, a sort, an
// export).
enum class Rows { Screen, All };
constexpr qint64 ScreenRows = 50;
// Whether a twin reads a list's totals with it, or leaves them out of the first screen, as the
// summary and the stock report do (their panels stay empty until a turn later).
enum class Totals { Later, WithList };
// Reads a list: every row, or the rows of a screen as text, shown in a grid and painted.
qint64 read(RawStatement &q, Rows rows);
// A screen of a long period in number order comes at once by walking the number index and
// skipping the rows outside the period; a short period (or every line) is read by date, its keys
// sorted.
bool walkNumbers(const QDate &from, const QDate &to, Rows rows);

// Start-up to the login dialog: opens the file with the program's pragmas and functions, runs
// its checks (the working table's sequence without a scan of the saved lines) and lists the
// operator numbers (into operators, when given).
qint64 startup(const QString &path, QStringList *operators = nullptr);

// Posting the working lines (x_djmxlsb) as a sales document: per line the batch's purchase
// price and its stock movement, the lines copied, the header written.
struct Header {
    QString number, party, phone, address, biller, salesperson, storage;
    QDate date;
    double quantity = 0, amount = 0;
};
// With emptyAfter, the working table is emptied in the same transaction, as a new document
// follows.
qint64 saveSalesDocument(sqlite3 *db, const Header &header, bool emptyAfter = false);

// The distinct units of the goods rows: read once untimed and kept, as the program keeps them
// while no goods row changes.
const std::vector<QByteArray> &keptUnits(sqlite3 *db);

// The working table emptied (when it holds lines) and listed.
qint64 emptyWorkingLines(sqlite3 *db);

// What a new document shows, read with the kept unit list: the units, the staff names, the next
// number (sales numbers also above the money records' numbers); the working table emptied and
// listed. rows counts what was read.
struct NewDocument {
    QStringList units, staff;
    QString number;
    qint64 rows = 0;
};
NewDocument readNewDocument(sqlite3 *db, bool sales, const QDate &today);

// A new sales document: the unit list (kept, or read), the staff list, the next number, the
// working table emptied and listed.
qint64 newSalesDocument(sqlite3 *db, const QDate &today, bool unitsKept = true);

// Rows kept as they were read, in the least a row can be kept in and shown again: every row's
// cells one after another (RawStatement::appendRow) in blocks that are never moved, each row
// found by its block and offset.
class KeptRows
{
public:
    void append(const RawStatement &q);
    qint64 size() const { return qint64(starts_.size()); }
    // A row's cells as texts, as a grid shows them.
    std::vector<QByteArray> texts(qint64 row) const;
    void clear();

private:
    std::vector<std::string> blocks_;
    std::vector<std::pair<quint32, quint32>> starts_;
    int columns_ = 0;
};

// The sales line query over [from, to] read to its last line, every line kept in kept (emptied
// first) and the first screen shown from them; the totals follow later, as the program's do.
qint64 lineQueryKept(sqlite3 *db, const QDate &from, const QDate &to, KeptRows &kept);

// A screen of the sales line query over [from, to] and its totals (without totals: the first
// screen, which the program shows before it sums the period).
qint64 lineQuery(sqlite3 *db, const QDate &from, const QDate &to, bool totals = true);
// The same for the lines of the document type kind ("出库单", "入库单"); the totals read the
// type's covering date index.
qint64 linesOfKind(sqlite3 *db, const QByteArray &kind, const QDate &from, const QDate &to,
                   bool totals = true);

// The summary of sales headers over [from, to], its totals (when read with the list) and the
// first header's lines; a screen of them is shown on the summary page with the lines below
// (entered: the two screens go to the page's grids through the screen sink, as a plain copy of
// the program's page entered shows them).
qint64 summary(sqlite3 *db, const QDate &from, const QDate &to, Rows rows, Totals totals,
               bool entered = false);

// Entering the master-data tab: the goods marks reset, a screen each of the licences, the
// customers, the goods rows and the staff listed.
qint64 masterDataTab(sqlite3 *db);

// A screen of the stock rows with their value, in pinyin order of name and model (规格), and
// the totals when read with the list.
qint64 stockReport(sqlite3 *db, Totals totals);

// The period statement of one customer: opening balance, the lines month by month with the
// month's money and subtotal, the money of months without lines, the total and the head, all
// written in one transaction, then listed in statement order.
qint64 reconciliation(sqlite3 *db, const QString &party, const QDate &from, const QDate &to,
                      const QDate &today);

// Sales per customer (0), goods name (1) or salesman (2) over [from, to], and the totals.
qint64 salesAnalysis(sqlite3 *db, int grouping, const QDate &from, const QDate &to);

// Sales and profit per goods over [from, to], and the totals.
qint64 profit(sqlite3 *db, const QDate &from, const QDate &to);

// Every stock row listed in pinyin order of name and model through the report's covering index,
// as the program lists them, with their totals; the first 65535 written as a BIFF2 sheet file
// (titles, text and numbers).
qint64 exportStock(sqlite3 *db, const QString &fileName);

} // namespace RawTwins
