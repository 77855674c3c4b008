#pragma once
#include "data/dataset.h"

#include <QList>
#include <QPair>
#include <QStringList>

// A statement and the values bound to its parameters: what a list function hands to the dataset
// of the grid that shows the rows, or to a dataset of the caller's own for a sum.
struct BoundStatement {
    QStringList lines;
    QList<QPair<QString, Param>> values;

    // The value of a parameter (with or without the leading ':'), added on first use.
    Param &bind(const QString &name);
    // Replaces ds's statement and parameters with these; ds is left closed.
    void applyTo(Dataset &ds) const;
};
