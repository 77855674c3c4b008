/*
 * Reads and writes the line-based template text format, and gives band lookup and ordering
 * helpers. parse splits the text into lines. Leading '#' lines become the description, and the
 * magic statement must come first. Every later line is tokenized and dispatched on its keyword,
 * with Reader checking each value and refusing unknown keys. toText writes the same statements
 * back, and objectLine leaves out settings at their defaults. load and save wrap this with UTF-8
 * file input and writeFileSafely.
 */
#include "platform/reporttemplate.h"

#include "data/errors.h"
#include "data/safefile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace
{

// The first statement must be this keyword followed by a single bare "1".
const char *const Magic = "orvane-report";

struct BandName {
    ReportBand::Kind kind;
    const char *keyword;
    const char *caption;
};

// The order here is the order allBandKinds returns. The keyword is the word used in files; the
// caption is for display.
const BandName bandNames[] = {
    {ReportBand::Kind::Title, "title", "报表标题"},
    {ReportBand::Kind::PageHeader, "pageheader", "页眉"},
    {ReportBand::Kind::MasterHeader, "masterheader", "主项头"},
    {ReportBand::Kind::DetailHeader, "detailheader", "明细表头"},
    {ReportBand::Kind::Detail, "detail", "明细"},
    {ReportBand::Kind::MasterFooter, "masterfooter", "主项脚"},
    {ReportBand::Kind::Summary, "summary", "报表合计"},
    {ReportBand::Kind::PageFooter, "pagefooter", "页脚"},
};

QString number(double v)
{
    // The shortest text that reads back as the same double, so 0.2 writes "0.2" and 210 writes
    // "210".
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// tokenize undoes this escaping. For example, a"b is written as "a\"b", and a newline as \n.
QString quoted(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// One statement of a template file: its keyword and its key=value settings (a bare word is a
// flag set to "yes").
struct Statement {
    QString keyword;
    QList<QPair<QString, QString>> settings;
    // The source and line are kept only for error messages.
    QString source;
    int line = 0;

    [[noreturn]] void fail(const QString &why) const
    {
        throw AppError(
            QStringLiteral("报表模板 %1 第 %2 行有误：%3").arg(source).arg(line).arg(why));
    }
};

// The keyword is the first word, lower-cased; words end at a space or '='. A quoted value handles
// escapes, while an unquoted value runs to the next space and may hold '='. A key without '=' is
// set to "yes". For example, `text x=1 bold text="a b"` gives x=1, bold=yes and text=a b. A line
// starting a setting with '=' has an empty key and fails.
Statement tokenize(const QString &text, const QString &source, int line)
{
    Statement st;
    st.source = source;
    st.line = line;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    auto word = [&] {
        const qsizetype start = i;
        while (i < n && !text.at(i).isSpace() && text.at(i) != QLatin1Char('='))
            ++i;
        return text.mid(start, i - start);
    };
    skipBlanks();
    st.keyword = word().toLower();
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        const QString key = word().toLower();
        if (key.isEmpty())
            st.fail(QStringLiteral("缺少名称"));
        if (i < n && text.at(i) == QLatin1Char('=')) {
            ++i;
            QString value;
            if (i < n && text.at(i) == QLatin1Char('"')) {
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = text.at(i++);
                    if (c == QLatin1Char('"')) {
                        closed = true;
                        break;
                    }
                    // A backslash as the last character escapes nothing. It is kept, and the quote
                    // then counts as unclosed.
                    if (c == QLatin1Char('\\') && i < n) {
                        const QChar e = text.at(i++);
                        value += e == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : e;
                    } else {
                        value += c;
                    }
                }
                if (!closed)
                    st.fail(QStringLiteral("引号没有结束"));
            } else {
                const qsizetype start = i;
                while (i < n && !text.at(i).isSpace())
                    ++i;
                value = text.mid(start, i - start);
            }
            st.settings.append({key, value});
        } else {
            st.settings.append({key, QStringLiteral("yes")});
        }
    }
    return st;
}

// Reads the settings of one statement, refusing keys it does not know.
class Reader
{
public:
    // QHash::insert replaces earlier values, so a repeated key keeps its last value.
    explicit Reader(const Statement &st) : st_(st)
    {
        for (const auto &kv : st.settings)
            values_.insert(kv.first, kv.second);
    }
    // Refuses the settings that nothing asked for.
    void finish() const
    {
        // Must run after every read. A key no read asked for, such as a misspelt one, is an error.
        for (const auto &kv : st_.settings)
            if (!used_.contains(kv.first))
                st_.fail(QStringLiteral("不认识的设置 %1").arg(kv.first));
    }
    bool has(const QString &key) const { return values_.contains(key); }
    // Marks the key as used even when it is absent.
    QString text(const QString &key, const QString &def = {})
    {
        used_.insert(key);
        return values_.value(key, def);
    }
    // A number within [lowest, highest]; NaN and infinities are no numbers here.
    double num(const QString &key, double def, double lowest, double highest)
    {
        // An absent key returns the default without a range check.
        if (!has(key)) {
            used_.insert(key);
            return def;
        }
        bool ok = false;
        const QString raw = text(key);
        const double v = raw.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            st_.fail(QStringLiteral("%1 不是数字").arg(key));
        // The raw value is cut to 40 characters so a long value cannot swamp the message.
        if (v < lowest || v > highest)
            st_.fail(QStringLiteral("%1 的值 %2 超出范围（%3 到 %4）")
                         .arg(key, raw.left(40), number(lowest), number(highest)));
        return v;
    }
    // A length or position in millimetres.
    double length(const QString &key, double def, bool mayBeNegative = false)
    {
        return num(key, def, mayBeNegative ? -ReportTemplate::MaxLength : 0,
                   ReportTemplate::MaxLength);
    }
    // An absent flag reads as "no". fail is [[noreturn]], so no value is needed after it.
    bool flag(const QString &key)
    {
        const QString v = text(key, QStringLiteral("no")).toLower();
        if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        st_.fail(QStringLiteral("%1 只能是 yes 或 no").arg(key));
    }
    // Matching is case-insensitive against the lower-case option words; an absent key gives def.
    template <typename E>
    E choice(const QString &key, const QList<QPair<const char *, E>> &options, E def)
    {
        if (!has(key)) {
            used_.insert(key);
            return def;
        }
        const QString v = text(key).toLower();
        for (const auto &o : options)
            if (v == QLatin1String(o.first))
                return o.second;
        st_.fail(QStringLiteral("%1 的值 %2 不对").arg(key, v));
    }

private:
    const Statement &st_;
    QHash<QString, QString> values_;
    QSet<QString> used_;
};

const QList<QPair<const char *, ReportObject::HAlign>> hAligns = {
    {"left", ReportObject::HAlign::Left},
    {"center", ReportObject::HAlign::Center},
    {"right", ReportObject::HAlign::Right}};
const QList<QPair<const char *, ReportObject::VAlign>> vAligns = {
    {"top", ReportObject::VAlign::Top},
    {"center", ReportObject::VAlign::Center},
    {"bottom", ReportObject::VAlign::Bottom}};

// Maps a value back to its file word, or gives an empty string for a value not in the list.
template <typename E> QString choiceName(const QList<QPair<const char *, E>> &options, E v)
{
    for (const auto &o : options)
        if (o.second == v)
            return QLatin1String(o.first);
    return {};
}

// Geometry and width are read for every kind. Lines and frames read nothing more, so for example a
// font setting on a line is refused by finish. Text defaults come from a default ReportObject.
ReportObject readObject(const Statement &st, ReportObject::Kind kind)
{
    ReportObject o;
    o.kind = kind;
    Reader r(st);
    // A line runs any way from its start, and a box may be drawn from any corner.
    o.x = r.length(QStringLiteral("x"), 0, true);
    o.y = r.length(QStringLiteral("y"), 0, true);
    o.w = r.length(QStringLiteral("w"), 0, true);
    o.h = r.length(QStringLiteral("h"), 0, true);
    o.lineWidth = r.length(QStringLiteral("width"), 0.2);
    if (kind != ReportObject::Kind::Text) {
        r.finish();
        return o;
    }
    o.text = r.text(QStringLiteral("text"));
    if (o.text.size() > ReportTemplate::MaxTextLength)
        st.fail(QStringLiteral("文字超过 %1 个字符").arg(ReportTemplate::MaxTextLength));
    o.font.family = r.text(QStringLiteral("font"), o.font.family);
    o.font.size = r.num(QStringLiteral("size"), o.font.size, 0, ReportTemplate::MaxFontSize);
    // The range allows 0, so a zero size is refused here.
    if (o.font.size <= 0)
        st.fail(QStringLiteral("字号必须大于 0"));
    o.font.bold = r.flag(QStringLiteral("bold"));
    o.font.italic = r.flag(QStringLiteral("italic"));
    o.font.underline = r.flag(QStringLiteral("underline"));
    o.align = r.choice(QStringLiteral("align"), hAligns, o.align);
    o.valign = r.choice(QStringLiteral("valign"), vAligns, o.valign);
    o.wrap = r.flag(QStringLiteral("wrap"));
    // "all" stands for "ltrb". Letters are then rewritten in l, t, r, b order without repeats, so
    // "bl" becomes "lb" and "ll" becomes "l".
    QString borders = r.text(QStringLiteral("border")).toLower();
    if (borders == QLatin1String("all"))
        borders = QStringLiteral("ltrb");
    for (QChar c : borders)
        if (!QStringLiteral("ltrb").contains(c))
            st.fail(QStringLiteral("边框只能由 l、t、r、b 组成"));
    // Kept in one order so equal frames compare equal.
    for (QChar c : QStringLiteral("ltrb"))
        if (borders.contains(c))
            o.borders += c;
    r.finish();
    return o;
}

QString objectLine(const ReportObject &o)
{
    // Indexed by the kind's integer value, so this array must follow the order of
    // ReportObject::Kind.
    static const char *const names[] = {"text", "line", "frame"};
    QString s = QLatin1String(names[int(o.kind)]);
    s += QStringLiteral(" x=%1 y=%2 w=%3 h=%4")
             .arg(number(o.x), number(o.y), number(o.w), number(o.h));
    if (o.kind != ReportObject::Kind::Text) {
        s += QStringLiteral(" width=") + number(o.lineWidth);
        return s;
    }
    s += QStringLiteral(" font=") + quoted(o.font.family) + QStringLiteral(" size=") +
         number(o.font.size);
    if (o.font.bold)
        s += QStringLiteral(" bold");
    if (o.font.italic)
        s += QStringLiteral(" italic");
    if (o.font.underline)
        s += QStringLiteral(" underline");
    // Defaults are left out: left alignment, centred vertical alignment, no borders, unset flags
    // and a 0.2 width.
    if (o.align != ReportObject::HAlign::Left)
        s += QStringLiteral(" align=") + choiceName(hAligns, o.align);
    if (o.valign != ReportObject::VAlign::Center)
        s += QStringLiteral(" valign=") + choiceName(vAligns, o.valign);
    if (o.wrap)
        s += QStringLiteral(" wrap");
    if (!o.borders.isEmpty())
        s += QStringLiteral(" border=") +
             (o.borders == QLatin1String("ltrb") ? QStringLiteral("all") : o.borders);
    if (o.lineWidth != 0.2)
        s += QStringLiteral(" width=") + number(o.lineWidth);
    // The text goes last.
    s += QStringLiteral(" text=") + quoted(o.text);
    return s;
}

} // namespace

QSizeF ReportTemplate::pageSize() const
{
    // Landscape swaps the stored width and height, so 210×297 becomes 297×210.
    return landscape ? QSizeF(pageHeight, pageWidth) : QSizeF(pageWidth, pageHeight);
}

double ReportTemplate::contentWidth() const
{
    return pageSize().width() - marginLeft - marginRight;
}

// Gives the first band of the kind; parse refuses duplicate kinds.
const ReportBand *ReportTemplate::band(ReportBand::Kind kind) const
{
    for (const ReportBand &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

ReportBand *ReportTemplate::band(ReportBand::Kind kind)
{
    for (ReportBand &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// An existing band is returned as it is, and height is ignored. A new band is inserted before the
// first band of a later kind, which keeps bands sorted by kind only if they already were.
ReportBand &ReportTemplate::ensureBand(ReportBand::Kind kind, double height)
{
    if (ReportBand *b = band(kind))
        return *b;
    qsizetype at = 0;
    while (at < bands.size() && bands.at(at).kind < kind)
        ++at;
    ReportBand b;
    b.kind = kind;
    b.height = height;
    bands.insert(at, b);
    return bands[at];
}

void ReportTemplate::removeBand(ReportBand::Kind kind)
{
    bands.removeIf([kind](const ReportBand &b) { return b.kind == kind; });
}

QString ReportTemplate::bandKeyword(ReportBand::Kind kind)
{
    for (const BandName &b : bandNames)
        if (b.kind == kind)
            return QLatin1String(b.keyword);
    return {};
}

QString ReportTemplate::bandCaption(ReportBand::Kind kind)
{
    for (const BandName &b : bandNames)
        if (b.kind == kind)
            return QString::fromUtf8(b.caption);
    return {};
}

QList<ReportBand::Kind> ReportTemplate::allBandKinds()
{
    QList<ReportBand::Kind> out;
    for (const BandName &b : bandNames)
        out << b.kind;
    return out;
}

ReportTemplate ReportTemplate::parse(const QString &text, const QString &source)
{
    ReportTemplate t;
    // Cleared so a file without a data statement leaves both datasets empty rather than at the
    // defaults.
    t.masterDataset.clear();
    t.detailDataset.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool sawMagic = false;
    bool sawStatement = false;
    ReportBand *current = nullptr;
    QStringList description;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        // Only '#' lines before the first statement after the magic line form the description;
        // later ones are skipped.
        if (line.startsWith(QLatin1Char('#'))) {
            if (!sawStatement)
                description << line.mid(1).trimmed();
            continue;
        }
        // Line numbers count from 1 and include blank and comment lines, so errors point at the
        // real file line.
        const Statement st = tokenize(line, source, i + 1);
        if (!sawMagic) {
            // The "1" is read as a bare key, so the magic line must hold exactly that one setting.
            if (st.keyword != QLatin1String(Magic) || st.settings.size() != 1 ||
                st.settings.first().first != QLatin1String("1"))
                st.fail(QStringLiteral("不是报表模板文件"));
            sawMagic = true;
            continue;
        }
        sawStatement = true;
        if (st.keyword == QLatin1String("report")) {
            Reader r(st);
            t.title = r.text(QStringLiteral("title"));
            r.finish();
        } else if (st.keyword == QLatin1String("page")) {
            Reader r(st);
            t.pageWidth = r.length(QStringLiteral("width"), t.pageWidth);
            t.pageHeight = r.length(QStringLiteral("height"), t.pageHeight);
            t.landscape = r.choice<bool>(QStringLiteral("orientation"),
                                         {{"portrait", false}, {"landscape", true}}, false);
            if (r.has(QStringLiteral("margins"))) {
                // Exactly four comma-separated, finite, non-negative numbers in the order left,
                // top, right, bottom, such as "margins=10,15,10,15".
                const QStringList m = r.text(QStringLiteral("margins")).split(QLatin1Char(','));
                bool ok = m.size() == 4;
                double v[4] = {};
                for (int k = 0; ok && k < 4; ++k) {
                    v[k] = m.at(k).toDouble(&ok);
                    ok = ok && std::isfinite(v[k]) && v[k] >= 0;
                }
                if (!ok)
                    st.fail(QStringLiteral("页边距应为 左,上,右,下，不小于 0"));
                t.marginLeft = v[0];
                t.marginTop = v[1];
                t.marginRight = v[2];
                t.marginBottom = v[3];
            }
            r.finish();
            // Checked after finish. Lengths may default to 0, and the margins are tested against
            // the oriented page.
            if (t.pageWidth <= 0 || t.pageHeight <= 0)
                st.fail(QStringLiteral("纸张尺寸必须大于 0"));
            const QSizeF page = t.pageSize();
            if (t.marginLeft + t.marginRight >= page.width() ||
                t.marginTop + t.marginBottom >= page.height())
                st.fail(QStringLiteral("页边距占满了整张纸"));
        } else if (st.keyword == QLatin1String("data")) {
            Reader r(st);
            t.masterDataset = r.text(QStringLiteral("master"));
            t.detailDataset = r.text(QStringLiteral("detail"));
            t.newPagePerMaster = r.flag(QStringLiteral("newpage"));
            r.finish();
        } else if (st.keyword == QLatin1String("band")) {
            if (st.settings.isEmpty())
                st.fail(QStringLiteral("缺少页带类型"));
            // The band kind is the first setting, written as a bare word: "band detail height=8"
            // names detail. The remaining settings are read from a copy without it.
            const QString kindName = st.settings.first().first;
            const BandName *found = nullptr;
            for (const BandName &b : bandNames)
                if (kindName == QLatin1String(b.keyword))
                    found = &b;
            if (!found)
                st.fail(QStringLiteral("不认识的页带 %1").arg(kindName));
            if (t.band(found->kind))
                st.fail(QStringLiteral("页带 %1 重复").arg(kindName));
            Statement rest = st;
            rest.settings.removeFirst();
            Reader r(rest);
            const double height = r.length(QStringLiteral("height"), 6);
            r.finish();
            // Each band statement resets current, since inserting a band may move the list's
            // elements. Later objects belong to this band.
            current = &t.ensureBand(found->kind, height);
        } else if (st.keyword == QLatin1String("text") || st.keyword == QLatin1String("line") ||
                   st.keyword == QLatin1String("frame")) {
            if (!current)
                st.fail(QStringLiteral("对象前缺少页带"));
            const auto kind = st.keyword == QLatin1String("text")   ? ReportObject::Kind::Text
                              : st.keyword == QLatin1String("line") ? ReportObject::Kind::Line
                                                                    : ReportObject::Kind::Frame;
            current->objects.append(readObject(st, kind));
        } else {
            st.fail(QStringLiteral("不认识的语句 %1").arg(st.keyword));
        }
    }
    // A file that is empty or only comments is refused too.
    if (!sawMagic)
        throw AppError(QStringLiteral("报表模板 %1 不是报表模板文件").arg(source));
    t.description = description.join(QLatin1Char('\n'));
    return t;
}

QString ReportTemplate::toText() const
{
    QStringList out;
    // The report, page and data statements are always written with every setting. Each band is
    // written after a blank line, and the text ends with a newline.
    out << QStringLiteral("%1 1").arg(QLatin1String(Magic));
    if (!description.isEmpty())
        for (const QString &l : description.split(QLatin1Char('\n')))
            out << QStringLiteral("# ") + l;
    out << QStringLiteral("report title=") + quoted(title);
    out << QStringLiteral("page width=%1 height=%2 orientation=%3 margins=%4,%5,%6,%7")
               .arg(number(pageWidth), number(pageHeight),
                    landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"),
                    number(marginLeft), number(marginTop), number(marginRight),
                    number(marginBottom));
    out << QStringLiteral("data master=%1 detail=%2 newpage=%3")
               .arg(quoted(masterDataset), quoted(detailDataset),
                    newPagePerMaster ? QStringLiteral("yes") : QStringLiteral("no"));
    for (const ReportBand &b : bands) {
        out << QString();
        out << QStringLiteral("band %1 height=%2").arg(bandKeyword(b.kind), number(b.height));
        for (const ReportObject &o : b.objects)
            out << objectLine(o);
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

ReportTemplate ReportTemplate::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("报表模板 %1 无法读取：%2").arg(path, f.errorString()));
    // The whole file is decoded as UTF-8, and errors name the path.
    return parse(QString::fromUtf8(f.readAll()), path);
}

void ReportTemplate::save(const QString &path) const
{
    QString why;
    // Failure throws an AppError that carries the writer's reason.
    if (!writeFileSafely(path, toText().toUtf8(), &why))
        throw AppError(QStringLiteral("报表模板 %1 没有保存，原来的文件没有改变。%2")
                           .arg(QDir::toNativeSeparators(path), why));
}
