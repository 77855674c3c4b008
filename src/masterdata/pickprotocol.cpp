/*
 * Runs the shared pick protocol behind the master-data pick lists. pickStart decides how to begin
 * from whether the lookup dataset is open and how many rows it holds. pickEnd decides the outcome
 * from the dialog's result and whether a row is still there. The pick wrappers only choose the
 * dataset, the single-match rule and the dialog to build, and the dialog is built only when the
 * list must be shown. pickPartyMatching opens the party lookup itself before running the protocol.
 */
#include "masterdata/pickprotocol.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "masterdata/goodspickdialog.h"
#include "masterdata/manufacturerpickdialog.h"
#include "masterdata/partypickdialog.h"
#include "masterdata/phrasepickdialog.h"
#include "masterdata/stockpickdialog.h"
#include "platform/pickdialog.h"
#include "platform/prompter.h"

PickOutcome runPick(Session &session, Dataset &lookup, bool takeSingleMatch,
                    const std::function<std::unique_ptr<QDialog>()> &makeDialog,
                    const CopyRow &copy)
{
    const bool open = lookup.active();
    // The count reads a long list to the end: it is read only when a single match is taken.
    int rows = 0;
    if (open && !lookup.isEmpty())
        rows = takeSingleMatch ? lookup.recordCount() : 2;
    switch (pickStart(open, rows, takeSingleMatch)) {
    case PickStart::NoMatch:
        return PickOutcome::NoMatch;
    case PickStart::TakeSingle:
        // The single row is made current before copy reads it.
        lookup.first();
        copy(lookup);
        return PickOutcome::TakenDirectly;
    case PickStart::ShowList:
        break;
    }
    std::unique_ptr<QDialog> dialog = makeDialog();
    const int result = session.prompter->execDialog(*dialog);
    // The dialog is destroyed before the outcome is decided and before copy reads the row.
    dialog.reset();
    // The dialog's own search reopens this same dataset, so an accepted dialog may leave it empty;
    // that case is not Chosen.
    const PickOutcome outcome = pickEnd(result == mrYes, lookup.active() && !lookup.isEmpty());
    if (outcome == PickOutcome::Chosen)
        copy(lookup);
    return outcome;
}

PickOutcome pickParty(Session &session, QWidget *owner, bool suppliers, const CopyRow &copy)
{
    // Set before runPick, so it is in place when the dialog is made and searches.
    session.PickSuppliers = suppliers;
    return runPick(
        session, session.dm->qdckh, true,
        [&] { return std::make_unique<PartyPickDialog>(session, owner); }, copy);
}

PickOutcome pickGoods(Session &session, QWidget *owner, const CopyRow &copy,
                      const std::function<void(GoodsPickDialog &)> &setup)
{
    return runPick(
        session, session.dm->qdcsp, false,
        [&] {
            auto d = std::make_unique<GoodsPickDialog>(session, owner);
            // setup adjusts the new dialog before the prompter runs it.
            if (setup)
                setup(*d);
            return d;
        },
        copy);
}

PickOutcome pickStockRow(Session &session, QWidget *owner, const CopyRow &copy)
{
    return runPick(
        session, session.dm->qdcsp, false,
        [&] { return std::make_unique<StockPickDialog>(session, owner); }, copy);
}

PickOutcome pickManufacturer(Session &session, QWidget *owner, const CopyRow &copy)
{
    return runPick(
        session, session.dm->qdccj, true,
        [&] { return std::make_unique<ManufacturerPickDialog>(session, owner); }, copy);
}

PickOutcome pickPhrase(Session &session, QWidget *owner, const CopyRow &copy)
{
    return runPick(
        session, session.dm->qzy, true,
        [&] { return std::make_unique<PhrasePickDialog>(session, owner); }, copy);
}

PickOutcome pickPartyMatching(Session &session, QWidget *owner, const QString &pattern,
                              bool suppliers, const CopyRow &copy)
{
    Dataset &q = session.dm->qdckh;
    // The matching lookup is opened into qdckh first, so runPick's row count sees its result.
    partyLookup(pattern, suppliers).openIn(q);
    const PickOutcome outcome = pickParty(session, owner, suppliers, copy);
    // Only NoMatch closes the lookup; a taken or chosen row leaves qdckh open on that row.
    if (outcome == PickOutcome::NoMatch)
        q.close();
    return outcome;
}
