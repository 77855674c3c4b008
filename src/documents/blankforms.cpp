/*
 * Chooses and runs the report templates for blank forms, statements and the first document, either
 * as a preview or in the designer.
 */
#include "documents/blankforms.h"

#include "data/session.h"
#include "data/settings.h"
#include "platform/prompter.h"

#include <QFileInfo>

QString selectBlankFormTemplate(const Settings &settings)
{
    // Only the exact off text "0" picks sdg_k.rmf; "1" and any other text pick sdg_ky.rmf.
    return settings.printLicenceNumber.isOffText() ? QStringLiteral("report/sdg_k.rmf")
                                                   : QStringLiteral("report/sdg_ky.rmf");
}

void printBlankForm(Session &session, EntryDocument &doc)
{
    // The preview runs only when the document preparation succeeds.
    if (prepareEntryDocumentPrint(session, doc))
        runReport(session, selectBlankFormTemplate(*session.settings), ReportAction::Preview);
}

void designBlankForm(Session &session)
{
    runReport(session, selectBlankFormTemplate(*session.settings), ReportAction::Design);
}

QString statementTemplate(DocumentKind kind)
{
    // Every kind other than Outbound uses sdgdzr.rmf.
    return kind == DocumentKind::Outbound ? QStringLiteral("report/sdgdz.rmf")
                                          : QStringLiteral("report/sdgdzr.rmf");
}

void designStatementTemplate(Session &session, DocumentKind kind)
{
    runReport(session, statementTemplate(kind), ReportAction::Design);
}

void designFirstDocumentTemplate(Session &session)
{
    const QString name = QStringLiteral("report/sdg.rmf");
    // When the template file is absent, the operator is told and the designer is not opened.
    if (!QFileInfo(templatePath(session, name)).isFile()) {
        session.prompter->message(QStringLiteral("报表模板没有找到！"));
        return;
    }
    runReport(session, name, ReportAction::Design);
}
