#pragma once
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"

#include <QString>
#include <functional>
#include <memory>

class Dataset;
class QDialog;
class QWidget;
class Session;
class GoodsPickDialog;

using CopyRow = std::function<void(const Dataset &)>;

// The pick protocol (pickStart, pickEnd). The caller has run its lookup on `lookup` (the
// dialog's data-module dataset). Nothing found: stop. One row with takeSingleMatch: copy it at
// once. Otherwise the dialog made by makeDialog runs through the prompter and the current row is
// copied when it ends with 6 (accepted) and still holds a row. The dialog is freed before
// returning; the dataset stays open on the chosen row.
PickOutcome runPick(Session &session, Dataset &lookup, bool takeSingleMatch,
                    const std::function<std::unique_ptr<QDialog>()> &makeDialog,
                    const CopyRow &copy);

// The protocol for each pick list, on its dataset of the data module.
// Parties on qdckh: sets PickSuppliers, the kind the dialog's own search lists.
PickOutcome pickParty(Session &session, QWidget *owner, bool suppliers, const CopyRow &copy);
// Goods batches on qdcsp: the dialog also for a single row; setup adjusts its columns.
PickOutcome pickGoods(Session &session, QWidget *owner, const CopyRow &copy,
                      const std::function<void(GoodsPickDialog &)> &setup = {});
// Stock rows on qdcsp: the dialog also for a single row.
PickOutcome pickStockRow(Session &session, QWidget *owner, const CopyRow &copy);
// Manufacturers on qdccj and summary phrases on qzy.
PickOutcome pickManufacturer(Session &session, QWidget *owner, const CopyRow &copy);
PickOutcome pickPhrase(Session &session, QWidget *owner, const CopyRow &copy);

// Looks up the customers (or suppliers) whose name or search code matches the LIKE pattern on
// qdckh and runs the pick protocol on them; a lookup without a match is closed again.
PickOutcome pickPartyMatching(Session &session, QWidget *owner, const QString &pattern,
                              bool suppliers, const CopyRow &copy);
