#pragma once
#include "domain/documents/posting.h"
#include "rawtwins.h"

#include <benchmark/benchmark.h>

class QWidget;

// The two entry tabs as the benchmarks fill them: the boxes and buttons of each, by name.
struct EntrySide {
    bool sales;
    const char *tab; // the tab sheet
    // The header boxes and the totals panels.
    const char *date, *number, *party, *phone, *address, *manualNumber, *biller, *salesperson,
        *storage, *totalQuantity, *totalAmount;
    const char *model, *pick; // the goods box and its ">>>"
    // "保存整张单据", "删除整张单据", "打印预览"
    const char *save, *remove, *preview;
};
extern const EntrySide SalesSide, PurchaseSide;
// By the benchmarks' argument "side": 0 sales, 1 purchase.
const EntrySide &entrySide(qint64 side);

// The goods pick of the side's tab: the typed name, the list shown and painted, its first row
// taken. The index of the batches is in memory before, and a first pick runs untimed.
void goodsPick(benchmark::State &state, const EntrySide &side, QWidget &tab);

// Waits, untimed, until the index of the batches is in memory, as the twins build theirs before
// they are timed: a pick while the load after login still runs searches with SQL.
void loadBatchIndex();

// Fills the working table with lines of different recent batches (20 unless told) for a new
// document number of the side, as the entry tab leaves them, and returns the header the tab's
// boxes would hold.
RawTwins::Header workingDocument(int serial, bool sales = true, int lines = 20);

// The header as the tab's boxes hold it.
DocumentHeader boxes(const RawTwins::Header &h);

// Puts the header into the tab's boxes and its totals panels, and lists the working lines in
// the tab's grid, as the entry of the lines leaves the tab, painted.
void showInTab(const EntrySide &side, const RawTwins::Header &h);
