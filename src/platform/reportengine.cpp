/*
 * Turns a template and its print data into prepared pages, and fills field placeholders in text
 * objects. expand scans text for [name] or [name:format] placeholders, asks a lookup for each
 * name, and formats the answer through formatValue. PageBuilder walks the bands in a fixed order:
 * the title, then for each master its headers, details and footer, then the summary. It opens a
 * new page whenever a band would reach the page footer's top. prepare runs PageBuilder twice: a
 * count-only pass first, so that the second pass can answer [#pages].
 */
#include "platform/reportengine.h"

#include "data/errors.h"
#include "data/values.h"
#include "domain/capitals.h"
#include "domain/numberformat.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Floating values are written through generalFormat; every other type uses QVariant's own string
// conversion.
QString plainText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return generalFormat(v.toDouble());
    default:
        return v.toString();
    }
}

// Numeric variant types convert directly. Anything else is tried as trimmed text, so " 12.5 "
// gives 12.5. Empty or non-numeric text gives nothing, and so does text that reads as infinite or
// NaN.
std::optional<double> numberOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toDouble();
    default:
        break;
    }
    bool ok = false;
    const QString t = v.toString().trimmed();
    const double d = t.toDouble(&ok); // C locale, whatever the system's
    if (!ok || t.isEmpty() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Fields printed whole whatever their value: document, batch, registration and licence numbers
// (legal data on a delivery note) and dates. Any field whose value is a number (quantities,
// prices, amounts) is printed whole too.
bool isWholeField(const QString &name)
{
    // Built once on first use. Names are compared exactly, so the caller must pass them lower
    // case; expand already lower-cases them.
    static const QSet<QString> fields = {
        QStringLiteral("djh"),  QStringLiteral("sgdh"), QStringLiteral("zdjh"),
        QStringLiteral("ddbh"), QStringLiteral("ph"),   QStringLiteral("zl"),
        QStringLiteral("jx"),   QStringLiteral("drq"),  QStringLiteral("strdrq"),
        QStringLiteral("scrq"), QStringLiteral("yxrq")};
    return fields.contains(name);
}

// Any y, M or d counts as a date pattern. A pattern containing 0 or # never gets here, because
// formatValue tests for number patterns first.
bool isDatePattern(const QString &format)
{
    return format.contains(QLatin1Char('y')) || format.contains(QLatin1Char('M')) ||
           format.contains(QLatin1Char('d'));
}

} // namespace

// The order of the tests decides the kind of a format: "大写" first, then any 0 or # makes it a
// number pattern, then y, M or d a date pattern. So "yyyy0" counts as a number pattern. For
// capitals the sign is written as a prefix and the capitals are built from the absolute value.
QString ReportEngine::formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString raw = plainText(value);
    if (format.isEmpty())
        return raw;
    if (format == QStringLiteral("大写")) {
        const auto n = numberOf(value);
        if (!n)
            return raw;
        try {
            const QString capitals = amountInChineseCapitals(generalFormat(std::fabs(*n)));
            return *n < 0 ? QStringLiteral("负") + capitals : capitals;
        } catch (const AppError &) {
            return raw; // too large to write in capitals
        }
    }
    if (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))) {
        const auto n = numberOf(value);
        return n ? formatNumber(*n, format) : raw;
    }
    if (isDatePattern(format)) {
        // The raw text is parsed as a stored date or date-time. When that fails, the value prints
        // unformatted.
        const QDateTime dt = dateTimeFromStored(raw.trimmed());
        return dt.isValid() ? dt.toString(format) : raw;
    }
    return raw;
}

// Copies the text character by character. "[[" emits one "[" and skips both characters, so "[[x]"
// becomes "[x]". The name is the text before the first colon, trimmed and lower-cased; the format
// is everything after the colon, untrimmed. For example, "[Price:0.00]" looks up "price" with
// format "0.00". An unclosed "[" copies the rest of the text as it is.
QString ReportEngine::expand(const QString &text, const Lookup &lookup)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            out += c;
            ++i;
            continue;
        }
        if (text.mid(i, 2) == QLatin1String("[[")) {
            out += c;
            i += 2;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        const QString inner = text.mid(i + 1, close - i - 1);
        const qsizetype colon = inner.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? inner : inner.left(colon)).trimmed().toLower();
        const QString format = colon < 0 ? QString() : inner.mid(colon + 1);
        std::optional<QVariant> value;
        // An empty name, or one holding a "[" (as in "[a[b]"), is never looked up. The whole
        // bracket is copied unchanged and scanning resumes after its "]".
        if (!name.isEmpty() && !name.contains(QLatin1Char('[')))
            value = lookup(name);
        if (value)
            out += formatValue(*value, format);
        else
            out += text.mid(i, close - i + 1);
        i = close + 1;
    }
    return out;
}

namespace
{

using Kind = ReportBand::Kind;

// One layout pass. It keeps a cursor y_ in millimetres on the open page, the current master and
// detail records, and a detail row counter that feeds [#row].
class PageBuilder
{
public:
    // Without totalPages only the pages are counted: the bands are placed with no objects.
    PageBuilder(const ReportTemplate &t, const ReportData &data, const QDate &date,
                std::optional<int> totalPages)
        : t_(t), data_(data), date_(date), totalPages_(totalPages.value_or(0)),
          countOnly_(!totalPages)
    {
        out_.pageSize = t.pageSize();
        out_.landscape = t.landscape;
        const ReportBand *footer = t.band(Kind::PageFooter);
        // The lowest point a body band may reach. For a page 297 tall, a bottom margin of 10 and a
        // footer of 15, this gives 272.
        footerTop_ = out_.pageSize.height() - t.marginBottom - (footer ? footer->height : 0);
    }

    // put skips bands the template lacks. If no band was placed at all, one page is still started,
    // so the result always holds at least one page.
    PreparedReport run()
    {
        put(Kind::Title);
        for (qsizetype i = 0; i < data_.masters.size(); ++i) {
            const ReportMaster &m = data_.masters.at(i);
            master_ = &m.fields;
            detail_ = nullptr;
            // The row count restarts for each master, so [#row] counts from 1 within each master.
            row_ = 0;
            // The first master stays on the page the title began.
            if (t_.newPagePerMaster && i > 0)
                startPage();
            put(Kind::MasterHeader);
            put(Kind::DetailHeader);
            // Tells put to repeat the detail header when a detail band moves to a new page.
            inDetails_ = true;
            for (const ReportRecord &d : m.details) {
                detail_ = &d;
                ++row_;
                put(Kind::Detail);
            }
            inDetails_ = false;
            detail_ = nullptr;
            put(Kind::MasterFooter);
        }
        put(Kind::Summary);
        if (out_.pages.isEmpty())
            startPage();
        closePage();
        return out_;
    }

private:
    void startPage()
    {
        // The previous page is closed first so its footer is placed before the new page is
        // appended.
        closePage();
        out_.pages.append(PreparedPage());
        open_ = true;
        pageMaster_ = master_;
        y_ = t_.marginTop;
        placeBand(Kind::PageHeader);
    }

    // The master is swapped because, when the next master forces a new page, master_ already
    // points at the record that follows.
    void closePage()
    {
        if (!open_)
            return;
        // The footer shows the master record last printed on its page.
        const ReportRecord *current = master_;
        master_ = pageMaster_;
        y_ = footerTop_;
        placeBand(Kind::PageFooter);
        master_ = current;
        open_ = false;
    }

    void put(Kind kind)
    {
        const ReportBand *b = t_.band(kind);
        if (!b)
            return;
        if (!open_) {
            startPage();
        } else if (y_ + b->height > footerTop_ + 1e-6) {
            startPage();
            if (inDetails_ && kind == Kind::Detail)
                placeBand(Kind::DetailHeader);
        }
        placeBand(kind);
    }

    // Places a band at the current height of the open page.
    void placeBand(Kind kind)
    {
        const ReportBand *b = t_.band(kind);
        if (!b)
            return;
        // Page header and footer leave pageMaster_ alone, so it stays the master of the last body
        // band placed.
        if (kind != Kind::PageHeader && kind != Kind::PageFooter)
            pageMaster_ = master_;
        // The count-only pass only advances the cursor; texts never change band heights.
        if (countOnly_) {
            y_ += b->height;
            return;
        }
        // In detail bands, a name found in both datasets takes the detail record's value;
        // elsewhere the master's value comes first.
        const bool detailFirst = kind == Kind::Detail;
        PreparedPage &page = out_.pages.last();
        // Each object is a copy, so the template stays untouched. The copy is moved to page
        // coordinates by the left margin and the current height.
        for (ReportObject o : b->objects) {
            o.x += t_.marginLeft;
            o.y += y_;
            if (o.kind == ReportObject::Kind::Text)
                o.text = ReportEngine::expand(o.text, [&](const QString &name) {
                    std::optional<QVariant> value = lookup(name, detailFirst);
                    // Set when any placeholder in the text resolves to a non-null value that is a
                    // listed field or reads as a number.
                    if (value && !value->isNull() && (isWholeField(name) || numberOf(*value)))
                        o.keepWhole = true;
                    return value;
                });
            page.objects.append(o);
        }
        y_ += b->height;
    }

    // [#page] is the page count so far, which is the open page's 1-based number. [#pages] is 0 in
    // the count-only pass. [#row] is only given inside a detail. A name in neither dataset gives
    // nothing, so its placeholder stays as written. A known name with no record in context gives
    // null, which prints empty.
    std::optional<QVariant> lookup(const QString &name, bool detailFirst) const
    {
        if (name == QLatin1String("#page"))
            return QVariant(qlonglong(out_.pages.size()));
        if (name == QLatin1String("#pages"))
            return QVariant(qlonglong(totalPages_));
        if (name == QLatin1String("#row"))
            return row_ > 0 && detail_ ? QVariant(qlonglong(row_)) : QVariant();
        if (name == QLatin1String("#date"))
            return QVariant(dateText(date_));
        const bool inMaster = data_.masterFields.contains(name);
        const bool inDetail = data_.detailFields.contains(name);
        if (!inMaster && !inDetail)
            return std::nullopt;
        const ReportRecord *first = detailFirst ? detail_ : master_;
        const ReportRecord *second = detailFirst ? master_ : detail_;
        const bool firstHas = detailFirst ? inDetail : inMaster;
        const bool secondHas = detailFirst ? inMaster : inDetail;
        if (first && firstHas)
            return first->value(name);
        if (second && secondHas)
            return second->value(name);
        return QVariant();
    }

    const ReportTemplate &t_;
    const ReportData &data_;
    QDate date_;
    int totalPages_;
    bool countOnly_;
    PreparedReport out_;
    bool open_ = false;
    double y_ = 0;
    double footerTop_ = 0;
    bool inDetails_ = false;
    const ReportRecord *master_ = nullptr;
    const ReportRecord *pageMaster_ = nullptr;
    const ReportRecord *detail_ = nullptr;
    int row_ = 0;
};

} // namespace

PreparedReport ReportEngine::prepare(const ReportTemplate &t, const ReportData &data,
                                     const QDate &printDate)
{
    // Texts never change the layout, so a first pass counts the pages for [#pages].
    const int pages = int(PageBuilder(t, data, printDate, std::nullopt).run().pages.size());
    // The second pass places objects, with the page count the first pass found.
    return PageBuilder(t, data, printDate, pages).run();
}
