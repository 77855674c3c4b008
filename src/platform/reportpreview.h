#pragma once
#include <QPrintPreviewDialog>

class PreparedReport;
class Prompter;
class QPrintPreviewWidget;

// The preview window of a prepared report: the pages with zoom, page navigation, page setup
// and print, plus an export of the pages to a PDF file or to BMP or JPEG pictures.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    ReportPreview(const PreparedReport &report, Prompter &prompter, QWidget *parent = nullptr);

    QPrintPreviewWidget *previewWidget() const;
    const PreparedReport &preparedReport() const { return report_; }
    // Asks for a file and writes the pages there; the file's ending picks the kind.
    void exportPages();
    // Writes the pages to path by its ending (.pdf, .bmp, .jpg/.jpeg); false for another one.
    bool exportTo(const QString &path) const;

private:
    const PreparedReport &report_;
    Prompter &prompter_;
};
