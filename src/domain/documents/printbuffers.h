#pragma once
#include "domain/documents/posting.h"

#include <QString>
#include <functional>

class Session;

// What a printed sales or purchase document reads: the page ids of its lines and the print
// buffers tb_khb (one head per page) and tb_mxb (one row per line), filled from the working lines
// or from a saved document.

enum class DocumentKind { Outbound, Inbound }; // "出库单" / "入库单"
enum class EntryTab { Sales, Purchase };

// What a print of the document being entered reads from its entry tab: the header boxes that
// saving reads too (checked in the order date, number, party, then stamped on every line), and
// the document's kind.
struct EntryDocument : DocumentHeader {
    EntryTab tab = EntryTab::Sales;
    // The sales tab: the kind radio (rrb7 outbound, rrb8 inbound); the purchase tab: inbound.
    DocumentKind kind = DocumentKind::Outbound;
    // Runs once the header checks have passed: the sales tab sets its empty line editors
    // (Edit8, Edit9, Edit10, Edit57) to "0".
    std::function<void()> afterChecks;
    // Called with "0" when the total-amount panel was empty: the tab shows it in the panel.
    std::function<void(const QString &)> setTotalAmount;
};

// str_gsmc + this: "销售单" / "销售退货单" (negative total), "入库单" / "入库退货单".
QString documentTitle(DocumentKind kind, double total);

// Whether the working lines (qsplsb, the entry tab's grid) are open and hold a line.
bool workingLinesShown(Session &session);

// Page ids of the working lines (btnfh, btnfhr): djh + "_" + page, strdyhs lines a page, in
// iid order. Stops silently when the working lines (qsplsb) are closed or empty.
void assignPrintPages(Session &session);
// The same for the saved document of the selected line-query row (btnfh2, btnfh2r). Stops
// silently when the line query (qdjcx) is closed or empty.
void assignSavedPrintPages(Session &session);

// Fills the print buffers from the working lines (numbered already) and the tab's boxes.
void fillWorkingPrintTables(Session &session, EntryDocument &doc);
// Fills them from the saved document of the selected line-query row.
void fillSavedPrintTables(Session &session, DocumentKind kind);

// What a print of the working lines writes, as one write: with stampHeader first the header
// boxes on every working line (a preview; the date refused before anything is written), then
// the page ids (the working lines listed again) and the print buffers.
void fillWorkingPrint(Session &session, EntryDocument &doc, bool stampHeader);
