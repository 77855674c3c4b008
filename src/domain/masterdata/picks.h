#pragma once
#include "data/batchindex.h"
#include "domain/listquery.h"

#include <QString>

class Database;

// How a pick ended. A caller copies the dataset's current row for TakenDirectly and Chosen.
enum class PickOutcome {
    NoMatch,       // the lookup found nothing; no dialog was shown
    TakenDirectly, // exactly one row, taken without a dialog
    Chosen,        // the operator accepted a row in the dialog
    Left           // the operator left the dialog in any other way
};
inline bool picked(PickOutcome o)
{
    return o == PickOutcome::TakenDirectly || o == PickOutcome::Chosen;
}

// What a pick does with the lookup's rows before any dialog: nothing found (or the lookup is
// not open) ends it, one row is taken at once when single matches are taken, otherwise the
// list is shown. rows is the count found, or any count above 1 where it was not counted.
enum class PickStart { NoMatch, TakeSingle, ShowList };
PickStart pickStart(bool open, int rows, bool takeSingleMatch);
// How a pick ends after its list: accepted over a row that is still there (a delete or a
// search in the list may have emptied it) is Chosen, anything else Left.
PickOutcome pickEnd(bool accepted, bool rowLeft);

// The lookups of the pick lists, as each list's dataset opens them. The patterns are LIKE
// patterns escaped with '\' (domain/likepatterns.h).

// Customers (or suppliers) whose name or search code matches, by pinyin of the name.
BoundQuery partyLookup(const QString &pattern, bool suppliers);
// Manufacturers whose name or search code matches, in entry order.
BoundQuery manufacturerLookup(const QString &pattern);
// Stock rows (x_jxcb) whose name or model matches, by pinyin of name and model, then batch.
BoundQuery stockRowLookup(const QString &pattern);
// Summary phrases that match, by pinyin.
BoundQuery phraseLookup(const QString &pattern);
// Goods batches with their stock whose name, search code, model or batch number matches, in the
// order the goods list's radios choose (BatchIndex answers the same search in memory).
BoundQuery goodsBatchLookup(const QString &pattern, BatchIndex::Order order);

// Deletes one summary phrase.
void deletePhrase(Database &db, qint64 iid);
