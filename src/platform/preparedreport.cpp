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

// A text laid out as QPainter::drawText(rect, flags, text) lays it out, for a room of one size, in
// one font and direction: drawn from here at any room of that size, it gives the same text items
// at the same places, without shaping the text again.
class ReportTextLines
{
public:
    // whole: every line, as drawText lays a text out to measure it; otherwise only those that
    // fill the room, as it does to draw a text it may clip.
    // font: the painter's font as QPainter::font() gives it, made for the painter's device.
    ReportTextLines(const QString &text, const QFont &font, const QPainter &painter,
                    const QSizeF &room, int flags, bool whole)
        : font_(font), direction_(painter.layoutDirection()), dpi_(painter.device()->logicalDpiY()),
          layout_(shown(text, flags), font_)
    {
        QTextOption option;
        option.setTextDirection(direction_);
        option.setAlignment(Qt::AlignLeft); // aligned line by line below
        if (flags & Qt::TextWrapAnywhere)
            option.setWrapMode(QTextOption::WrapAnywhere);
        layout_.setTextOption(option);
        layout_.setCacheEnabled(true);
        const bool wrap = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
        const bool dontClip = flags & Qt::TextDontClip;
        const double lineWidth = wrap ? std::max(0.0, room.width()) : double(0x01000000);
        const double leading = QFontMetricsF(font_).leading();
        height_ = -leading;
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(lineWidth);
            // Lines start on whole pixels.
            height_ = std::ceil(height_ + leading);
            line.setPosition(QPointF(0, height_));
            height_ += line.ascent() + line.descent();
            width_ = std::max(width_, line.naturalTextWidth());
            if (!whole && !dontClip && height_ >= room.height())
                break;
        }
        layout_.endLayout();
    }

    // Whether these are the lines drawText would lay out with the painter's font now.
    bool matches(const QPainter &painter) const
    {
        // Fonts that differ only in the device's resolution compare equal, and a picture
        // records the resolution with each text.
        return painter.layoutDirection() == direction_ && painter.font() == font_ &&
               painter.device()->logicalDpiY() == dpi_;
    }

    // Whether drawText lays the text out as this does: no decorations (drawn after each line),
    // nothing that runs right to left (measured and drawn in the same order, a line aligned
    // right placed by its advance alone) and no string of length variants.
    static bool canLayOut(const QString &text, const QFont &font, Qt::LayoutDirection direction)
    {
        if (direction == Qt::RightToLeft || font.underline() || font.overline() || font.strikeOut())
            return false;
        return std::none_of(text.begin(), text.end(), [](QChar c) {
            switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirAN:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
                return true;
            default:
                return c == QChar(0x9c);
            }
        });
    }

    // Where drawText puts the lines in the room r.
    QRectF bounds(const QRectF &r, int flags) const
    {
        const QPointF off = offset(r, flags);
        return QRectF(r.x() + off.x(), r.y() + off.y(), width_, height_);
    }

    void draw(QPainter &painter, const QRectF &r, int flags) const
    {
        const double yoff = offset(r, flags).y();
        const bool clip = !(flags & Qt::TextDontClip) && !r.contains(bounds(r, flags));
        if (clip) {
            painter.save();
            painter.setClipRect(r, Qt::IntersectClip);
        }
        for (int i = 0; i < layout_.lineCount(); ++i) {
            const QTextLine line = layout_.lineAt(i);
            const double advance = line.horizontalAdvance();
            double xoff = 0;
            if (flags & Qt::AlignRight)
                xoff = r.width() - advance;
            else if (flags & Qt::AlignHCenter)
                xoff = (r.width() - advance) / 2;
            line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
        }
        if (clip)
            painter.restore();
    }

private:
    QPointF offset(const QRectF &r, int flags) const
    {
        double yoff = 0;
        if (flags & Qt::AlignBottom)
            yoff = r.height() - height_;
        else if (flags & Qt::AlignVCenter)
            yoff = (r.height() - height_) / 2;
        double xoff = 0;
        if (flags & Qt::AlignRight)
            xoff = r.width() - width_;
        else if (flags & Qt::AlignHCenter)
            xoff = (r.width() - width_) / 2;
        return {xoff, yoff};
    }

    // The text as drawText shows it: a carriage return as a space, a line break as a space on
    // a single line and as a break otherwise, a tab as a space.
    static QString shown(QString text, int flags)
    {
        for (QChar &c : text) {
            if (c == u'\r' || c == u'\t' || (c == u'\n' && (flags & Qt::TextSingleLine)))
                c = u' ';
            else if (c == u'\n')
                c = QChar::LineSeparator;
        }
        return text;
    }

    QFont font_;
    Qt::LayoutDirection direction_;
    int dpi_;
    QTextLayout layout_;
    double height_ = 0, width_ = 0;
};

namespace
{

// Measures texts for their fit as drawText lays them out. With the painter they are drawn with, a
// text is laid out in the painter's own font, and the lines of the last text that fit are kept to
// draw it from.
class TextMeasure
{
public:
    explicit TextMeasure(QPainter *painter = nullptr) : painter_(painter) {}

    // Where the text's lines lie in the room (from its top-left corner) when they fit there.
    std::optional<QRectF> fittingBox(const QFont &font, const QRectF &room, int flags,
                                     const QString &text)
    {
        fitting.reset();
        std::shared_ptr<const ReportTextLines> lines;
        QRectF need;
        if (painter_ && ReportTextLines::canLayOut(text, font, painter_->layoutDirection())) {
            // The font as the painter would make it, without setting it: a preview records every
            // font set before the next text, and a text may be tried in several sizes.
            // QPainter::setFont fills what a font leaves unset from the device's font, which the
            // painter's present font holds for every font made here (they all set the same).
            const QFont drawn(font.resolve(painter_->font()), painter_->device());
            lines = std::make_shared<const ReportTextLines>(text, drawn, *painter_, room.size(),
                                                            flags, true);
            need = lines->bounds(room, flags);
        } else {
            need = QFontMetricsF(font).boundingRect(room, flags, text);
        }
        if (need.width() > room.width() + 0.5 || need.height() > room.height() + 0.5)
            return std::nullopt;
        fitting = std::move(lines);
        return need.translated(-room.topLeft());
    }

    std::shared_ptr<const ReportTextLines> fitting; // of the last text that fit, when laid out

private:
    QPainter *painter_;
};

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
                                               const QRectF &room, int flags, double pixelsPerMm,
                                               TextMeasure &measure)
{
    ReportFont font = o.font;
    for (double size = from; size >= smallest - 1e-9; size -= 0.25) {
        font.size = size;
        const QFont f = reportQFont(font, pixelsPerMm);
        if (const auto box = measure.fittingBox(f, room, flags, o.text))
            return ReportFittedText{f, o.text, true, flags, *box, measure.fitting};
    }
    return std::nullopt;
}

ReportFittedText fitWhole(const ReportObject &o, const QRectF &room, double pixelsPerMm,
                          TextMeasure &measure)
{
    const double from = std::max(o.font.size, ReportMinimumFontSize);
    const int align = reportTextFlags(o) & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    const int oneLine = align | Qt::TextSingleLine;
    if (auto f =
            largestFitting(o, from, ReportMinimumFontSize, room, oneLine, pixelsPerMm, measure))
        return *f;
    // Broken between words (a certificate number after its Chinese name) where that fits,
    // otherwise at any character.
    const int wrapped = align | Qt::TextWrapAnywhere;
    for (const int lines : {align | Qt::TextWordWrap, wrapped})
        if (auto f =
                largestFitting(o, from, ReportMinimumFontSize, room, lines, pixelsPerMm, measure))
            return *f;
    ReportFont smallest = o.font;
    smallest.size = ReportMinimumFontSize;
    return {reportQFont(smallest, pixelsPerMm), o.text, true, wrapped, {}, {}};
}

} // namespace

namespace
{

ReportFittedText fitText(const ReportObject &o, const QRectF &room, double pixelsPerMm,
                         TextMeasure &measure)
{
    const int flags = reportTextFlags(o);
    if (o.keepWhole && !o.text.isEmpty())
        return fitWhole(o, room, pixelsPerMm, measure);
    ReportFittedText fitted{reportQFont(o.font, pixelsPerMm), o.text, true, flags, {}, {}};
    if (o.text.isEmpty())
        return fitted;
    if (const auto box = measure.fittingBox(fitted.font, room, flags, o.text)) {
        fitted.box = *box;
        fitted.lines = measure.fitting;
        return fitted;
    }
    // Smaller by quarter points: the largest size at which the whole text fits.
    const double smallest = std::min(o.font.size, ReportMinimumFontSize);
    if (auto f = largestFitting(o, o.font.size - 0.25, smallest, room, flags, pixelsPerMm, measure))
        return *f;
    ReportFont font = o.font;
    font.size = smallest;
    fitted.font = reportQFont(font, pixelsPerMm);
    fitted.text = cutToRoom(fitted.font, room, flags, o.text);
    fitted.whole = false;
    return fitted;
}

} // namespace

ReportFittedText fitReportText(const ReportObject &o, const QRectF &room, double pixelsPerMm)
{
    TextMeasure measure;
    return fitText(o, room, pixelsPerMm, measure);
}

size_t qHash(const ReportTextFits::Key &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font.family, key.font.size, key.font.bold,
                      key.font.italic, key.font.underline, key.flags, key.keepWhole, key.width,
                      key.height, key.pixelsPerMm);
}

ReportFittedText &ReportTextFits::fit(const ReportObject &o, const QRectF &room, double pixelsPerMm,
                                      QPainter *painter)
{
    Key key{o.text,       o.font,        reportTextFlags(o), o.keepWhole,
            room.width(), room.height(), pixelsPerMm};
    auto at = fits_.find(key);
    if (at == fits_.end()) {
        TextMeasure measure(painter);
        at = fits_.insert(std::move(key), fitText(o, room, pixelsPerMm, measure));
    }
    return *at;
}

namespace
{

// Draws a fitted text into its room as QPainter::drawText would, from the lines kept with it
// when they were laid out in the same font and direction.
void drawFitted(QPainter &painter, const QRectF &room, int flags, ReportFittedText &fitted)
{
    if (!ReportTextLines::canLayOut(fitted.text, painter.font(), painter.layoutDirection())) {
        painter.drawText(room, flags, fitted.text);
        return;
    }
    if (!fitted.lines || !fitted.lines->matches(painter))
        fitted.lines = std::make_shared<const ReportTextLines>(fitted.text, painter.font(), painter,
                                                               room.size(), flags, false);
    fitted.lines->draw(painter, room, flags);
    if (++fitted.timesDrawn == 1)
        fitted.lines.reset();
}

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
    TextMeasure measure(&painter);
    ReportFittedText &fitted =
        fits ? fits->fit(o, room, k, &painter) : (own = fitText(o, room, k, measure));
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
    drawFitted(painter, room, fitted.flags | (o.keepWhole ? Qt::TextDontClip : 0), fitted);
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
