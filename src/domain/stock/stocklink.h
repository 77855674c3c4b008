#pragma once
#include <QtGlobal>

class Database;

// Each stock row (x_jxcb) carries in spiid the iid of its batch's goods row (x_spmcb), 0 while
// the batch has none: the stock report joins the two tables on it instead of on the seven key
// columns. The program writes it with every goods or stock row it adds; no trigger does.

// Links the stock row of goods row goodsIid's batch to it. Called after a goods row is added:
// its stock row may be new or older than it.
void linkStockRowToGoods(Database &db, qint64 goodsIid);

// Stock rows not linked to a goods row of their batch that exists (rows written by another
// tool, or before their goods row) are linked. Writes nothing when there are none.
void linkUnlinkedStockRows(Database &db);
