/*
 * Puts Qt's print preview dialog around a prepared report. Each paintRequested draws the report on
 * the printer that asks, whether that is the on-screen preview or a real print. An export action
 * added to the dialog's toolbar writes the pages to a PDF or image file. Failures in both paths go
 * through guarded with the prompter.
 */
#include "platform/reportpreview.h"

#include "platform/guard.h"
#include "platform/preparedreport.h"
#include "platform/prompter.h"

#include <QAction>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace
{
const QString ExportFilter =
    QStringLiteral("PDF 文件 (*.pdf);;BMP 图片 (*.bmp);;JPEG 图片 (*.jpg *.jpeg)");
const QString Overwrite = QStringLiteral("该文件已经存在，要覆盖吗？");
const QString WrongKind = QStringLiteral("只能导出为 PDF 文件、BMP 图片或 JPEG 图片！");
} // namespace

ReportPreview::ReportPreview(const PreparedReport &report, Prompter &prompter, QWidget *parent)
    : QPrintPreviewDialog(parent), report_(report), prompter_(prompter)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    // The report configures the dialog's printer before the preview paints for the first time.
    report.preparePrinter(*printer());
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) {
        guarded(prompter_, [&] {
            // The pages on screen are drawn through a picture engine; only the print itself
            // warns about a paper smaller than the form.
            const QPaintEngine *engine = p->paintEngine();
            // A null engine also skips the warning.
            if (engine && engine->type() != QPaintEngine::Picture)
                if (const QString warning = report_.paperWarning(*p); !warning.isEmpty())
                    prompter_.message(warning);
            report_.print(*p);
        });
    });
    // The action is added only if the dialog has a toolbar child to find.
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *exportAction = bar->addAction(QStringLiteral("导出"));
        exportAction->setObjectName(QStringLiteral("exportAction"));
        exportAction->setToolTip(QStringLiteral("导出为 PDF 文件、BMP 或 JPEG 图片"));
        connect(exportAction, &QAction::triggered, this,
                [this] { guarded(prompter_, [this] { exportPages(); }); });
    }
    resize(900, 700);
}

QPrintPreviewWidget *ReportPreview::previewWidget() const
{
    return findChild<QPrintPreviewWidget *>();
}

void ReportPreview::exportPages()
{
    const QString path = prompter_.saveFileName(QStringLiteral("导出"), QString(), ExportFilter);
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    // The ending is checked before the overwrite question, so a wrong ending never asks about
    // overwriting.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("bmp") &&
        suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg")) {
        prompter_.message(WrongKind);
        return;
    }
    if (QFileInfo::exists(path) && !prompter_.question(Overwrite))
        return;
    exportTo(path);
}

bool ReportPreview::exportTo(const QString &path) const
{
    // Lower-casing lets endings such as ".PDF" or ".JPG" match. For any other ending nothing is
    // written.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        report_.writePdf(path);
    else if (suffix == QLatin1String("bmp"))
        report_.writeImages(path, "BMP");
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        report_.writeImages(path, "JPG");
    else
        return false;
    return true;
}
