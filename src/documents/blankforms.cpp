#include "documents/blankforms.h"

#include "app/session.h"
#include "platform/prompter.h"
#include "settings/tglobal.h"

#include <QFileInfo>

QString SelectBlankFormTemplate(const TGlobal &settings)
{
    return settings.printLicenceNumber.isOffText() ? QStringLiteral("report/sdg_k.rmf")
                                                   : QStringLiteral("report/sdg_ky.rmf");
}

void PrintBlankForm(Session &session, EntryDocument &doc)
{
    if (PrepareEntryDocumentPrint(session, doc))
        RunReport(session, SelectBlankFormTemplate(*session.settings), ReportAction::Preview);
}

void DesignBlankForm(Session &session)
{
    RunReport(session, SelectBlankFormTemplate(*session.settings), ReportAction::Design);
}

QString StatementTemplate(DocumentKind kind)
{
    return kind == DocumentKind::Outbound ? QStringLiteral("report/sdgdz.rmf")
                                          : QStringLiteral("report/sdgdzr.rmf");
}

void DesignStatementTemplate(Session &session, DocumentKind kind)
{
    RunReport(session, StatementTemplate(kind), ReportAction::Design);
}

void DesignFirstDocumentTemplate(Session &session)
{
    const QString name = QStringLiteral("report/sdg.rmf");
    if (!QFileInfo(TemplatePath(session, name)).isFile()) {
        session.prompter->message(QStringLiteral("报表模板没有找到！"));
        return;
    }
    RunReport(session, name, ReportAction::Design);
}
