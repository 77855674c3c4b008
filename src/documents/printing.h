#pragma once
#include "domain/documents/printbuffers.h"

#include <QString>
#include <functional>

class Session;
class Settings;

// Printing a sales or purchase document: the report procedure that loads a template from the
// report folder and previews, prints or designs it over the print buffers.

enum class ReportAction { Preview, Print, Design };

// The report procedure: the template (a name relative to the program folder, such as
// "report/sdg.rmf") is loaded, prepared from the print buffers and previewed or printed, or
// opened in the designer. A missing template is reported ("报表模板没有找到！") and nothing is
// shown; the designer opens a new template that it saves under the missing name.
// Returns false when nothing was previewed, printed or designed.
bool runReport(Session &session, const QString &templateName, ReportAction action);
QString templatePath(const Session &session, const QString &templateName);

// "report/" + sdg or sdgr + nothing ("Y"), k ("k") or 3 (else) by stra2 + nothing ("1") or
// w (else) by strxkzh + ".rmf".
QString selectDocumentTemplate(const Settings &settings, DocumentKind kind);

// Steps shared by the preview and the blank form: refuses an empty header box, stamps the
// header on the working lines, numbers the pages and fills the buffers. False when it stopped.
bool prepareEntryDocumentPrint(Session &session, EntryDocument &doc);

// "打印预览" of an entry tab (BitBtn3, BitBtn110).
void previewDocument(Session &session, EntryDocument &doc);
// The print without preview that posting runs when strdyf is "Y" (prt, prtr).
void printDocumentDirect(Session &session, EntryDocument &doc);
// "重打印" of a line-query tab (BitBtn16, BitBtn118): the document of the selected row.
void reprintDocument(Session &session, EntryTab tab);
// "报表设计" of an entry tab (BitBtn31, BitBtn115).
void designDocumentTemplate(Session &session, DocumentKind kind);
