#pragma once
#include "data/dataset.h"

#include <QHash>
#include <QStringList>
#include <functional>

// A statement with its values bound, for the dataset that runs it: a grid's list opens it on the
// grid's own dataset, a total on a statement of its own. Nothing here holds rows.
class BoundStatement
{
public:
    BoundStatement() = default;
    explicit BoundStatement(QStringList sql) : sql_(std::move(sql)) {}
    // A statement that another builder writes into the dataset, text and values.
    explicit BoundStatement(std::function<void(Dataset &)> write) : write_(std::move(write)) {}

    void addSql(const QString &line) { sql_ << line; }
    // A value bound by name, as on a dataset.
    Param &param(const QString &name) { return values_[name]; }

    // Gives ds the text and the values; ds is left closed.
    void prepare(Dataset &ds) const;
    void openOn(Dataset &ds) const;

private:
    QStringList sql_;
    QHash<QString, Param> values_;
    std::function<void(Dataset &)> write_;
};

// A grid's list and the totals of the same rows.
struct ListStatements {
    BoundStatement list;
    BoundStatement totals;
};

// A field of the first row of a statement run on a statement of its own (a total: none and Null
// read as 0).
double firstFloat(Database &db, const BoundStatement &statement, const QString &field);
