/*
 * Accumulates SQL conditions and their bound values side by side. statement joins the conditions
 * after a head and copies the values; being const, it can build several statements, such as a list
 * and its totals, from one object.
 */
#include "domain/documents/linequeryconditions.h"

#include "data/dataset.h"
#include "data/values.h"
#include "domain/likepatterns.h"

void LineQueryConditions::addPrefix(const QStringList &columns, const QString &text)
{
    const QString pattern = likePrefix(text);
    // The escape clause only when needed: without it a prefix search can use the column's index.
    const QString escape =
        likeEscaped(text) == text ? QString() : QStringLiteral(" escape char(92)");
    QStringList parts;
    for (const QString &c : columns) {
        // Each column gets a parameter of its own name, bound to the same pattern, e.g. khmc like
        // :khmc.
        parts << QStringLiteral("%1 like :%1%2").arg(c, escape);
        values_.append({c, Param()});
        values_.last().second.setString(pattern);
    }
    conditions_ << QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QStringLiteral(" )");
}

void LineQueryConditions::addPeriod(const QString &column, const QString &from, const QString &to)
{
    if (!from.isEmpty()) {
        // The lower bound is inclusive from the start of its day; both bounds use the fixed names
        // rq0 and rq1.
        conditions_ << QStringLiteral("%1>= :rq0").arg(column);
        values_.append({QStringLiteral("rq0"), Param()});
        values_.last().second.setDate(dateFromText(from));
    }
    if (!to.isEmpty()) {
        // Before the next midnight: a stored time of day must not drop the last day's rows.
        conditions_ << QStringLiteral("%1< :rq1").arg(column);
        values_.append({QStringLiteral("rq1"), Param()});
        values_.last().second.setDate(dateFromText(to).addDays(1));
    }
}

void LineQueryConditions::addEquals(const QString &column, const QString &value)
{
    conditions_ << QStringLiteral("%1= :%1").arg(column);
    values_.append({column, Param()});
    values_.last().second.setString(value);
}

void LineQueryConditions::addCompare(const QString &column, const QString &op, double value)
{
    conditions_ << QStringLiteral("%1%2 :%1").arg(column, op);
    values_.append({column, Param()});
    values_.last().second.setFloat(value);
}

void LineQueryConditions::add(const QString &condition)
{
    conditions_ << condition;
}

BoundQuery LineQueryConditions::statement(const QString &head, const QString &tail) const
{
    BoundQuery s;
    s.lines << head;
    for (int i = 0; i < conditions_.size(); ++i)
        s.lines << (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + conditions_[i] +
                       QLatin1Char(' ');
    if (!tail.isEmpty())
        s.lines << tail;
    s.values = values_;
    return s;
}
