#include "platform/preparedreport.h"

#include "data/errors.h"
#include "data/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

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

QFont reportQFont(const ReportFont &font, double pixelsPerMm)
{
    // Points to device pixels by the device's own scale, whatever resolution Qt assumes.
    const int pixels = std::max(1, int(std::lround(font.size * 25.4 / 72 * pixelsPerMm)));
    // A report draws a few fonts over and over: each made once, so that Qt matches its family
    // list to an installed font once rather than for every text of every page.
    using Key = std::tuple<QString, int, bool, bool, bool>;
    // Never destroyed: a font must not outlive the application, which ends before statics do.
    thread_local auto &made = *new std::map<Key, QFont>;
    const Key key{font.family, pixels, font.bold, font.italic, font.underline};
    if (const auto at = made.find(key); at != made.end())
        return at->second;
    // Only the stand-ins this machine has: Qt passes over the others when it matches, and a
    // preview records the font's whole family list with every text it draws.
    thread_local const QStringList standIns = [] {
        QStringList installed;
        for (const char *name : {"SimSun", "Noto Serif CJK SC", "Noto Sans CJK SC",
                                 "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"})
            if (QFontDatabase::hasFamily(QLatin1String(name)))
                installed << QLatin1String(name);
        return installed;
    }();
    QFont f;
    f.setFamilies(QStringList{font.family} + standIns);
    f.setPixelSize(pixels);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Sizes typed in the designer are few; the bound only keeps a long session's use small.
    if (made.size() >= 1024)
        made.clear();
    made.emplace(key, f);
    return f;
}

int reportTextFlags(const ReportObject &o)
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

QRectF reportTextRect(const QRectF &cell, double pixelsPerMm)
{
    // A little room inside a cell's frame.
    return cell.normalized().adjusted(0.5 * pixelsPerMm, 0, -0.5 * pixelsPerMm, 0);
}

namespace
{

// Where the text's lines lie in the room (from its top-left corner) when they fit there.
std::optional<QRectF> fittingBox(const QFontMetricsF &fm, const QRectF &room, int flags,
                                 const QString &text)
{
    const QRectF need = fm.boundingRect(room, flags, text);
    if (need.width() > room.width() + 0.5 || need.height() > room.height() + 0.5)
        return std::nullopt;
    return need.translated(-room.topLeft());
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

namespace
{

// The text in the largest size from `from` down to `smallest`, by quarter points, at which it
// fits the room with these flags.
std::optional<ReportFittedText> largestFitting(const ReportObject &o, double from, double smallest,
                                               const QRectF &room, int flags, double pixelsPerMm)
{
    ReportFont font = o.font;
    for (double size = from; size >= smallest - 1e-9; size -= 0.25) {
        font.size = size;
        const QFont f = reportQFont(font, pixelsPerMm);
        if (const auto box = fittingBox(QFontMetricsF(f), room, flags, o.text))
            return ReportFittedText{f, o.text, true, flags, *box};
    }
    return std::nullopt;
}

ReportFittedText fitWhole(const ReportObject &o, const QRectF &room, double pixelsPerMm)
{
    const double from = std::max(o.font.size, ReportMinimumFontSize);
    const int align = reportTextFlags(o) & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    const int oneLine = align | Qt::TextSingleLine;
    if (auto f = largestFitting(o, from, ReportMinimumFontSize, room, oneLine, pixelsPerMm))
        return *f;
    // Broken between words (a certificate number after its Chinese name) where that fits,
    // otherwise at any character.
    const int wrapped = align | Qt::TextWrapAnywhere;
    for (const int lines : {align | Qt::TextWordWrap, wrapped})
        if (auto f = largestFitting(o, from, ReportMinimumFontSize, room, lines, pixelsPerMm))
            return *f;
    ReportFont smallest = o.font;
    smallest.size = ReportMinimumFontSize;
    return {reportQFont(smallest, pixelsPerMm), o.text, true, wrapped, {}};
}

} // namespace

ReportFittedText fitReportText(const ReportObject &o, const QRectF &room, double pixelsPerMm)
{
    const int flags = reportTextFlags(o);
    if (o.keepWhole && !o.text.isEmpty())
        return fitWhole(o, room, pixelsPerMm);
    ReportFittedText fitted{reportQFont(o.font, pixelsPerMm), o.text, true, flags, {}};
    if (o.text.isEmpty())
        return fitted;
    if (const auto box = fittingBox(QFontMetricsF(fitted.font), room, flags, o.text)) {
        fitted.box = *box;
        return fitted;
    }
    // Smaller by quarter points: the largest size at which the whole text fits.
    const double smallest = std::min(o.font.size, ReportMinimumFontSize);
    if (auto f = largestFitting(o, o.font.size - 0.25, smallest, room, flags, pixelsPerMm))
        return *f;
    ReportFont font = o.font;
    font.size = smallest;
    fitted.font = reportQFont(font, pixelsPerMm);
    fitted.text = cutToRoom(fitted.font, room, flags, o.text);
    fitted.whole = false;
    return fitted;
}

size_t qHash(const ReportTextFits::Key &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font.family, key.font.size, key.font.bold,
                      key.font.italic, key.font.underline, key.flags, key.keepWhole, key.width,
                      key.height, key.pixelsPerMm);
}

const ReportFittedText &ReportTextFits::fit(const ReportObject &o, const QRectF &room,
                                            double pixelsPerMm)
{
    Key key{o.text,       o.font,        reportTextFlags(o), o.keepWhole,
            room.width(), room.height(), pixelsPerMm};
    auto at = fits_.constFind(key);
    if (at == fits_.constEnd())
        at = fits_.insert(std::move(key), fitReportText(o, room, pixelsPerMm));
    return *at;
}

namespace
{

// Whether a fitted text's lines lie inside its room, where Qt sets no clip of its own, and inside
// its cell with room to spare (a tenth of the font's size on every side, for any glyph reaching
// past its line), so that a clip would cut nothing.
bool liesInside(const ReportFittedText &fitted, const QRectF &room, const QRectF &cell)
{
    const QRectF &box = fitted.box; // from the room's top-left corner
    if (box.isEmpty())
        return false;
    // Qt counts a box touching the room's edge as inside: a text aligned left or top starts
    // exactly there. Its far edges are sums that may round either way, so they keep a margin.
    const bool inRoom = box.left() >= 0 && box.top() >= 0 && box.right() <= room.width() - 0.01 &&
                        box.bottom() <= room.height() - 0.01;
    const double spare = std::max(1.0, 0.1 * fitted.font.pixelSize());
    return inRoom &&
           cell.contains(box.translated(room.topLeft()).adjusted(-spare, -spare, spare, spare));
}

} // namespace

void paintReportObject(QPainter &painter, const ReportObject &o, const QRectF &r,
                       double pixelsPerMm, const QColor &textColor, ReportTextFits *fits)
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
    const QRectF room = reportTextRect(n, k);
    ReportFittedText own;
    const ReportFittedText &fitted =
        fits ? fits->fit(o, room, k) : (own = fitReportText(o, room, k));
    // Set again only when it changes: each setting makes the painter match the font anew, and
    // a preview records every change of font, pen and clip for every page.
    if (painter.font() != fitted.font)
        painter.setFont(fitted.font);
    // Text takes only its pen's colour, so the border's pen of that colour serves as it is.
    if (painter.pen().style() != Qt::SolidLine || painter.pen().brush() != QBrush(textColor))
        painter.setPen(textColor);
    // Free text never spills over its neighbours; a text kept whole stays within its cell's
    // width by wrapping, and is printed whole even where its lines need more than the height.
    const bool clip = !o.keepWhole && !liesInside(fitted, room, n);
    if (clip) {
        painter.save();
        painter.setClipRect(n);
    }
    // Qt would clip a text longer than its room to the room itself: one kept whole is not clipped
    // at all, and so never cut.
    painter.drawText(room, fitted.flags | (o.keepWhole ? Qt::TextDontClip : 0), fitted.text);
    if (clip)
        painter.restore();
}

void PreparedReport::paintPage(QPainter &painter, int page, double dpi, ReportTextFits *fits) const
{
    if (page < 0 || page >= pages.size())
        return;
    const double k = dpi / 25.4; // device pixels per millimetre
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ReportObject &o : pages.at(page).objects)
        paintReportObject(painter, o, QRectF(o.x * k, o.y * k, o.w * k, o.h * k), k, Qt::black,
                          fits);
    painter.restore();
}

void PreparedReport::preparePrinter(QPrinter &printer) const
{
    printer.setFullPage(true);
    if (printer.setPageLayout(pageLayout()))
        return;
    // A queue without custom sizes refuses the exact sheet; one of its own of the same size
    // (named differently, or a hair off) is the same paper.
    const QPageLayout wanted = pageLayout();
    const QSizeF sheet = wanted.pageSize().size(QPageSize::Millimeter);
    for (const QPageSize &offered : QPrinterInfo(printer).supportedPageSizes()) {
        const QSizeF size = offered.size(QPageSize::Millimeter);
        if (std::abs(size.width() - sheet.width()) < 1 &&
            std::abs(size.height() - sheet.height()) < 1 &&
            printer.setPageLayout(QPageLayout(offered, wanted.orientation(), QMarginsF())))
            return;
    }
    printer.setPageOrientation(wanted.orientation());
}

QString PreparedReport::paperWarning(const QPrinter &printer) const
{
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    if (pageSize.width() <= paper.width() + 0.5 && pageSize.height() <= paper.height() + 0.5)
        return {};
    return QStringLiteral("单据的大小(%1×%2 毫米)超过了所选的纸张(%3×%4 毫米)，超出纸张的部分"
                          "打印不出来。请在打印对话框中选择足够大的纸张，或改用横向。")
        .arg(qRound(pageSize.width()))
        .arg(qRound(pageSize.height()))
        .arg(qRound(paper.width()))
        .arg(qRound(paper.height()));
}

void PreparedReport::print(QPrinter &printer) const
{
    // Drawn from the sheet's corner, whatever margins the paper was chosen with.
    printer.setFullPage(true);
    int from = 1, to = int(pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("无法开始打印"));
    const double dpi = printer.resolution();
    ReportTextFits fits;
    for (int p = from; p <= to; ++p) {
        if (p > from)
            printer.newPage();
        paintPage(painter, p - 1, dpi, &fits);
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
        ReportTextFits fits;
        for (int p = 0; p < pages.size(); ++p) {
            if (p > 0)
                pdf.newPage();
            paintPage(painter, p, pdf.resolution(), &fits);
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
