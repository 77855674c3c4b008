#pragma once
#include <QDateTime>
#include <QString>

class Database;

// A bound of the clearing range as typed: "YYYY-MM-DD" is midnight at the start of that day, a
// time may follow ("YYYY-MM-DD H:MM" or "YYYY-MM-DD H:MM:SS"). Throws AppError for other text.
QDateTime clearingBound(const QString &text);

// Deletes the money records (by entry date), the document headers and the saved document lines
// (by document date) from..to, both included, in one transaction. Stock, goods, parties,
// catalogues and customer prices stay as they are.
void clearDocumentData(Database &db, const QDateTime &from, const QDateTime &to);
