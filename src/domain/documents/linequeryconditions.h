#pragma once
#include "domain/listquery.h"

#include <QDate>
#include <QStringList>

// The search conditions of a list and of its totals, built once and put into both statements
// with the same values. Conditions are joined with "and" after the statement's head.
class LineQueryConditions
{
public:
    // "(c1 like :c1 or c2 like :c2 )" with text + "%" for each column: the text starts the
    // value. Wildcards the operator typed match themselves.
    void addPrefix(const QStringList &columns, const QString &text);
    // column within the days from..to ("YYYY-MM-DD"), the last day whole whatever its time of
    // day; an empty bound adds no condition. Throws AppError for a text that is no date.
    void addPeriod(const QString &column, const QString &from, const QString &to);
    void addEquals(const QString &column, const QString &value);
    // A condition with one float parameter: "wfkje> :wfkje".
    void addCompare(const QString &column, const QString &op, double value);
    // A condition written out whole, using only the parameters of the conditions added so far.
    void add(const QString &condition);

    // head + " where " + the conditions + tail, with their values.
    BoundQuery statement(const QString &head, const QString &tail = {}) const;

private:
    QStringList conditions_;
    QList<QPair<QString, Param>> values_;
};
