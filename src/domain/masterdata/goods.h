#pragma once
#include "domain/batchkey.h"
#include "domain/listquery.h"

#include <QString>

class Dataset;
class DataModule;

// One goods row as the editor or the modify dialog holds it.
struct GoodsBatch {
    BatchKey key;
    QString dw;      // unit
    QString jx;      // production licence number
    double dj = 0;   // sale price
    double jhdj = 0; // purchase price
};

// The goods list: every goods row, in entry order.
BoundQuery allGoodsList();
// Goods whose name contains name and, when model is not empty, whose model (规格) contains
// model, in entry order.
BoundQuery goodsSearch(const QString &name, const QString &model);

// The writes run statements of their own on dm's connection.

// Sets or clears the selection flag of every goods row.
void setAllGoodsSelected(DataModule &dm, bool selected);

// Adds the batch with a stock row of quantity 0, or replaces the goods row(s) of an existing
// batch (new iid, selection cleared) and leaves its stock row as it is. One transaction.
void saveGoodsBatch(DataModule &dm, const GoodsBatch &batch);

enum class ModifyOutcome {
    Done,
    KeyTaken // another batch already has the new key; nothing was written
};
// Gives goods row iid the values of batch (its unit excepted) and moves its stock row, quantity
// and value included, to the new key. One transaction. A new key that another batch already
// holds is refused: two rows of one key would both move at every posting.
ModifyOutcome modifyGoodsBatch(DataModule &dm, qint64 iid, const BatchKey &oldKey,
                               const GoodsBatch &batch);

// Deletes a batch's goods rows and stock row. One transaction.
void deleteGoodsBatch(DataModule &dm, const BatchKey &key);
// The number of goods rows whose selection flag is set.
int countSelectedGoods(DataModule &dm);
// Deletes every selected goods row with its stock row. One transaction.
void deleteSelectedGoods(DataModule &dm);
