/*
 * Ties one report template to the data module and the prompter: the template is loaded or started
 * new, laid out against freshly read print-buffer data into prepared_, and preview and print show
 * that prepared result. prepareReport must run before showPreparedReport or printPreparedReport,
 * which only read prepared_.
 */
#include "platform/report.h"

#include "platform/prompter.h"
#include "platform/reportdata.h"
#include "platform/reportdesigner.h"
#include "platform/reportengine.h"
#include "platform/reportpreview.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

Report::Report(DataModule &dm, Prompter &prompter) : dm_(dm), prompter_(prompter) {}

bool Report::loadFromFile(const QString &fileName)
{
    QString name = fileName;
    // Only a name with no suffix gains .rmf: "form" becomes "form.rmf", while "form.txt" is kept
    // as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".rmf");
    // Checked before loading, so a missing file leaves template_ and fileName_ untouched.
    if (!QFileInfo(name).isFile())
        return false;
    template_ = ReportTemplate::load(name);
    fileName_ = name;
    return true;
}

void Report::newTemplate(const QString &fileName)
{
    template_ = ReportTemplate();
    template_.title = QFileInfo(fileName).completeBaseName();
    fileName_ = fileName;
}

void Report::prepareReport()
{
    const ReportData data = ReportData::read(dm_, template_.masterDataset, template_.detailDataset);
    prepared_ = ReportEngine::prepare(template_, data, printDate_);
}

void Report::showPreparedReport()
{
    ReportPreview preview(prepared_, prompter_, prompter_.parentWidget());
    preview.setWindowTitle(QStringLiteral("打印预览 - ") + QFileInfo(fileName_).fileName());
    prompter_.execDialog(preview);
}

bool Report::printPreparedReport()
{
    QPrinter printer(QPrinter::HighResolution);
    prepared_.preparePrinter(printer);
    // The dialog opens with every prepared page selected and cannot range beyond them.
    printer.setFromTo(1, int(prepared_.pages.size()));
    QPrintDialog dialog(&printer, prompter_.parentWidget());
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, int(prepared_.pages.size()));
    if (prompter_.execDialog(dialog) != QDialog::Accepted)
        return false;
    // The operator's paper is used as chosen; a form larger than it is printed all the same,
    // after saying what will be missing.
    if (const QString warning = prepared_.paperWarning(printer); !warning.isEmpty())
        prompter_.message(warning);
    prepared_.print(printer);
    return true;
}

void Report::designReport()
{
    // The designer gets a reader bound to this data module, so it can read whichever master-detail
    // pair the template is switched to.
    ReportDesigner designer(
        template_, fileName_,
        [this](const QString &master, const QString &detail) {
            return ReportData::read(dm_, master, detail);
        },
        prompter_, prompter_.parentWidget());
    designer.setPrintDate(printDate_);
    prompter_.execDialog(designer);
    // Whatever the designer gives as its saved template replaces template_ once the dialog closes.
    template_ = designer.savedTemplate();
}
