#pragma once
#include "platform/reporttemplate.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>

class QPainter;
class QPrinter;

// The font a text object is drawn in on a device with this many pixels per millimetre. Templates
// name Windows fonts (宋体); where one is missing a CJK font stands in for the whole text, so
// that Latin letters and digits do not come from another, wider font.
QFont ReportQFont(const ReportFont &font, double pixelsPerMm);
// The text flags PaintReportObject draws a text object with, and the rectangle inside the cell.
int ReportTextFlags(const ReportObject &o);
QRectF ReportTextRect(const QRectF &cell, double pixelsPerMm);

// Draws one object into r (device pixels; a line runs from r's top-left corner by r's size).
void PaintReportObject(QPainter &painter, const ReportObject &o, const QRectF &r,
                       double pixelsPerMm, const QColor &textColor = Qt::black);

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
    QList<PreparedPage> pages;

    // The printer's sheet and orientation for pages of this size, without margins: the
    // template's margins are part of the page.
    QPageLayout pageLayout() const;

    // Paints one page on a device of the given resolution whose origin is the sheet's corner.
    void paintPage(QPainter &painter, int page, double dpi) const;
    // Prints every page within the printer's page range.
    void print(QPrinter &printer) const;
    // Throws AppError when the file cannot be written.
    void writePdf(const QString &path) const;
    QImage pageImage(int page, double dpi = 150) const;
    // One picture per page ("BMP", "JPG"): the path itself for a single page, otherwise the path
    // with "_1", "_2" ... before its ending. Returns the files written; throws AppError on failure.
    QStringList writeImages(const QString &path, const char *format, double dpi = 150) const;
};
