#pragma once
#include "domain/listquery.h"

#include <QString>
#include <functional>

class Dataset;
class Session;

// Statements printed for many parties at once: the saved lines of a filter, one statement per
// party with its lines, its total in figures and in capitals, and the own company's data.

// What the statement tab filters by; empty texts filter nothing.
struct StatementFilter {
    QString party;    // start of the party's name or search code
    QString number;   // start of the document number (of the headers: or the manual number)
    QString dateFrom; // "YYYY-MM-DD"
    QString dateTo;   // "YYYY-MM-DD", the whole day included
    QString salesman; // the whole salesperson name
    bool inbound = false;
};

// "出库单" or "入库单".
QString statementDocumentType(bool inbound);

// How many saved lines the filter finds, counted up to SortedLinesLimit (the column lines).
BoundQuery statementLinesCount(const StatementFilter &filter);
// Whether the list's plan depends on that count: only for a list narrowed by more than its
// period.
bool statementLinesNeedCount(const StatementFilter &filter);
// The saved lines of the filter by document number and entry; the totals give their quantity
// and amount as expr1001 and expr1002. lines is how many there are (from the count): a list of
// the period alone or a long one is read along the kind-number index, so its first rows come at
// once. A date that is no date throws.
ListQuery statementLinesList(const StatementFilter &filter, qint64 lines = 0);
// The document headers of the filter by number; the number filter also takes the manual number.
BoundQuery statementHeadersList(const StatementFilter &filter);

// A number in a print pattern ("0.00"), as the report engine writes it.
using NumberFormat = std::function<QString(double value, const QString &pattern)>;

// Fills the print buffers from the listed lines (in the list's order) and the listed headers:
// one tb_mxb row per line and one tb_khb head per party. A head takes its party's first listed
// document's header and the totals of the party's listed lines, so what a statement adds up is
// what it shows. Runs in one transaction; an empty s_xsw becomes "2".
void fillStatementBuffers(Session &session, const Dataset &lines, const Dataset &headers,
                          const NumberFormat &fixed);
