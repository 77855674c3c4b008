#include "platform/preparedreport.h"

#include "data/errors.h"
#include "data/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

QStringList PreparedPage::texts() const
{
    QStringList out;
    for (const ReportObject &o : objects)
        if (o.kind == ReportObject::Kind::Text)
            out << o.text;
    return out;
}

QPageLayout PreparedReport::pageLayout() const
{
    const QSizeF sheet = landscape ? pageSize.transposed() : pageSize;
    return QPageLayout(QPageSize(sheet, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace
{

QString notWritten(const QString &path, const QString &why)
{
    return QStringLiteral("文件 %1 没有写成，原来的文件没有改变。%2")
        .arg(QDir::toNativeSeparators(path), why);
}

QPen penFor(double lineWidthMm, double scale)
{
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, lineWidthMm * scale));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

QFont ReportQFont(const ReportFont &font, double pixelsPerMm)
{
    QFont f;
    f.setFamilies({font.family, QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                   QStringLiteral("WenQuanYi Micro Hei")});
    // Points to device pixels by the device's own scale, whatever resolution Qt assumes.
    f.setPixelSize(std::max(1, int(std::lround(font.size * 25.4 / 72 * pixelsPerMm))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

int ReportTextFlags(const ReportObject &o)
{
    int flags = o.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    flags |= o.align == ReportObject::HAlign::Left     ? Qt::AlignLeft
             : o.align == ReportObject::HAlign::Center ? Qt::AlignHCenter
                                                       : Qt::AlignRight;
    flags |= o.valign == ReportObject::VAlign::Top      ? Qt::AlignTop
             : o.valign == ReportObject::VAlign::Center ? Qt::AlignVCenter
                                                        : Qt::AlignBottom;
    return flags;
}

QRectF ReportTextRect(const QRectF &cell, double pixelsPerMm)
{
    // A little room inside a cell's frame.
    return cell.normalized().adjusted(0.5 * pixelsPerMm, 0, -0.5 * pixelsPerMm, 0);
}

namespace
{

bool fitsIn(const QFontMetricsF &fm, const QRectF &room, int flags, const QString &text)
{
    const QRectF need = fm.boundingRect(room, flags, text);
    return need.width() <= room.width() + 0.5 && need.height() <= room.height() + 0.5;
}

// The lines of a wrapping text that fit the room's height, the last one cut with "…".
QString cutToRoom(const QFont &font, const QRectF &room, int flags, const QString &text)
{
    const QFontMetricsF fm(font);
    if (!(flags & Qt::TextWordWrap))
        return fm.elidedText(text, Qt::ElideRight, room.width());
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    double height = 0;
    int restFrom = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        if (height + fm.height() > room.height() + 0.5 && !lines.isEmpty())
            break;
        height += fm.height();
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        restFrom = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (lines.isEmpty())
        return {};
    if (restFrom < text.size())
        lines.last() =
            fm.elidedText(lines.last() + text.mid(restFrom), Qt::ElideRight, room.width());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ReportFittedText FitReportText(const ReportObject &o, const QRectF &room, double pixelsPerMm)
{
    ReportFittedText fitted{ReportQFont(o.font, pixelsPerMm), o.text, true};
    const int flags = ReportTextFlags(o);
    if (o.text.isEmpty() || fitsIn(QFontMetricsF(fitted.font), room, flags, o.text))
        return fitted;
    // Smaller by quarter points: the largest size at which the whole text fits.
    const double smallest = std::min(o.font.size, ReportMinimumFontSize);
    ReportFont font = o.font;
    for (double size = o.font.size - 0.25; size >= smallest - 1e-9; size -= 0.25) {
        font.size = size;
        fitted.font = ReportQFont(font, pixelsPerMm);
        if (fitsIn(QFontMetricsF(fitted.font), room, flags, o.text))
            return fitted;
    }
    font.size = smallest;
    fitted.font = ReportQFont(font, pixelsPerMm);
    fitted.text = cutToRoom(fitted.font, room, flags, o.text);
    fitted.whole = false;
    return fitted;
}

void PaintReportObject(QPainter &painter, const ReportObject &o, const QRectF &r,
                       double pixelsPerMm, const QColor &textColor)
{
    const double k = pixelsPerMm;
    const QRectF n = r.normalized();
    switch (o.kind) {
    case ReportObject::Kind::Line:
        painter.setPen(penFor(o.lineWidth, k));
        painter.drawLine(QLineF(r.topLeft(), r.topLeft() + QPointF(r.width(), r.height())));
        return;
    case ReportObject::Kind::Frame:
        painter.setPen(penFor(o.lineWidth, k));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(n);
        return;
    case ReportObject::Kind::Text:
        break;
    }
    if (!o.borders.isEmpty()) {
        painter.setPen(penFor(o.lineWidth, k));
        if (o.borders.contains(QLatin1Char('l')))
            painter.drawLine(n.topLeft(), n.bottomLeft());
        if (o.borders.contains(QLatin1Char('t')))
            painter.drawLine(n.topLeft(), n.topRight());
        if (o.borders.contains(QLatin1Char('r')))
            painter.drawLine(n.topRight(), n.bottomRight());
        if (o.borders.contains(QLatin1Char('b')))
            painter.drawLine(n.bottomLeft(), n.bottomRight());
    }
    if (o.text.isEmpty())
        return;
    const QRectF room = ReportTextRect(n, k);
    const ReportFittedText fitted = FitReportText(o, room, k);
    painter.setFont(fitted.font);
    painter.setPen(textColor);
    // Text never spills over its neighbours.
    painter.save();
    painter.setClipRect(n);
    painter.drawText(room, ReportTextFlags(o), fitted.text);
    painter.restore();
}

void PreparedReport::paintPage(QPainter &painter, int page, double dpi) const
{
    if (page < 0 || page >= pages.size())
        return;
    const double k = dpi / 25.4; // device pixels per millimetre
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ReportObject &o : pages.at(page).objects)
        PaintReportObject(painter, o, QRectF(o.x * k, o.y * k, o.w * k, o.h * k), k);
    painter.restore();
}

void PreparedReport::print(QPrinter &printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    int from = 1, to = int(pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("无法开始打印"));
    const double dpi = printer.resolution();
    for (int p = from; p <= to; ++p) {
        if (p > from)
            printer.newPage();
        paintPage(painter, p - 1, dpi);
    }
    painter.end();
}

void PreparedReport::writePdf(const QString &path) const
{
    SafeFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(notWritten(path, file.errorString()));
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(300);
        pdf.setPageLayout(pageLayout());
        QPainter painter;
        if (!painter.begin(&pdf))
            throw AppError(notWritten(path, file.errorString()));
        for (int p = 0; p < pages.size(); ++p) {
            if (p > 0)
                pdf.newPage();
            paintPage(painter, p, pdf.resolution());
        }
        painter.end();
    }
    if (!file.commit())
        throw AppError(notWritten(path, file.errorString()));
}

QImage PreparedReport::pageImage(int page, double dpi) const
{
    const double k = dpi / 25.4;
    QImage image(QSize(int(std::ceil(pageSize.width() * k)), int(std::ceil(pageSize.height() * k))),
                 QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dpi);
    return image;
}

QStringList PreparedReport::writeImages(const QString &path, const char *format, double dpi) const
{
    QStringList files;
    const QFileInfo info(path);
    for (int p = 0; p < pages.size(); ++p) {
        QString name = path;
        if (pages.size() > 1) {
            const QString suffix = info.suffix();
            const QString base =
                suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
            name = base + QStringLiteral("_%1").arg(p + 1) +
                   (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        }
        SafeFile file(name);
        if (!file.open(QIODevice::WriteOnly) || !pageImage(p, dpi).save(&file, format) ||
            !file.commit())
            throw AppError(notWritten(name, file.errorString()));
        files << name;
    }
    return files;
}
