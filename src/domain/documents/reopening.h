#pragma once
#include <QDate>
#include <QString>
#include <optional>

class Dataset;
class Session;

// Reopening brings a saved document (x_djmxb) back into the working lines (x_djmxlsb) of its
// entry tab, where it can be changed and saved again, deleted or printed. The saved lines, the
// header and the stock stay as they are until then: saving the same number replaces them.

// What the entry tabs show of one document line, as text (a date as "YYYY-MM-DD").
struct ReopenedLine {
    QString djh, djlx, drq, khmc, khdh, khdz, jsr, ywy, ylk, sccj, jx, ph, yxrq, scrq, zl;
};
// The line in that row of a dataset over x_djmxb or x_djmxlsb columns.
ReopenedLine lineValues(const Dataset &lines, int row);

// The selected line of the line query (qdjcx) when the query is open, holds lines and the line
// is of the document type djlx: only such a document may go into that type's entry tab.
std::optional<ReopenedLine> selectedQueryLine(Session &session, const QString &djlx);

// Empties the working lines and copies the saved lines of djh into them, each keeping its iid,
// in one transaction. Returns the number of lines copied.
int copySavedDocument(Session &session, const QString &djh);

// What a double click on a working line loads from the saved header of its number.
struct SavedHeaderExtras {
    bool found = false;
    QString bz, ylk, ywy, sgdh;
};
SavedHeaderExtras lookupSavedHeader(Session &session, const QString &djh);

// djlx of the first saved line of djh; empty when the number has no saved lines.
QString savedDocumentType(Session &session, const QString &djh);

// The numbers of one day: "XS" or "RK" + YYMMDD, then a six-digit serial.
QString dayNumberPrefix(const QString &kindPrefix, const QDate &day);
// Characters 9 to 14 of a document number as an integer; throws AppError when they are not one.
qint64 DocumentSerial(const QString &number);
// The day's prefix and the serial with leading zeros up to six digits.
QString numberOfSerial(const QString &dayPrefix, qint64 serial);
// The first number of the day after the serial that no money record names: the records of a
// deleted document keep its number, and a new document under it would take them over.
QString numberAfter(Session &session, const QString &dayPrefix, qint64 serial);

enum class Adjacent { Previous, Next };
// The saved document of the day nearest before or after the serial, skipping numbers that
// have no saved lines; empty when there is none in that direction.
QString adjacentSavedNumber(Session &session, const QString &dayPrefix, qint64 serial,
                            Adjacent direction);
