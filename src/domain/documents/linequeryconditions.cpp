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
        parts << QStringLiteral("%1 like :%1%2").arg(c, escape);
        values_.append({c, {}});
        values_.back().second.setString(pattern);
    }
    conditions_ << QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QStringLiteral(" )");
}

void LineQueryConditions::addDateFrom(const QString &column, const QString &param,
                                      const QString &text)
{
    const QDate day = dateFromText(text);
    conditions_ << QStringLiteral("%1>= :%2").arg(column, param);
    values_.append({param, {}});
    values_.back().second.setDate(day);
}

void LineQueryConditions::addDateTo(const QString &column, const QString &param,
                                    const QString &text)
{
    // Before the next midnight: a stored time of day must not drop the last day's rows.
    const QDate next = dateFromText(text).addDays(1);
    conditions_ << QStringLiteral("%1< :%2").arg(column, param);
    values_.append({param, {}});
    values_.back().second.setDate(next);
}

void LineQueryConditions::addEquals(const QString &column, const QString &value)
{
    conditions_ << QStringLiteral("%1= :%1").arg(column);
    values_.append({column, {}});
    values_.back().second.setString(value);
}

void LineQueryConditions::addCompare(const QString &column, const QString &op, double value)
{
    conditions_ << QStringLiteral("%1%2 :%1").arg(column, op);
    values_.append({column, {}});
    values_.back().second.setFloat(value);
}

BoundStatement LineQueryConditions::statement(const QString &head, const QString &tail) const
{
    QStringList lines;
    for (int i = 0; i < conditions_.size(); ++i)
        lines << (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + conditions_[i] +
                     QLatin1Char(' ');
    lines.prepend(head);
    if (!tail.isEmpty())
        lines << tail;
    return {lines, values_};
}

void LineQueryConditions::apply(Dataset &ds, const QString &head, const QString &tail) const
{
    statement(head, tail).applyTo(ds);
}
