#pragma once
#include "data/dataset.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

class Database;

// A statement with the values bound to its parameters, built by the domain layer and opened by a
// form on the dataset its grid shows (or on a statement of the caller's own for a sum). Nothing
// runs until it is opened.
struct BoundQuery {
    QStringList lines;
    QList<QPair<QString, Param>> values;

    BoundQuery() = default;
    BoundQuery(QStringList statement) : lines(std::move(statement)) {}
    // Values given as plain values bind by their type: text as text, a flag or a whole number as
    // an integer, another number as a float, a date or date-time as a date-time, an invalid value
    // as null.
    BoundQuery(QStringList statement, std::initializer_list<std::pair<QString, QVariant>> typed);

    // The value of a parameter (with or without the leading ':'), added on first use; a name
    // bound again is replaced.
    Param &param(const QString &name);

    // Replaces q's statement with this one and binds the values; q is left closed.
    void applyTo(Dataset &q) const;
    // applyTo, then open.
    void openIn(Dataset &q) const;
};

// What a list's grid opens, and the totals of exactly the rows it lists.
struct ListQuery {
    BoundQuery list;
    BoundQuery totals;
};

// Runs a one-row statement (a list's totals) on a statement of its own and reads the fields as
// numbers; a field of no row reads 0.
std::vector<double> readNumbers(Database &db, const BoundQuery &query, const QStringList &fields);
