#pragma once
#include <QList>
#include <QSizeF>
#include <QString>

// A report template: the page, its bands and their objects, kept in a readable text file
// (one file per template, the ".rmf" files of the report folder). Measures are millimetres,
// font sizes points.
//
//   orvane-report 1
//   # free comment lines
//   report title="销售单"
//   page width=241 height=93 orientation=portrait margins=8,5,8,5
//   data master=qkhdb_s detail=qdddb_s newpage=yes
//   band pageheader height=24
//   text x=0 y=0 w=225 h=8 font="宋体" size=14 bold align=center text="[gsmc]"
//   line x=0 y=23 w=225 h=0 width=0.3
//   frame x=0 y=0 w=225 h=24 width=0.2
//
// An object's position is relative to its band's top-left corner inside the page margins.
// Texts carry placeholders: [field] or [field:format] of the master or detail record,
// [#page], [#pages], [#row] (detail row within its master), [#date]; "[[" is a literal "[".

struct ReportFont {
    QString family = QStringLiteral("宋体");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont &) const = default;
};

struct ReportObject {
    enum class Kind { Text, Line, Frame };
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    Kind kind = Kind::Text;
    // A line runs from (x, y) to (x + w, y + h); texts and frames fill the rectangle.
    double x = 0, y = 0, w = 0, h = 0;
    QString text;
    ReportFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Center;
    bool wrap = false;
    QString borders; // sides of a text's cell frame: any of "l", "t", "r", "b"
    double lineWidth = 0.2;
    // Set on a prepared page, never kept in a file: the text holds a document, batch or
    // certificate number, a date or a number (quantity, price, amount), which is printed whole.
    bool keepWhole = false;
    bool operator==(const ReportObject &) const = default;
};

struct ReportBand {
    // In the order they are kept in a file and shown in the designer.
    enum class Kind {
        Title,        // once, at the top of the first page
        PageHeader,   // top of every page
        MasterHeader, // before the detail rows of each master record
        DetailHeader, // column titles: before the detail rows, again on a continued page
        Detail,       // one per detail record
        MasterFooter, // after the detail rows of each master record
        Summary,      // once, after the last master record
        PageFooter,   // bottom of every page
    };
    Kind kind = Kind::Detail;
    double height = 6;
    QList<ReportObject> objects;
    bool operator==(const ReportBand &) const = default;
};

class ReportTemplate
{
public:
    // What the reader accepts. No printer takes a sheet side over 3 metres, and within these
    // bounds every measure stays a sane number of device pixels; a text object is a caption or
    // a few placeholders, and one far longer would only hold up the layout.
    static constexpr double MaxLength = 3000;        // millimetres: sheet, margins, boxes, lines
    static constexpr double MaxFontSize = 500;       // points
    static constexpr qsizetype MaxTextLength = 4000; // characters of one text object

    QString description; // the comment lines at the top of the file
    QString title;
    double pageWidth = 210, pageHeight = 297; // the sheet as named ("A4 = 210 x 297")
    bool landscape = false;                   // the sheet turned: width and height swap
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString masterDataset = QStringLiteral("qkhdb_s");
    QString detailDataset = QStringLiteral("qdddb_s");
    bool newPagePerMaster = false;
    QList<ReportBand> bands; // at most one of each kind, in kind order

    bool operator==(const ReportTemplate &) const = default;

    // The page as drawn: the sheet, turned for landscape.
    QSizeF pageSize() const;
    // Width and height inside the margins.
    double contentWidth() const;

    const ReportBand *band(ReportBand::Kind kind) const;
    ReportBand *band(ReportBand::Kind kind);
    // The band of that kind, created with the given height when missing.
    ReportBand &ensureBand(ReportBand::Kind kind, double height = 6);
    void removeBand(ReportBand::Kind kind);

    // Throws AppError naming the line that is wrong.
    static ReportTemplate parse(const QString &text, const QString &source = {});
    QString toText() const;
    // Throws AppError when the file cannot be read or is not a template.
    static ReportTemplate load(const QString &path);
    // Writes the whole file or nothing; throws AppError on failure.
    void save(const QString &path) const;

    static QString bandKeyword(ReportBand::Kind kind);
    static QString bandCaption(ReportBand::Kind kind); // the designer's name of a band
    static QList<ReportBand::Kind> allBandKinds();
};
