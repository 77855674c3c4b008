#pragma once
#include "rawtwins.h"

// More raw twins (see rawtwins.h): the purchase side, the delete, the tabs' start lists, the
// print, and the copies of the database file.
namespace RawTwins
{

// Posting the working lines as a purchase document: per line its stock moved in at the batch's
// purchase price, the lines copied, the header written.
qint64 savePurchaseDocument(sqlite3 *db, const Header &header, bool emptyAfter = false);

// A new purchase document: the unit and staff lists, the next number, the working table emptied
// and listed.
qint64 newPurchaseDocument(sqlite3 *db, const QDate &today);

// Deleting the saved document the working lines hold: each line's stock moved back, its lines
// and header deleted and the working table emptied, in one transaction.
void deleteSavedDocument(sqlite3 *db, const QString &number, bool sales);
// The same, then the next number (into next, when given).
qint64 deleteDocument(sqlite3 *db, const QString &number, bool sales, const QDate &today,
                      QString *next = nullptr);

// The line query of one side over [from, to] and its totals.
qint64 lineQueryOf(sqlite3 *db, bool sales, const QDate &from, const QDate &to, bool totals = true);

// A screen of the income records of [from, to] by record number, and the income and expense
// totals.
qint64 moneyRecords(sqlite3 *db, const QDate &from, const QDate &to);

// A screen each of the storage conditions in pinyin order, the manufacturers and the licences.
qint64 catalogues(sqlite3 *db);

// How a copy is checked: every page and index entry (integrity_check), or every page read and
// the records' form (quick_check), as the copy at exit checks it.
enum class Check { Full, Quick };

// A copy of source that has passed the check replaces target: copied by the kernel, flushed,
// checked, renamed into place.
qint64 checkedCopy(const QString &source, const QString &target, Check check = Check::Full);

// live replaced by a checked copy of source: the copy beside live, checked whole with its pages
// mapped, then swapped in by two renames.
qint64 restoreCopy(const QString &source, const QString &live);

} // namespace RawTwins
