#pragma once
#include "platform/preparedreport.h"
#include "platform/reporttemplate.h"

#include <QDate>
#include <QString>

class Prompter;
class DataModule;

// The report component of a form: holds one template, prepares it from the print buffers
// through the data module's report datasets, and shows, prints, exports or designs it.
class Report
{
public:
    Report(DataModule &dm, Prompter &prompter);

    // Loads a template file (".rmf" is added to a name without an ending). A missing file
    // answers false and leaves the template as it was; a file that is not a template throws.
    bool loadFromFile(const QString &fileName);
    QString fileName() const { return fileName_; }
    ReportTemplate &reportTemplate() { return template_; }
    // Starts a new, empty template that the designer will save under this name.
    void newTemplate(const QString &fileName);

    // The date [#date] prints.
    void setPrintDate(const QDate &date) { printDate_ = date; }

    // Reads the print buffers and lays out the pages.
    void prepareReport();
    const PreparedReport &preparedReport() const { return prepared_; }
    // The preview window with print and export (PDF, BMP, JPEG).
    void showPreparedReport();
    // The print dialog, then the pages; false when the dialog was cancelled.
    bool printPreparedReport();
    // The designer on the template, over what the print buffers hold now; saving writes the
    // template's file.
    void designReport();

private:
    DataModule &dm_;
    Prompter &prompter_;
    ReportTemplate template_;
    QString fileName_;
    QDate printDate_ = QDate::currentDate();
    PreparedReport prepared_;
};
