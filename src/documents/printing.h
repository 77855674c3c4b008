#pragma once
#include "domain/documents/posting.h"

#include <QString>
#include <functional>

class Session;
class TGlobal;

// Printing a sales or purchase document: the page ids of its lines, the print buffers tb_khb
// (one head per page) and tb_mxb (one row per line), and the report procedure that loads a
// template from the report folder and previews, prints or designs it.

enum class DocumentKind { Outbound, Inbound }; // "出库单" / "入库单"
enum class EntryTab { Sales, Purchase };
enum class ReportAction { Preview, Print, Design };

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

// The report procedure: the template (a name relative to the program folder, such as
// "report/sdg.rmf") is loaded, prepared from the print buffers and previewed or printed, or
// opened in the designer. A missing template is reported ("报表模板没有找到！") and nothing is
// shown; the designer opens a new template that it saves under the missing name.
// Returns false when nothing was previewed, printed or designed.
bool RunReport(Session &session, const QString &templateName, ReportAction action);
QString TemplatePath(const Session &session, const QString &templateName);

// "report/" + sdg or sdgr + nothing ("Y"), k ("k") or 3 (else) by stra2 + nothing ("1") or
// w (else) by strxkzh + ".rmf".
QString SelectDocumentTemplate(const TGlobal &settings, DocumentKind kind);
// str_gsmc + this: "销售单" / "销售退货单" (negative total), "入库单" / "入库退货单".
QString DocumentTitle(DocumentKind kind, double total);

// Page ids of the working lines (btnfh, btnfhr): djh + "_" + page, strdyhs lines a page, in
// iid order. Stops silently when the working lines (qsplsb) are closed or empty.
void AssignPrintPages(Session &session);
// The same for the saved document of the selected line-query row (btnfh2, btnfh2r). Stops
// silently when the line query (qdjcx) is closed or empty.
void AssignSavedPrintPages(Session &session);

// Fills the print buffers from the working lines (numbered already) and the tab's boxes.
void FillWorkingPrintTables(Session &session, EntryDocument &doc);
// Fills them from the saved document of the selected line-query row.
void FillSavedPrintTables(Session &session, DocumentKind kind);

// Steps shared by the preview and the blank form: refuses an empty header box, stamps the
// header on the working lines, numbers the pages and fills the buffers. False when it stopped.
bool PrepareEntryDocumentPrint(Session &session, EntryDocument &doc);

// "打印预览" of an entry tab (BitBtn3, BitBtn110).
void PreviewDocument(Session &session, EntryDocument &doc);
// The print without preview that posting runs when strdyf is "Y" (prt, prtr).
void PrintDocumentDirect(Session &session, EntryDocument &doc);
// "重打印" of a line-query tab (BitBtn16, BitBtn118): the document of the selected row.
void ReprintDocument(Session &session, EntryTab tab);
// "报表设计" of an entry tab (BitBtn31, BitBtn115).
void DesignDocumentTemplate(Session &session, DocumentKind kind);
