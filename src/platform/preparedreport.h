#pragma once
#include "platform/reporttemplate.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>
#include <memory>

class QPainter;
class QPrinter;

// The font a text object is drawn in on a device with this many pixels per millimetre. Templates
// name Windows fonts (宋体); where one is missing a CJK font stands in for the whole text, so
// that Latin letters and digits do not come from another, wider font.
QFont reportQFont(const ReportFont &font, double pixelsPerMm);
// The text flags paintReportObject draws a text object with, and the rectangle inside the cell.
int reportTextFlags(const ReportObject &o);
QRectF reportTextRect(const QRectF &cell, double pixelsPerMm);

class ReportTextLines;

// The smallest size, in points, a text is made smaller to; a template's smaller size stays for
// free text, while a text kept whole is never printed smaller.
constexpr double ReportMinimumFontSize = 6;

// A text object as it is drawn in the room of its cell (device pixels): in the template's font
// where the text fits, otherwise in the largest smaller size down to ReportMinimumFontSize at
// which it fits (on its lines, for a wrapping text: the cell's height stays).
// Free text that does not fit even then is cut after its last whole character with "…" (whole is
// false), and never reaches past its cell. A text kept whole (ReportObject::keepWhole) is never
// cut: on one line where it fits at the minimum size, otherwise wrapped at any character inside
// its cell's width, in the largest size whose lines fit the cell's height, or at the minimum size
// on as many lines as it takes.
struct ReportFittedText {
    QFont font;
    QString text;
    bool whole = true;
    int flags = 0; // the text flags to draw it with
    // Where the lines of a text that fits lie, from the room's top-left corner; empty for a
    // text that does not fit.
    QRectF box;
    // The text laid out in the painter's font as it was measured or last drawn. Kept once the
    // text is drawn a second time (a title, a column heading, a unit repeated on every page), so
    // that it is laid out once for all of them; a text drawn once keeps nothing, so that a long
    // print holds no layout of each of its lines.
    std::shared_ptr<const ReportTextLines> lines;
    int timesDrawn = 0;
};
ReportFittedText fitReportText(const ReportObject &o, const QRectF &room, double pixelsPerMm);

// The fitted texts of one output of a report (a preview, a print, a file): a column's title, a
// header's label or a value repeated in the same kind of cell is measured once for all pages.
class ReportTextFits
{
public:
    // With the painter the text is drawn with, it is laid out once for both its fit and its
    // drawing.
    ReportFittedText &fit(const ReportObject &o, const QRectF &room, double pixelsPerMm,
                          QPainter *painter = nullptr);

private:
    struct Key {
        QString text;
        ReportFont font;
        int flags;
        bool keepWhole;
        double width, height, pixelsPerMm;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed);
    QHash<Key, ReportFittedText> fits_;
};

// Draws one object into r (device pixels; a line runs from r's top-left corner by r's size);
// fits, when given, keeps the fitted texts for the next objects.
void paintReportObject(QPainter &painter, const ReportObject &o, const QRectF &r,
                       double pixelsPerMm, const QColor &textColor = Qt::black,
                       ReportTextFits *fits = nullptr);

// A page ready to print: the template's objects placed on the page (millimetres from the
// sheet's top-left corner) with their placeholders filled in.
struct PreparedPage {
    QList<ReportObject> objects;
    // The texts of the page, in placing order.
    QStringList texts() const;
};

// The pages a report prepared, and their output: painting, printing, PDF, pictures.
class PreparedReport
{
public:
    QSizeF pageSize{210, 297}; // as drawn, millimetres
    // The sheet turned (the template's landscape): the sheet is pageSize's height wide.
    bool landscape = false;
    QList<PreparedPage> pages;

    // The printer's sheet and orientation, without margins (the template's margins are part of
    // the page): the template's sheet as it names it. A sheet wider than high that is not turned
    // (a 241 x 93 mm continuous form) stays that wide across the printer, never turned upright.
    QPageLayout pageLayout() const;

    // Sets the printer to the template's sheet and orientation before the operator sees the
    // print dialog; a printer that takes no sheet of that size gets the template's orientation
    // on its own paper.
    void preparePrinter(QPrinter &printer) const;
    // The warning for a form larger than the printer's paper, or nothing when it fits.
    QString paperWarning(const QPrinter &printer) const;

    // Paints one page on a device of the given resolution whose origin is the sheet's corner;
    // fits, when given, keeps the fitted texts for the next pages.
    void paintPage(QPainter &painter, int page, double dpi, ReportTextFits *fits = nullptr) const;
    // Prints every page within the printer's page range on the paper the printer is set to (the
    // operator's choice in the print dialog), at full size from the sheet's top-left corner.
    void print(QPrinter &printer) const;
    // Throws AppError when the file cannot be written.
    void writePdf(const QString &path) const;
    QImage pageImage(int page, double dpi = 150) const;
    // One picture per page ("BMP", "JPG"): the path itself for a single page, otherwise the path
    // with "_1", "_2" ... before its ending. Returns the files written; throws AppError on failure.
    QStringList writeImages(const QString &path, const char *format, double dpi = 150) const;
};
