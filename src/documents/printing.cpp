/*
 * Drives report output for entry documents. It builds a template name from the document kind, the
 * paper layout and the licence setting. It checks and fills the print buffers, then loads the
 * template into a Report to design, preview or print it. The preview runs the header checks and an
 * optional afterChecks step before filling. The direct print and the reprint skip both.
 */
#include "documents/printing.h"

#include "data/datamodule.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/settings.h"
#include "platform/prompter.h"
#include "platform/report.h"

#include <QFileInfo>

namespace
{

const QString TemplateMissing = QStringLiteral("报表模板没有找到！");

// Checks the date, the number and the party in that order and stops at the first empty one, so
// only one message shows. The number and party messages use the sales or purchase wording of the
// tab.
bool headerComplete(Session &session, const EntryDocument &doc)
{
    const bool sales = doc.tab == EntryTab::Sales;
    const std::pair<const QString *, QString> checks[] = {
        {&doc.date, QStringLiteral("日期不能为空！")},
        {&doc.number,
         sales ? QStringLiteral("单据号不能为空！") : QStringLiteral("入库单号不能为空！")},
        {&doc.party,
         sales ? QStringLiteral("客户名称不能为空！") : QStringLiteral("供应商名称不能为空！")}};
    for (const auto &c : checks) {
        if (c.first->isEmpty()) {
            session.prompter->message(c.second);
            return false;
        }
    }
    return true;
}

} // namespace

QString templatePath(const Session &session, const QString &templateName)
{
    // The name is appended as it stands, so programDir has to end with a separator for the path to
    // be valid.
    return session.programDir + templateName;
}

bool runReport(Session &session, const QString &templateName, ReportAction action)
{
    Report report(*session.dm, *session.prompter);
    report.setPrintDate(session.today());
    const QString path = templatePath(session, templateName);
    bool found = false;
    try {
        // A false result counts as a missing template. A template that throws AppError is reported
        // with the error's text, and nothing runs.
        found = report.loadFromFile(path);
    } catch (const AppError &e) {
        // A damaged or hand-edited template: the operator learns which line and that nothing
        // was printed, rather than getting a blank page or an endless layout.
        session.prompter->error(
            e.text() + QLatin1Char('\n') +
            (action == ReportAction::Design
                 ? QStringLiteral("这个报表模板不能打开设计。请换回正确的模板文件。")
                 : QStringLiteral(
                       "报表没有打印。请改正这个报表模板或换回正确的模板文件后再打印。")));
        return false;
    }
    // Only the designer goes on without a template, with a new one named after the path. ".rmf" is
    // added when the name has no suffix, so "report/sdg" becomes "report/sdg.rmf", while
    // "report/sdg.rmf" is kept.
    if (!found) {
        if (action != ReportAction::Design) {
            session.prompter->message(TemplateMissing);
            return false;
        }
        report.newTemplate(QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".rmf")
                                                              : path);
    }
    // Design and Preview return true once shown; Print returns what printPreparedReport reports.
    switch (action) {
    case ReportAction::Design:
        report.designReport();
        return true;
    case ReportAction::Preview:
        report.prepareReport();
        report.showPreparedReport();
        return true;
    case ReportAction::Print:
        report.prepareReport();
        return report.printPreparedReport();
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

QString selectDocumentTemplate(const Settings &settings, DocumentKind kind)
{
    // Outbound starts from sdg and inbound from sdgr. An inbound document on Halves paper without
    // the licence number gives "report/sdgr3w.rmf". Outbound on any other layout with the licence
    // number gives "report/sdg.rmf".
    QString name = kind == DocumentKind::Outbound ? QStringLiteral("sdg") : QStringLiteral("sdgr");
    if (settings.paperLayout.value() == PaperLayout::A4ThirdsThreeLine)
        name += QLatin1Char('k');
    else if (settings.paperLayout.value() == PaperLayout::Halves)
        name += QLatin1Char('3');
    if (!settings.printLicenceNumber)
        name += QLatin1Char('w');
    return QStringLiteral("report/") + name + QStringLiteral(".rmf");
}

bool prepareEntryDocumentPrint(Session &session, EntryDocument &doc)
{
    // afterChecks runs only after both checks pass, so a refused header never reaches it.
    if (!workingLinesShown(session) || !headerComplete(session, doc))
        return false;
    if (doc.afterChecks)
        doc.afterChecks();
    // Passes true, where printDocumentDirect passes false and runs neither the header checks nor
    // afterChecks.
    fillWorkingPrint(session, doc, true);
    return true;
}

void previewDocument(Session &session, EntryDocument &doc)
{
    if (prepareEntryDocumentPrint(session, doc))
        runReport(session, selectDocumentTemplate(*session.settings, doc.kind),
                  ReportAction::Preview);
}

void printDocumentDirect(Session &session, EntryDocument &doc)
{
    if (!workingLinesShown(session))
        return;
    fillWorkingPrint(session, doc, false);
    runReport(session, selectDocumentTemplate(*session.settings, doc.kind), ReportAction::Print);
}

void reprintDocument(Session &session, EntryTab tab)
{
    const Dataset &query = session.dm->qdjcx;
    // Nothing happens unless qdjcx is open and has a current row.
    if (!query.active() || query.isEmpty())
        return;
    DocumentKind kind = DocumentKind::Inbound;
    // A sales-tab row prints as outbound unless its djlx is "入库单". Purchase-tab rows always print
    // as inbound.
    if (tab == EntryTab::Sales &&
        query.field(QStringLiteral("djlx")).asString() != QStringLiteral("入库单"))
        kind = DocumentKind::Outbound;
    // Pages are assigned before the saved tables are filled, and the result always goes to
    // preview, not straight to the printer.
    assignSavedPrintPages(session);
    fillSavedPrintTables(session, kind);
    runReport(session, selectDocumentTemplate(*session.settings, kind), ReportAction::Preview);
}

void designDocumentTemplate(Session &session, DocumentKind kind)
{
    runReport(session, selectDocumentTemplate(*session.settings, kind), ReportAction::Design);
}
