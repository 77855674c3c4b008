#pragma once
#include "domain/listquery.h"

#include <QString>

// What a line-query tab lists: saved lines of one document type.
struct LineQueryFilter {
    QString kind;     // djlx: "出库单" or "入库单"
    QString party;    // start of the party's name or search code; empty: every party
    QString number;   // start of the document number; empty: any
    QString goods;    // start of the goods name or search code; empty: any
    QString dateFrom; // "YYYY-MM-DD"; empty: no lower bound
    QString dateTo;   // "YYYY-MM-DD", the whole day included; empty: no upper bound
    QString salesman; // the whole salesperson name; empty: any
    int order = 3;    // the sort radio: 0 name and model, 1 expiry, 2 batch, 3 number
};

// The count, quantity and amount of the lines the filter finds, as the columns lines, expr1001
// and expr1002 of one row. Throws AppError for a date that is no date.
BoundQuery lineQueryTotals(const LineQueryFilter &filter);

// From this many lines on, a list narrowed by more than its kind and period is read in number
// order along the index rather than sorted: the sort reads and orders every line before the
// first shows. Below it the walk may lose, since it passes every line of the period's numbers
// that the other conditions drop.
constexpr qint64 SortedLinesLimit = 50000;

// How many lines the filter finds, counted up to SortedLinesLimit (the column lines): enough to
// choose the list's plan, at the same cost however long the period. Throws AppError for a date
// that is no date.
BoundQuery lineQueryCount(const LineQueryFilter &filter);
// Whether the list's plan depends on that count: only in number order, and only for a list
// narrowed by more than its kind and period.
bool lineQueryNeedsCount(const LineQueryFilter &filter);

class LineQueryConditions;

// The first (first: min) or last (max) number that the rows of table (x_djmxb or x_djhzb) of the
// kind :djlx within the period (from: it has the bound :rq0; to: :rq1) carry, as an expression
// of the statement that binds them. It is found from the first or last entry of each of the
// period's days in the table's kind-date index: a step per day, however many rows a day holds.
// Any row numbered out of date order counts like the others. "collate nocase": the days'
// numbers compare as the numbers themselves do. The days are stepped through only when some row
// of the kind lies beyond that end of the period (beyond: dated before it for the first number,
// on or after its end for the last); otherwise, and for an end the period leaves open, the
// kind's own first or last number (one step) bounds the walk as well.
QString periodNumber(const QString &table, bool first, bool from, bool to);

// The lines that meet conditions (their date written "+drq", their kind as djlx; from and to:
// whether the period has that bound) in number order, read along the kind-number index from the
// first number the kind's lines of the period carry to the last. The walk thus passes no line
// numbered before or after the period, and its first rows come at once however long the period
// and the books are; a line numbered out of date order still lies within the span.
BoundQuery linesInNumberOrder(LineQueryConditions conditions, bool from, bool to);

// Every column of the saved lines that meet conditions, ordered by orderBy (" order by ...",
// ending on iid so no two lines sort alike). Only the sort keys and iid are sorted; each line is
// then read by its iid. Sorting whole lines copies every column of every line in the period
// before the first can show, and spills to a temporary file once the period is a few thousand
// lines long.
BoundQuery sortedLines(const LineQueryConditions &conditions, const QString &orderBy);

// Every column of the lines the filter finds, in the chosen order; lines that sort alike stay in
// the order they were entered. lines is how many there are (from the count). In number order a
// list of the kind and period alone, or a long one, is read along the kind-number index
// (linesInNumberOrder), so its first rows come at once instead of after a sort of every row.
// Throws AppError for a date that is no date.
BoundQuery lineQueryList(const LineQueryFilter &filter, qint64 lines);

// Whether the filter lists the line iid (the column lines: 1 or 0), found by its key without
// reading the list. Throws AppError for a date that is no date.
BoundQuery lineQueryHolds(const LineQueryFilter &filter, qint64 iid);
