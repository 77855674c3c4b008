#pragma once
#include "domain/batchkey.h"

#include <QString>

class Database;
class Dataset;

// One goods batch by its key, and the statements on its stock row (x_jxcb) that the
// opening-stock correction and the stocktaking share. Every stock row with this key is
// changed; the value follows the goods row's purchase price.
class BatchStock : public BatchKey
{
public:
    // The key of a dataset's current row (fields of the same names).
    static BatchStock fromRow(const Dataset &row);
    // jhdj of the batch's goods row; 0 when there is none.
    double purchasePrice(Database &db) const;
    // sl := quantity, je := quantity × purchase price. Returns the rows changed.
    int setQuantity(Database &db, double quantity) const;
    // sl := sl + quantity, je := je + quantity × purchase price.
    void addQuantity(Database &db, double quantity) const;
};
