#pragma once
#include "domain/listquery.h"

#include <QString>

class Dataset;

// What the operator asks of the stock report: the filters and the order of the list.
struct StockReportRequest {
    QString name{};  // contained in the goods name
    QString model{}; // contained in the model (规格); no condition when empty
    enum class Quantity { All, AboveZero, ZeroOrBelow } quantity = Quantity::All;
    enum class Order { NameAndModel, ExpiryDate, BatchNumber } order = Order::NameAndModel;
};

// The stock rows (x_jxcb) with their goods rows (x_spmcb): a stock row without a goods row is
// neither listed nor counted.
//  - list: sccj, scrq, ph, yxrq, pzwj, spmc, xhgg, dw, jx, sl and kcje2, the quantity times the
//    purchase price rounded to two decimals, in the requested order (name and model in pinyin
//    order; expiry date or batch number as text);
//  - totals: one row, expr1001 the total quantity and expr1002 the unrounded total of quantity
//    times purchase price, over exactly the listed rows (both 0 without rows).
// Both join on the stock row's link to its goods row: linkUnlinkedStockRows first.
ListQuery stockReportStatements(const StockReportRequest &request);

struct StockTotals {
    double quantity = 0;
    double value = 0;
};
// Runs the totals statement on q and closes it again.
StockTotals readStockTotals(Dataset &q, const BoundQuery &totals);
