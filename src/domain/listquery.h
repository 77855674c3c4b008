#pragma once
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

class Dataset;

// The statement a list's dataset opens: its SQL lines and the values bound to its parameters by
// name. A value binds by its type: text as text, a flag or a whole number as an integer, another
// number as a float, a date or date-time as a date-time, an invalid value as null.
struct ListQuery {
    QStringList sql;
    QList<QPair<QString, QVariant>> values;
};

// Closes ds and opens it on the query.
void openList(Dataset &ds, const ListQuery &query);
// Gives ds the query's statement and values without opening it.
void setList(Dataset &ds, const ListQuery &query);
