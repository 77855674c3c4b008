#pragma once
#include "data/dataset.h"

#include <QStringList>
#include <utility>
#include <vector>

class Database;

// A statement with the values bound to its parameters, built by the domain layer and opened by a
// form on the dataset its grid shows. Nothing runs until it is opened.
class BoundQuery
{
public:
    BoundQuery() = default;
    explicit BoundQuery(QStringList lines) : lines_(std::move(lines)) {}

    void addLine(const QString &line) { lines_ << line; }
    // The value of a parameter (with or without the leading ':'); a name bound again is replaced.
    Param &param(const QString &name);

    QStringList lines() const { return lines_; }
    // The bound value of a parameter; nullptr when it is not bound.
    const Param *value(const QString &name) const;

    // Replaces q's statement with this one and binds the values; q is left closed.
    void applyTo(Dataset &q) const;
    // applyTo, then open.
    void openIn(Dataset &q) const;

private:
    QStringList lines_;
    std::vector<std::pair<QString, Param>> params_;
};

// What a list's grid opens, and the totals of exactly the rows it lists.
struct ListQuery {
    BoundQuery list;
    BoundQuery totals;
};

// Runs a one-row statement (a list's totals) on a statement of its own and reads the fields as
// numbers; a field of no row reads 0.
std::vector<double> readNumbers(Database &db, const BoundQuery &query, const QStringList &fields);
