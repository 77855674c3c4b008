#pragma once
#include <QString>

class Dataset;
class TDemoDM;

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
    // jhdj of the batch's goods row (on qy); 0 when there is none.
    double purchasePrice(TDemoDM &dm) const;
    // sl := quantity, je := quantity × purchase price (on qup). Returns the rows changed.
    int setQuantity(TDemoDM &dm, double quantity) const;
    // sl := sl + quantity, je := je + quantity × purchase price (on qup).
    void addQuantity(TDemoDM &dm, double quantity) const;
};
