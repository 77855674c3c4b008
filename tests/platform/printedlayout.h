#pragma once
// Checks of printed pages as the printer gets them, measured in the fonts they are printed in.
#include "platform/preparedreport.h"

#include <QFontMetricsF>
#include <QStringList>

namespace printedlayout
{

// Every text that is not printed whole in its box (cut, or made smaller than the legible
// minimum), every two texts that cover each other and every object off the page.
inline QStringList layoutFaults(const PreparedReport &report)
{
    const double k = 300 / 25.4;
    QStringList faults;
    for (qsizetype pg = 0; pg < report.pages.size(); ++pg) {
        const QList<ReportObject> &objects = report.pages.at(pg).objects;
        const QString where = QString("page %1: ").arg(pg + 1);
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const ReportObject &o = objects.at(i);
            const QRectF box(o.x, o.y, o.w, o.h);
            if (box.left() < -0.01 || box.top() < -0.01 ||
                box.right() > report.pageSize.width() + 0.01 ||
                box.bottom() > report.pageSize.height() + 0.01)
                faults << where + "off the page: " + o.text;
            if (o.kind != ReportObject::Kind::Text || o.text.isEmpty())
                continue;
            const QRectF room = reportTextRect(QRectF(box.topLeft() * k, box.size() * k), k);
            const ReportFittedText fitted = fitReportText(o, room, k);
            const QRectF need =
                QFontMetricsF(fitted.font).boundingRect(room, fitted.flags, fitted.text);
            if (!fitted.whole || fitted.text != o.text || need.width() > room.width() + 1 ||
                need.height() > room.height() + 1)
                faults << where + "cut off: " + o.text;
            for (qsizetype j = i + 1; j < objects.size(); ++j) {
                const ReportObject &other = objects.at(j);
                if (other.kind != ReportObject::Kind::Text || other.text.isEmpty())
                    continue;
                const QRectF both = box.intersected(QRectF(other.x, other.y, other.w, other.h));
                if (both.width() > 0.05 && both.height() > 0.05)
                    faults << where + o.text + " over " + other.text;
            }
        }
    }
    return faults;
}

// The point size a text is printed in, at 300 dpi.
inline double printedPointSize(const ReportObject &o)
{
    const double k = 300 / 25.4;
    const QRectF room = reportTextRect(QRectF(o.x * k, o.y * k, o.w * k, o.h * k), k);
    return fitReportText(o, room, k).font.pixelSize() / k * 72 / 25.4;
}

} // namespace printedlayout
