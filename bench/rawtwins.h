#pragma once
#include <QDate>
#include <QString>

struct sqlite3;

// The least each timed action can cost in plain SQLite: the same rows read or written with
// prepared statements, in one transaction where the action writes, no widgets, no QVariant, no
// named parameters, and no condition that filters nothing. Each returns the rows it read (or
// wrote), which the benchmarks report beside the program's own count.
namespace RawTwins
{

// Start-up to the login dialog: opens the file with the program's pragmas and functions, runs
// its checks (the working table's sequence without a scan of the saved lines) and lists the
// operator numbers.
qint64 startup(const QString &path);

// The goods pick: the batches whose name, search code or model (规格) contains typed, with
// their stock, in pinyin order. The goods are read by a plain scan: with an ORDER BY, SQLite
// would walk them through the batch index instead, one row fetch per batch.
qint64 goodsPick(sqlite3 *db, const QString &typed);

// Posting the working lines (x_djmxlsb) as a sales document: per line the batch's purchase
// price and its stock movement, the lines copied, the header written.
struct Header {
    QString number, party, phone, address, biller, salesperson, storage;
    QDate date;
    double quantity = 0, amount = 0;
};
qint64 saveSalesDocument(sqlite3 *db, const Header &header);

// A new sales document: the unit and staff lists, the next number, the working table emptied
// and listed.
qint64 newSalesDocument(sqlite3 *db, const QDate &today);

// The sales line query over [from, to] and its totals.
qint64 lineQuery(sqlite3 *db, const QDate &from, const QDate &to);

// The summary of sales headers over [from, to], its totals and the first header's lines.
qint64 summary(sqlite3 *db, const QDate &from, const QDate &to);

// Entering the master-data tab: the goods marks reset, the licences, the customers, every goods
// row and the staff listed.
qint64 masterDataTab(sqlite3 *db);

// Every stock row with its value, in pinyin order of name and model (规格), and the totals.
qint64 stockReport(sqlite3 *db);

// The period statement of one customer: opening balance, the lines month by month with the
// month's money and subtotal, the money of months without lines, the total and the head, all
// written in one transaction, then listed in statement order.
qint64 reconciliation(sqlite3 *db, const QString &party, const QDate &from, const QDate &to,
                      const QDate &today);

// Sales per customer (0), goods name (1) or salesman (2) over [from, to], and the totals.
qint64 salesAnalysis(sqlite3 *db, int grouping, const QDate &from, const QDate &to);

// Sales and profit per goods over [from, to], and the totals.
qint64 profit(sqlite3 *db, const QDate &from, const QDate &to);

// The stock rows listed in pinyin order with their totals, the first 65535 written as a BIFF2
// sheet file (titles, text and numbers).
qint64 exportStock(sqlite3 *db, const QString &fileName);

} // namespace RawTwins
