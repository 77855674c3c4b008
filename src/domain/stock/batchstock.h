#pragma once
#include <QString>

class Database;
class Dataset;

// One goods batch by its seven key columns, and the statements on its stock row (x_jxcb) that
// the opening-stock correction and the stocktaking share. Every stock row with this key is
// changed; the value follows the goods row's purchase price.
class BatchStock
{
public:
    QString spmc, xhgg, ph, yxrq, pzwj, sccj, scrq;

    // The key of a dataset's current row (fields of the same names).
    static BatchStock fromRow(const Dataset &row);

    // Binds :spmc ... :scrq of a statement.
    void bindKey(Dataset &q) const;
    // jhdj of the batch's goods row; 0 when there is none.
    double purchasePrice(Database &db) const;
    // sl := quantity, je := quantity × purchase price. Returns the rows changed.
    int setQuantity(Database &db, double quantity) const;
    // sl := sl + quantity, je := je + quantity × purchase price.
    void addQuantity(Database &db, double quantity) const;
};
