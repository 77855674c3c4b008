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
    // column>= the day of text ("YYYY-MM-DD"); throws AppError for a text that is no date.
    void addDateFrom(const QString &column, const QString &param, const QString &text);
    // column on or before the day of text, the whole day included whatever its time of day.
    void addDateTo(const QString &column, const QString &param, const QString &text);
    void addEquals(const QString &column, const QString &value);
    // A condition with one float parameter: "wfkje> :wfkje".
    void addCompare(const QString &column, const QString &op, double value);

    // head + " where " + the conditions + tail, with their values.
    BoundQuery statement(const QString &head, const QString &tail = {}) const;

private:
    QStringList conditions_;
    QList<QPair<QString, Param>> values_;
};
