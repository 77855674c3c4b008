#include "fixture.h"

#include "data/errors.h"
#include "platform/report.h"
#include "platform/reportdata.h"
#include "platform/reportdesigner.h"
#include "platform/reportengine.h"
#include "platform/reportpreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <optional>

namespace
{

using Kind = ReportBand::Kind;

ReportObject textAt(double x, double y, double w, double h, const QString &text)
{
    ReportObject o;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    o.text = text;
    return o;
}

// A page of 100 x 70 mm, margins 10: header 10, detail rows 10, footer 10, so three rows fit.
ReportTemplate smallTemplate(bool newPage)
{
    ReportTemplate t;
    t.pageWidth = 100;
    t.pageHeight = 70;
    t.marginLeft = t.marginTop = t.marginRight = t.marginBottom = 10;
    t.newPagePerMaster = newPage;
    t.ensureBand(Kind::PageHeader, 10).objects << textAt(0, 0, 80, 10, "头:[khmc]");
    t.ensureBand(Kind::DetailHeader, 0);
    t.ensureBand(Kind::Detail, 10).objects
        << textAt(0, 0, 80, 10, "[#row].[spmc] [khmc] [je:0.00]");
    t.ensureBand(Kind::PageFooter, 10).objects
        << textAt(0, 0, 80, 10, "脚:[khmc] [#page]/[#pages]");
    return t;
}

ReportRecord rec(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    ReportRecord r;
    for (const auto &v : values)
        r.insert(QLatin1String(v.first), v.second);
    return r;
}

ReportData twoParties(int firstLines, int secondLines)
{
    ReportData d;
    d.masterFields = {"khmc"};
    d.detailFields = {"spmc", "je"};
    for (auto [name, n] : {std::pair{"甲", firstLines}, std::pair{"乙", secondLines}}) {
        ReportMaster m;
        m.fields = rec({{"khmc", QString::fromUtf8(name)}});
        for (int i = 1; i <= n; ++i)
            m.details << rec({{"spmc", QStringLiteral("货%1").arg(i)}, {"je", 1.5 * i}});
        d.masters << m;
    }
    return d;
}

QList<QStringList> texts(const PreparedReport &r)
{
    QList<QStringList> out;
    for (const PreparedPage &p : r.pages)
        out << p.texts();
    return out;
}

} // namespace

// The designer's controls the tests use, found by object name.
struct DesignerControls {
    const QObject *form;
    QPushButton *btnAddFrame = named<QPushButton>(form, "btnAddFrame");
    QPushButton *btnAddText = named<QPushButton>(form, "btnAddText");
    QPushButton *btnClose = named<QPushButton>(form, "btnClose");
    QPushButton *btnDelete = named<QPushButton>(form, "btnDelete");
    QPushButton *btnSave = named<QPushButton>(form, "btnSave");
    QComboBox *cbAlign = named<QComboBox>(form, "cbAlign");
    QCheckBox *cbBandOn = named<QCheckBox>(form, "cbBandOn");
    QCheckBox *cbBold = named<QCheckBox>(form, "cbBold");
    QDoubleSpinBox *edBandHeight = named<QDoubleSpinBox>(form, "edBandHeight");
    QDoubleSpinBox *edMarginL = named<QDoubleSpinBox>(form, "edMarginL");
    QDoubleSpinBox *edSize = named<QDoubleSpinBox>(form, "edSize");
    QLineEdit *edText = named<QLineEdit>(form, "edText");
    QDoubleSpinBox *edX = named<QDoubleSpinBox>(form, "edX");
};

TEST(ReportTemplate, TextFormatRoundTripsEverySetting)
{
    ReportTemplate t;
    t.description = "第一行\n第二行";
    t.title = "带\"引号\"的标题";
    t.pageWidth = 241;
    t.pageHeight = 93.5;
    t.landscape = true;
    t.marginLeft = 8.25;
    t.marginTop = 5;
    t.marginRight = 0;
    t.marginBottom = 4;
    t.masterDataset = "qkhdbd_s";
    t.detailDataset = "qddddb_s";
    t.newPagePerMaster = true;
    ReportObject o = textAt(1.5, 2, 30.1, 6, "金额：[je:#,##0.00] \\ 反斜杠\n第二行 [[字面]");
    o.font = {"黑体", 10.5, true, true, true};
    o.align = ReportObject::HAlign::Right;
    o.valign = ReportObject::VAlign::Bottom;
    o.wrap = true;
    o.borders = "lb";
    o.lineWidth = 0.35;
    ReportObject line;
    line.kind = ReportObject::Kind::Line;
    line.w = 100;
    line.h = -3;
    line.lineWidth = 0.5;
    ReportObject frame;
    frame.kind = ReportObject::Kind::Frame;
    frame.w = 20;
    frame.h = 10;
    t.ensureBand(Kind::PageFooter, 12).objects << frame;
    t.ensureBand(Kind::Title, 7.25).objects << o << line;
    t.ensureBand(Kind::Detail, 0);

    const ReportTemplate back = ReportTemplate::parse(t.toText(), "t");
    EXPECT_EQ(back, t);
    // Bands are kept in their printing order whatever order they were added in.
    ASSERT_EQ(back.bands.size(), 3);
    EXPECT_EQ(back.bands[0].kind, Kind::Title);
    EXPECT_EQ(back.bands[2].kind, Kind::PageFooter);
    EXPECT_EQ(back.pageSize(), QSizeF(93.5, 241));

    QTemporaryDir dir;
    const QString path = dir.filePath("x.rmf");
    t.save(path);
    EXPECT_EQ(ReportTemplate::load(path), t);
}

TEST(ReportTemplate, EveryShippedTemplateParsesAndRoundTrips)
{
    const QDir dir(QStringLiteral(ORVANE_SOURCE_DIR "/report"));
    const QStringList files = dir.entryList({"*.rmf"}, QDir::Files);
    EXPECT_EQ(files.size(), 18);
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        const ReportTemplate t = ReportTemplate::load(dir.filePath(f));
        EXPECT_EQ(ReportTemplate::parse(t.toText()), t);
        EXPECT_FALSE(ReportData::detailNameOf(t.masterDataset).isEmpty());
        EXPECT_EQ(ReportData::detailNameOf(t.masterDataset), t.detailDataset);
        EXPECT_TRUE(t.band(Kind::Detail));
        // Every object lies inside the page's margins.
        for (const ReportBand &b : t.bands)
            for (const ReportObject &o : b.objects) {
                EXPECT_LE(o.x + o.w, t.contentWidth() + 0.01) << o.text.toStdString();
                EXPECT_LE(o.y + o.h, b.height + 0.01) << o.text.toStdString();
            }
    }
}

TEST(ReportTemplate, FaultsNameTheirLine)
{
    const QString head = "orvane-report 1\nband detail height=6\n";
    const std::pair<QString, QString> cases[] = {
        {"something else\n", "第 1 行"},
        {"orvane-report 1\ntext x=1 text=\"a\"\n", "对象前缺少页带"},
        {head + "text x=1 colour=red\n", "不认识的设置 colour"},
        {head + "text x=abc\n", "x 不是数字"},
        {head + "text text=\"open\n", "引号没有结束"},
        {head + "band detail height=3\n", "页带 detail 重复"},
        {head + "band middle\n", "不认识的页带 middle"},
        {head + "text align=middle\n", "第 3 行"},
        {head + "text border=x\n", "边框"},
        {head + "picture x=1\n", "不认识的语句 picture"},
        {"orvane-report 1\npage margins=1,2,3\n", "页边距"},
        {"", "不是报表模板文件"},
        // Values no page can hold, which would print a blank page or hang the layout.
        {head + "text x=1e308\n", "第 3 行有误：x 的值 1e308 超出范围"},
        {head + "text w=nan\n", "第 3 行有误：w 不是数字"},
        {head + "frame h=-inf\n", "第 3 行有误：h 不是数字"},
        {head + "text size=123456789012345678901234567890\n", "第 3 行有误：size 的值"},
        {head + "line width=-1\n", "第 3 行有误：width 的值 -1 超出范围"},
        {"orvane-report 1\npage width=1e308\n", "第 2 行有误：width 的值"},
        {"orvane-report 1\npage width=NaN height=93\n", "第 2 行有误：width 不是数字"},
        {"orvane-report 1\npage height=-93\n", "第 2 行有误：height 的值 -93"},
        {"orvane-report 1\npage margins=-1,0,0,0\n", "页边距"},
        {"orvane-report 1\npage width=100 margins=50,0,50,0\n", "页边距占满了整张纸"},
        {"orvane-report 1\nband detail height=-6\n", "第 2 行有误：height 的值 -6"},
        {head + "text text=\"" + QString(ReportTemplate::MaxTextLength + 1, 'a') + "\"\n",
         "第 3 行有误：文字超过 4000 个字符"},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        try {
            ReportTemplate::parse(text, "f.rmf");
            ADD_FAILURE() << "accepted";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.text().contains(expected)) << e.text().toStdString();
        }
    }
    // The bounds themselves are kept.
    EXPECT_NO_THROW(ReportTemplate::parse(head + "text x=-3000 w=3000 size=500 text=\"" +
                                          QString(ReportTemplate::MaxTextLength, 'a') + "\"\n"));
}

TEST(ReportEngine, FormatsValues)
{
    const std::tuple<QVariant, QString, QString> cases[] = {
        {1234.5, "0.00", "1234.50"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234567.891, "#,##0.00", "-1,234,567.89"},
        {QString("12.5"), "0.000", "12.500"},
        // Half away from zero on the number as typed (15 significant digits), though the
        // binary value of 1.005 or 2.675 lies below the half.
        {0.125, "0.00", "0.13"},
        {1.125, "0.00", "1.13"},
        {12.125, "0.00", "12.13"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {-1.125, "0.00", "-1.13"},
        {1.0005, "0.000", "1.001"},
        {12.1245, "0.000", "12.125"},
        {9.995, "0.00", "10.00"},
        {999.9995, "#,##0.000", "1,000.000"},
        {0.0005, "0.000", "0.001"},
        {0.00049, "0.000", "0.000"},
        {0.1 + 0.2, "0.00", "0.30"},
        {1e16, "0.00", "10000000000000000.00"},
        {2.5, "0", "3"},
        {1.25, "0.0#", "1.25"},
        {1.205, "0.0#", "1.21"},
        {1.2, "0.0#", "1.2"},
        {QString("1.125"), "0.00", "1.13"},
        {-0.001, "0.00", "0.00"},
        {1.5, "0.##", "1.5"},
        {3.0, "¥0.00元", "¥3.00元"},
        {qlonglong(7), "000", "007"},
        {5.0, "", "5"},
        {0.1 + 0.2, "", "0.3"},
        {QVariant(), "0.00", ""},
        {QString(), "0.00", ""},
        {QString("abc"), "0.00", "abc"},
        {QString("2025-01-05 00:00:00"), "yyyy-MM-dd", "2025-01-05"},
        {QString("2025-01-05"), "yyyy年M月d日", "2025年1月5日"},
        {QString("上期余额"), "yyyy-MM-dd", "上期余额"},
        {-12.5, "大写", "负壹拾贰元伍角整"},
        {1005.05, "大写", "壹仟零伍元零伍分"},
    };
    for (const auto &[value, format, expected] : cases)
        EXPECT_EQ(ReportEngine::formatValue(value, format), expected)
            << value.toString().toStdString() << " " << format.toStdString();
}

TEST(ReportEngine, FillsPlaceholdersAndKeepsUnknownOnes)
{
    const auto lookup = [](const QString &name) -> std::optional<QVariant> {
        if (name == "khmc")
            return QVariant(QString("甲公司"));
        if (name == "je")
            return QVariant(-3.456);
        if (name == "bz")
            return QVariant();
        return std::nullopt;
    };
    EXPECT_EQ(ReportEngine::expand("单位：[khmc]，金额 [je:0.00]，[ KHMC ]", lookup),
              "单位：甲公司，金额 -3.46，甲公司");
    EXPECT_EQ(ReportEngine::expand("备注[bz]|[未知]|[[khmc]|[khmc", lookup),
              "备注|[未知]|[khmc]|[khmc");
}

TEST(ReportEngine, SplitsPagesRepeatsHeadersAndNumbersThem)
{
    // Five lines of 甲 need two pages (three rows fit); 乙 continues on the second page.
    const PreparedReport r = ReportEngine::prepare(smallTemplate(false), twoParties(5, 1), {});
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_EQ(texts(r)[0], QStringList({"头:甲", "1.货1 甲 1.50", "2.货2 甲 3.00", "3.货3 甲 4.50",
                                        "脚:甲 1/2"}));
    EXPECT_EQ(texts(r)[1], QStringList({"头:甲", "4.货4 甲 6.00", "5.货5 甲 7.50", "1.货1 乙 1.50",
                                        "脚:乙 2/2"}));
    // Placed at the margins and one row under the other.
    const auto &objects = r.pages[0].objects;
    EXPECT_EQ(QPointF(objects[0].x, objects[0].y), QPointF(10, 10));
    EXPECT_EQ(objects[1].y, 20);
    EXPECT_EQ(objects[3].y, 40);
    EXPECT_EQ(objects[4].y, 50); // the footer at the bottom: 70 - 10 - 10
    EXPECT_EQ(r.pageSize, QSizeF(100, 70));
}

TEST(ReportEngine, NewPagePerMasterKeepsEachFooterWithItsOwnMaster)
{
    const PreparedReport r = ReportEngine::prepare(smallTemplate(true), twoParties(1, 2), {});
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_EQ(texts(r)[0], QStringList({"头:甲", "1.货1 甲 1.50", "脚:甲 1/2"}));
    EXPECT_EQ(texts(r)[1], QStringList({"头:乙", "1.货1 乙 1.50", "2.货2 乙 3.00", "脚:乙 2/2"}));
}

TEST(ReportEngine, DetailHeaderRepeatsOnAContinuedPageAndEmptyDataStillGivesAPage)
{
    ReportTemplate t = smallTemplate(false);
    t.pageHeight = 80; // room for the column titles and three rows
    t.band(Kind::DetailHeader)->height = 10;
    t.band(Kind::DetailHeader)->objects << textAt(0, 0, 80, 10, "品名");
    t.ensureBand(Kind::Summary, 10).objects << textAt(0, 0, 80, 10, "完");
    const PreparedReport r = ReportEngine::prepare(t, twoParties(4, 0), QDate(2025, 1, 5));
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_EQ(texts(r)[1].mid(0, 3), QStringList({"头:甲", "品名", "4.货4 甲 6.00"}));
    EXPECT_TRUE(texts(r)[1].contains("品名")); // again under 乙, which has no lines
    EXPECT_TRUE(texts(r)[1].contains("完"));

    ReportData empty;
    empty.masterFields = {"khmc"};
    const PreparedReport none = ReportEngine::prepare(t, empty, {});
    ASSERT_EQ(none.pages.size(), 1);
    EXPECT_EQ(none.pages[0].texts(), QStringList({"头:", "完", "脚: 1/1"}));
}

class ReportBuffersTest : public ProgramTest
{
protected:
    ReportBuffersTest()
    {
        p.sql("insert into tb_khb(khmc,zdjh) values('甲','D_2'),('乙','D_1')");
        p.sql("insert into tb_mxb(khmc,zdjh,spmc,ixh) values('甲','D_1','a',2),('乙','D_2','b',1),"
              "('乙','D_1','c',1),('甲','D_2','d',3)");
    }
    QStringList lines(const ReportData &d, int master)
    {
        QStringList out;
        for (const ReportRecord &r : d.masters[master].details)
            out << r.value("spmc").toString();
        return out;
    }
};

TEST_F(ReportBuffersTest, EachPairLinksItsOwnFieldInItsOwnOrder)
{
    const ReportData doc = ReportData::read(*p.dm, "qkhdb_s", "qdddb_s");
    ASSERT_EQ(doc.masters.size(), 2);
    EXPECT_EQ(doc.masters[0].fields.value("zdjh").toString(), "D_2"); // heads in insert order
    EXPECT_EQ(lines(doc, 0), QStringList({"b", "d"}));                // linked on zdjh, iid order
    EXPECT_EQ(lines(doc, 1), QStringList({"a", "c"}));
    EXPECT_TRUE(doc.hasField("SPMC"));

    const ReportData batch = ReportData::read(*p.dm, "qkhdbd_s", "qddddb_s");
    EXPECT_EQ(lines(batch, 0), QStringList({"a", "d"})); // linked on khmc
    EXPECT_EQ(lines(batch, 1), QStringList({"b", "c"}));

    const ReportData period = ReportData::read(*p.dm, "qkhdzdb_s", "qdddzdb_s");
    EXPECT_EQ(lines(period, 1), QStringList({"c", "a"})); // zdjh D_1 in ixh order
    EXPECT_FALSE(p.dm->qkh.active());

    EXPECT_THROW(ReportData::read(*p.dm, "qnone", ""), AppError);
    EXPECT_THROW(ReportData::read(*p.dm, "qkhdb_s", "qddddb_s"), AppError);
}

TEST_F(ReportBuffersTest, ReportWritesPdfAndPictures)
{
    Report report(*p.dm, p.prompter);
    EXPECT_FALSE(report.loadFromFile(p.dir() + "report/none"));
    ASSERT_TRUE(report.loadFromFile(p.dir() + "report/sdg")); // ".rmf" added
    EXPECT_EQ(report.fileName(), p.dir() + "report/sdg.rmf");
    report.prepareReport();
    const PreparedReport &r = report.preparedReport();
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_TRUE(r.pages[0].texts().contains("b"));
    // 241 wide and 93 high as it comes out of the printer, not a turned upright sheet.
    EXPECT_EQ(r.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(r.pageLayout().fullRect(QPageLayout::Millimeter), QRectF(0, 0, 241, 93));

    const QString pdf = p.dir() + "out.pdf";
    r.writePdf(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));

    const QStringList pictures = r.writeImages(p.dir() + "page.jpg", "JPG", 50);
    EXPECT_EQ(pictures, QStringList({p.dir() + "page_1.jpg", p.dir() + "page_2.jpg"}));
    const QImage first(pictures[0]);
    EXPECT_EQ(first.size(), QSize(475, 184)); // 241 x 93 mm at 50 dpi
    EXPECT_THROW(r.writePdf(p.dir() + "no/such/folder/x.pdf"), AppError);
}

TEST_F(ReportBuffersTest, PreviewRunsThroughThePrompterAndExports)
{
    Report report(*p.dm, p.prompter);
    ASSERT_TRUE(report.loadFromFile(p.dir() + "report/sdgdz.rmf"));
    report.prepareReport();
    int shown = -1;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        auto &preview = dynamic_cast<ReportPreview &>(d);
        preview.previewWidget()->updatePreview();
        shown = preview.previewWidget()->pageCount();
        p.prompter.paths.push_back(p.dir() + "out.bmp");
        preview.exportPages();
        p.prompter.paths.push_back(p.dir() + "out.txt");
        preview.exportPages();
        return int(QDialog::Accepted);
    });
    report.showPreparedReport();
    EXPECT_EQ(shown, 2); // one page per party
    EXPECT_EQ(p.prompter.records.front().caption, "打印预览 - sdgdz.rmf");
    EXPECT_TRUE(QFile::exists(p.dir() + "out_1.bmp"));
    EXPECT_TRUE(QFile::exists(p.dir() + "out_2.bmp"));
    EXPECT_EQ(p.prompter.messages(), QStringList({"只能导出为 PDF 文件、BMP 图片或 JPEG 图片！"}));
}

TEST_F(ReportBuffersTest, PrintDialogCancelledPrintsNothing)
{
    Report report(*p.dm, p.prompter);
    ASSERT_TRUE(report.loadFromFile(p.dir() + "report/sdg.rmf"));
    report.prepareReport();
    EXPECT_FALSE(report.printPreparedReport()); // an unscripted dialog is cancelled
    EXPECT_EQ(p.prompter.records.back().text, "PrintDialog");
}

// The page boxes of a PDF file, in whole millimetres ("241 x 93"), and whether any page is turned.
QStringList pdfPageBoxes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString pdf = QString::fromLatin1(f.readAll());
    QStringList boxes;
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    for (auto it = box.globalMatch(pdf); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        boxes << QString("%1 x %2")
                     .arg(qRound(m.captured(1).toDouble() / 72 * 25.4))
                     .arg(qRound(m.captured(2).toDouble() / 72 * 25.4));
    }
    if (pdf.contains(QStringLiteral("/Rotate")))
        boxes << "turned";
    return boxes;
}

// Printed through the print dialog into Qt's PDF output: every page has the template's sheet in
// the template's orientation. The delivery note's 241 x 93 mm continuous form stays 241 wide: the
// printer is handed that sheet upright, never a 93 x 241 sheet turned (which a print queue would
// print sideways onto a turned page).
TEST_F(ReportBuffersTest, PrintedPagesHaveTheTemplatesSizeAndOrientation)
{
    const struct {
        const char *name;
        QSizeF sheet;
        QPageLayout::Orientation orientation;
        QStringList boxes;
    } cases[] = {
        {"sdg", {241, 93}, QPageLayout::Portrait, {"241 x 93", "241 x 93"}}, // two pages
        {"sdg3", {241, 140}, QPageLayout::Portrait, {"241 x 140", "241 x 140"}},
        {"sdgk", {210, 99}, QPageLayout::Portrait, {"210 x 99", "210 x 99"}},
        {"sdgdz", {210, 297}, QPageLayout::Portrait, {"210 x 297", "210 x 297"}},
        {"sdgck2w_dz", {210, 297}, QPageLayout::Landscape, {"297 x 210", "297 x 210"}}, // A4 turned
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Report report(*p.dm, p.prompter);
        ASSERT_TRUE(report.loadFromFile(p.dir() + "report/" + c.name));
        report.prepareReport();
        const QString pdf = p.dir() + c.name + ".pdf";
        QPageLayout handed;
        p.prompter.dialogs.push_back([&](QDialog &d) {
            QPrinter *printer = dynamic_cast<QPrintDialog &>(d).printer();
            handed = printer->pageLayout();
            printer->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(report.printPreparedReport());
        EXPECT_EQ(handed.pageSize().size(QPageSize::Millimeter), c.sheet);
        EXPECT_EQ(handed.orientation(), c.orientation);
        EXPECT_EQ(pdfPageBoxes(pdf), c.boxes);
    }
}

// The statements print a batch number, a document number, a price and an amount whole on one
// line, like the delivery notes.
TEST_F(ReportBuffersTest, StatementsPrintNumbersAndAmountsWhole)
{
    p.sql("update tb_mxb set ph='B2025A0123456789',djh='XS251213000001',ddbh='XS251213000001',"
          "dj='123456.79',je='1234567.89',ddje=1234567.89,sl='10',drq='2025-12-13'");
    p.sql("update tb_khb set zje='9876543.21'");
    const double k = 300 / 25.4;
    for (const char *name : {"sdgdz", "sdgdzr", "sdgck2w_dz", "sdgck2w_dzf"}) {
        SCOPED_TRACE(name);
        Report report(*p.dm, p.prompter);
        ASSERT_TRUE(report.loadFromFile(p.dir() + "report/" + name));
        report.prepareReport();
        const PreparedReport &r = report.preparedReport();
        ASSERT_FALSE(r.pages.isEmpty());
        int checked = 0;
        for (const ReportObject &o : r.pages.first().objects) {
            if (!QStringList{"B2025A0123456789", "XS251213000001", "123456.79", "1234567.89",
                             "9876543.21"}
                     .contains(o.text))
                continue;
            ++checked;
            const QRectF room = reportTextRect(QRectF(o.x * k, o.y * k, o.w * k, o.h * k), k);
            const ReportFittedText fitted = fitReportText(o, room, k);
            EXPECT_EQ(fitted.text, o.text);
            EXPECT_TRUE(fitted.flags & Qt::TextSingleLine) << o.text.toStdString();
            EXPECT_GE(fitted.font.pixelSize() / k * 72 / 25.4, ReportMinimumFontSize - 0.01);
        }
        EXPECT_GE(checked, 3);
    }
}

// Where pdftotext finds the first word starting with `start` on the first page: its top-left
// corner in millimetres from the sheet's corner.
std::optional<QPointF> wordCorner(const QString &pdf, const QString &start)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess read;
    read.start(pdftotext, {"-bbox", "-l", "1", pdf, "-"});
    EXPECT_TRUE(read.waitForFinished());
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    for (auto it = word.globalMatch(QString::fromUtf8(read.readAllStandardOutput()));
         it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(3).startsWith(start))
            return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * 25.4 / 72;
    }
    ADD_FAILURE() << "no word " << start.toStdString();
    return std::nullopt;
}

// The print dialog opens on the template's sheet and orientation; what the operator then picks
// there is what is printed on, the form at full size from the paper's top-left corner, with a
// warning where the form is larger than that paper.
TEST_F(ReportBuffersTest, ThePaperChosenInThePrintDialogIsThePaperPrintedOn)
{
    const struct {
        const char *name;
        QSizeF offered; // the sheet the dialog opens on, as drawn
        QPageSize chosen;
        QPageLayout::Orientation orientation;
        QString box;
        bool warned;
    } cases[] = {
        {"sdg", {241, 93}, QPageSize(QPageSize::A4), QPageLayout::Portrait, "210 x 297", true},
        {"sdgk", {210, 99}, QPageSize(QPageSize::A4), QPageLayout::Portrait, "210 x 297", false},
        {"sdg3", {241, 140}, QPageSize(QPageSize::A4), QPageLayout::Landscape, "297 x 210", false},
        {"sdgck2w_dz",
         {297, 210},
         QPageSize(QPageSize::A4),
         QPageLayout::Portrait,
         "210 x 297",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Report report(*p.dm, p.prompter);
        ASSERT_TRUE(report.loadFromFile(p.dir() + "report/" + c.name));
        report.prepareReport();
        const QString pdf = p.dir() + c.name + ".pdf";
        p.prompter.clear();
        p.prompter.dialogs.push_back([&](QDialog &d) {
            QPrinter *printer = dynamic_cast<QPrintDialog &>(d).printer();
            EXPECT_EQ(printer->pageLayout().fullRect(QPageLayout::Millimeter).size(), c.offered);
            printer->setOutputFileName(pdf);
            EXPECT_TRUE(printer->setPageLayout(
                QPageLayout(c.chosen, c.orientation, QMarginsF(12, 12, 12, 12))));
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(report.printPreparedReport());
        QStringList boxes = pdfPageBoxes(pdf);
        boxes.removeDuplicates();
        EXPECT_EQ(boxes, QStringList({c.box}));
        const QStringList messages = p.prompter.messages();
        EXPECT_EQ(messages.size(), c.warned ? 1 : 0);
        if (c.warned && !messages.isEmpty()) {
            EXPECT_TRUE(messages.first().contains("超过了所选的纸张"))
                << messages.first().toStdString();
        }
    }
    // The preview's own print button does the same: its pages on screen say nothing, the print
    // on A4 warns.
    p.prompter.clear();
    p.prompter.dialogs.push_back([&](QDialog &d) {
        auto &preview = dynamic_cast<ReportPreview &>(d);
        EXPECT_EQ(preview.printer()->pageLayout().fullRect(QPageLayout::Millimeter).size(),
                  QSizeF(241, 93));
        preview.printer()->setOutputFileName(p.dir() + "preview.pdf");
        preview.printer()->setPageSize(QPageSize(QPageSize::A4));
        preview.previewWidget()->updatePreview();
        EXPECT_EQ(p.prompter.messages(), QStringList());
        preview.previewWidget()->print();
        return int(QDialog::Accepted);
    });
    Report preview(*p.dm, p.prompter);
    ASSERT_TRUE(preview.loadFromFile(p.dir() + "report/sdg"));
    preview.prepareReport();
    preview.showPreparedReport();
    EXPECT_EQ(p.prompter.messages().size(), 1);
    EXPECT_EQ(pdfPageBoxes(p.dir() + "preview.pdf").value(0), "210 x 297");

    // The page header's first text stands where the template puts it, at full size: 0.5 mm
    // inside its cell at the 8 mm margin, whatever margins the paper was chosen with.
    if (const auto corner = wordCorner(p.dir() + "sdg.pdf", "购买")) {
        EXPECT_NEAR(corner->x(), 8.5, 0.6);
        EXPECT_GT(corner->y(), 12.5 - 0.1);
        EXPECT_LT(corner->y(), 12.5 + 5.5);
    }
}

TEST(ReportText, LongTextsShrinkToTheirBoxDownToALegibleSizeThenAreCutAtACharacter)
{
    const double k = 300 / 25.4;
    const QString maker = "华北视康光学科技股份有限公司";
    const struct {
        double w, h, size;
        bool wrap;
        QString text;
        bool smaller, whole;
        int lines;
    } cases[] = {
        {26.6, 6, 8, false, "华北制药", false, true, 1}, // fits as it is
        {24.5, 6, 8, false, "XS261212000002", false, true, 1},
        {26.6, 6, 8, true, maker, true, true, 2},   // two lines, a little smaller
        {26.6, 6, 8, false, maker, true, false, 1}, // one line only: cut at 6 points
        {26.6, 6, 8, true, maker.repeated(3), true, false, 2},
        {15, 7, 5, false, maker, false, false, 1}, // already below the minimum: cut
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ReportObject o = textAt(0, 0, c.w, c.h, c.text);
        o.font.size = c.size;
        o.wrap = c.wrap;
        const QRectF room = reportTextRect(QRectF(0, 0, c.w * k, c.h * k), k);
        const ReportFittedText fitted = fitReportText(o, room, k);
        const double points = fitted.font.pixelSize() / k * 72 / 25.4;
        EXPECT_EQ(points < c.size - 0.1, c.smaller) << points;
        EXPECT_GE(points, std::min(c.size, ReportMinimumFontSize) - 0.1);
        EXPECT_EQ(fitted.whole, c.whole) << fitted.text.toStdString();
        EXPECT_EQ(fitted.text == c.text, c.whole);
        if (!c.whole) {
            EXPECT_TRUE(fitted.text.endsWith("…"));
        }
        const QRectF need =
            QFontMetricsF(fitted.font).boundingRect(room, reportTextFlags(o), fitted.text);
        EXPECT_LE(need.width(), room.width() + 1);
        EXPECT_LE(need.height(), room.height() + 1);
        EXPECT_EQ(qRound(need.height() / QFontMetricsF(fitted.font).height()), c.lines);
    }
}

// A print measures each text once for all its pages: a page drawn after others that hold the
// same texts, in cells of other sizes, other flags or kept whole, looks exactly as drawn alone.
TEST(ReportText, APageDrawnAfterOthersLooksAsDrawnAlone)
{
    const QString maker = "华北视康光学科技股份有限公司";
    const auto cell = [](double y, double w, const QString &text, bool wrap, bool whole) {
        ReportObject o = textAt(5, y, w, 7, text);
        o.font.size = 8;
        o.wrap = wrap;
        o.keepWhole = whole;
        o.borders = "ltrb";
        return o;
    };
    PreparedReport report;
    report.pageSize = {120, 60};
    // cell widths: room to spare, a little smaller, cut; each text in another kind of cell too
    const double widths[][3] = {{100, 30, 12}, {12, 100, 30}};
    for (const auto &w : widths) {
        PreparedPage page;
        for (int i = 0; i < 3; ++i) {
            page.objects << cell(5 + 8 * i, w[i], maker, i == 1, false);
            page.objects << cell(30 + 8 * i, w[i], "B2025A0123456789", false, i != 0);
        }
        report.pages << page;
    }
    for (const double dpi : {96.0, 300.0}) {
        ReportTextFits fits;
        for (int p = 0; p < report.pages.size(); ++p) {
            SCOPED_TRACE(QString("page %1 at %2 dpi").arg(p + 1).arg(dpi).toStdString());
            QImage shared = report.pageImage(p, dpi);
            shared.fill(Qt::white);
            QPainter painter(&shared);
            report.paintPage(painter, p, dpi, &fits);
            painter.end();
            EXPECT_TRUE(shared == report.pageImage(p, dpi));
        }
    }
}

// Each text is drawn exactly where and as QPainter::drawText draws its fitted text, on paper and
// through a preview's recording: in every alignment, wrapped, kept whole, shrunk, cut, with line
// breaks and tabs, right to left, and again in a second cell of the same size.
TEST(ReportText, TextsLandWhereQtDrawsThem)
{
    using H = ReportObject::HAlign;
    using V = ReportObject::VAlign;
    const QString maker = "武汉海王药业有限公司";
    const struct {
        double x, y, w, h;
        QString text;
        H align;
        V valign;
        bool wrap = false, whole = false, bold = false;
    } cases[] = {
        {2, 2, 90, 6, "购买单位：南宁长安中医院", H::Left, V::Top},
        {95, 2, 13.5, 6, "单价", H::Center, V::Center, false, false, true},
        {110, 2, 16.5, 6, "36831.92", H::Right, V::Bottom, false, true},
        {2, 10, 22, 7, maker, H::Left, V::Center, true},
        {26, 10, 15, 7, "国药准字H80449766-2025-0001", H::Left, V::Center, false, true},
        {44, 10, 30, 6, "甲\t乙\n丙\r丁", H::Center, V::Center},
        {76, 10, 20, 12, "第一行\n第二行", H::Right, V::Top, true},
        {98, 10, 26.6, 6, "华北视康光学科技股份有限公司", H::Left, V::Center, true},
        {2, 24, 15, 5, "华北视康光学科技股份有限公司", H::Left, V::Center},
        {20, 24, 30, 6, "مرحبا 123", H::Right, V::Center},
        {52, 24, 20, 6, "12.50  ", H::Right, V::Center},
        {74, 24, 22, 7, maker, H::Left, V::Center, true}, // the fourth again, elsewhere
    };
    PreparedReport report;
    report.pageSize = {130, 40};
    PreparedPage page;
    for (const auto &c : cases) {
        ReportObject o = textAt(c.x, c.y, c.w, c.h, c.text);
        o.font.size = 8;
        o.align = c.align;
        o.valign = c.valign;
        o.wrap = c.wrap;
        o.keepWhole = c.whole;
        o.font.bold = c.bold;
        page.objects << o;
    }
    report.pages << page;
    // Qt's own drawing of the same fitted texts, each clipped to its cell unless kept whole.
    const auto drawnByQt = [&](QPainter &painter, double dpi) {
        const double k = dpi / 25.4;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(Qt::black);
        for (const ReportObject &o : page.objects) {
            const QRectF cell(o.x * k, o.y * k, o.w * k, o.h * k);
            const QRectF room = reportTextRect(cell, k);
            const ReportFittedText fitted = fitReportText(o, room, k);
            painter.save();
            if (!o.keepWhole)
                painter.setClipRect(cell);
            painter.setFont(fitted.font);
            painter.drawText(room, fitted.flags | (o.keepWhole ? Qt::TextDontClip : 0),
                             fitted.text);
            painter.restore();
        }
    };
    for (const double dpi : {96.0, 300.0}) {
        SCOPED_TRACE(dpi);
        const QImage ours = report.pageImage(0, dpi);
        QImage qt(ours.size(), ours.format());
        qt.setDotsPerMeterX(ours.dotsPerMeterX());
        qt.setDotsPerMeterY(ours.dotsPerMeterY());
        qt.fill(Qt::white);
        {
            QPainter painter(&qt);
            drawnByQt(painter, dpi);
        }
        EXPECT_TRUE(ours == qt);
    }
    // Through recordings, as the preview draws its pages, with the fits kept for the page.
    QPicture ourRecording, qtRecording;
    {
        QPainter painter(&ourRecording);
        ReportTextFits fits;
        report.paintPage(painter, 0, 96, &fits);
    }
    {
        QPainter painter(&qtRecording);
        drawnByQt(painter, 96);
    }
    const auto played = [&](const QPicture &recording) {
        QImage image(report.pageImage(0, 96).size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, recording);
        return image;
    };
    EXPECT_TRUE(played(ourRecording) == played(qtRecording));
}

// A number kept whole that needs more lines than its cell holds prints every line, below the cell
// if need be, on paper and in the preview's recording alike; nothing clips it to its cell.
TEST(ReportText, AWholeNumberLongerThanItsCellPrintsAllItsLines)
{
    PreparedReport report;
    report.pageSize = {120, 60};
    ReportObject batch = textAt(5, 5, 12, 4, "B2025A0123456789-20251130-0001-XYZ");
    batch.keepWhole = true;
    batch.borders = "ltrb";
    report.pages << PreparedPage{{batch}};
    const double dpi = 96, k = dpi / 25.4;
    const auto inkBelowTheCell = [&](const QImage &page) {
        int ink = 0;
        for (int y = int((batch.y + batch.h) * k) + 2; y < int(30 * k); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        return ink;
    };
    QImage paper = report.pageImage(0, dpi);
    EXPECT_GT(inkBelowTheCell(paper), 20);
    QPicture recording;
    {
        QPainter painter(&recording);
        report.paintPage(painter, 0, dpi);
    }
    QImage preview(paper.size(), QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        recording.play(&painter);
    }
    EXPECT_GT(inkBelowTheCell(preview), 20);
}

TEST_F(ReportBuffersTest, DesignerEditsObjectsBandsAndPageAndSaves)
{
    Report report(*p.dm, p.prompter);
    const QString path = p.dir() + "report/sdgdz.rmf";
    ASSERT_TRUE(report.loadFromFile(path));
    p.prompter.dialogs.push_back([&](QDialog &d) {
        auto &designer = dynamic_cast<ReportDesigner &>(d);
        DesignerControls ui{&designer};
        EXPECT_EQ(designer.previewPageCount(), 2);
        // The first object of the page header is the company name; change what it shows.
        designer.selectObject(Kind::PageHeader, 0);
        EXPECT_EQ(ui.edText->text(), "[gsmc]");
        ui.edText->setText("公司：[gsmc]");
        ui.cbAlign->setCurrentIndex(0);
        ui.edSize->setValue(20);
        ui.edX->setValue(5);
        // Editing one setting leaves the others exactly as they were.
        designer.selectObject(Kind::PageHeader, 2);
        ui.edText->setText("客户：[khmc]");
        // A new text in the detail band, a taller detail band, wider margins.
        designer.selectBand(Kind::Detail);
        QTest::mouseClick(ui.btnAddText, Qt::LeftButton);
        ui.edText->setText("[ph]");
        ui.edBandHeight->setValue(8);
        ui.edMarginL->setValue(15);
        // A moved and resized object snaps to half millimetres.
        designer.selectObject(Kind::Detail, 0);
        designer.setObjectGeometry(1.26, 0.74, 20.1, 5);
        EXPECT_TRUE(designer.modified());
        QTest::mouseClick(ui.btnSave, Qt::LeftButton);
        EXPECT_FALSE(designer.modified());
        // A later change is dropped when the question is answered No.
        QTest::mouseClick(ui.btnDelete, Qt::LeftButton);
        p.prompter.answers.push_back(false);
        QTest::mouseClick(ui.btnClose, Qt::LeftButton);
        return designer.result();
    });
    report.designReport();
    EXPECT_EQ(p.prompter.questions(), QStringList({"报表模板已修改，要保存吗？"}));

    const ReportTemplate saved = ReportTemplate::load(path);
    EXPECT_EQ(report.reportTemplate(), saved);
    const ReportObject &head = saved.band(Kind::PageHeader)->objects[0];
    EXPECT_EQ(head.text, "公司：[gsmc]");
    EXPECT_EQ(head.align, ReportObject::HAlign::Left);
    EXPECT_EQ(head.font.size, 20);
    EXPECT_EQ(head.x, 5);
    const ReportObject &party = saved.band(Kind::PageHeader)->objects[2];
    EXPECT_EQ(party.text, "客户：[khmc]");
    const ReportTemplate shipped =
        ReportTemplate::load(QStringLiteral(ORVANE_SOURCE_DIR "/report/sdgdz.rmf"));
    const ReportObject &before = shipped.band(Kind::PageHeader)->objects[2];
    EXPECT_EQ(QRectF(party.x, party.y, party.w, party.h),
              QRectF(before.x, before.y, before.w, before.h));
    const ReportBand &detail = *saved.band(Kind::Detail);
    EXPECT_EQ(detail.height, 8);
    EXPECT_EQ(detail.objects.last().text, "[ph]");
    EXPECT_EQ(detail.objects[0].x, 1.5);
    EXPECT_EQ(detail.objects[0].y, 0.5);
    EXPECT_EQ(detail.objects[0].w, 20);
    EXPECT_EQ(saved.marginLeft, 15);

    report.prepareReport();
    EXPECT_TRUE(report.preparedReport().pages[0].texts().contains("公司："));
}

TEST_F(ReportBuffersTest, DesignerBandsComeAndGo)
{
    ReportTemplate t = smallTemplate(false);
    t.band(Kind::PageHeader)->objects[0].y = 1.25;
    t.band(Kind::PageHeader)->objects[0].w = 40.125; // finer than the boxes show
    ReportDesigner designer(t, QString(), {}, p.prompter);
    DesignerControls ui{&designer};
    designer.selectObject(Kind::PageHeader, 0);
    ui.cbBold->setChecked(true);
    EXPECT_EQ(designer.reportTemplate().band(Kind::PageHeader)->objects[0].y, 1.25);
    EXPECT_EQ(designer.reportTemplate().band(Kind::PageHeader)->objects[0].w, 40.125);
    designer.selectBand(Kind::Summary);
    EXPECT_FALSE(ui.cbBandOn->isChecked());
    ui.cbBandOn->setChecked(true);
    QTest::mouseClick(ui.btnAddFrame, Qt::LeftButton);
    ASSERT_TRUE(designer.reportTemplate().band(Kind::Summary));
    EXPECT_EQ(designer.reportTemplate().band(Kind::Summary)->objects.size(), 1);
    designer.selectBand(Kind::PageFooter);
    ui.cbBandOn->setChecked(false);
    EXPECT_FALSE(designer.reportTemplate().band(Kind::PageFooter));
    // No data behind it: the preview shows the placeholders as written.
    EXPECT_EQ(designer.previewPageCount(), 1);
    // Saving a template without a file asks where; cancelling keeps it unsaved.
    EXPECT_FALSE(designer.save());
    p.prompter.paths.push_back(p.dir() + "new.rmf");
    EXPECT_TRUE(designer.save());
    EXPECT_EQ(ReportTemplate::load(p.dir() + "new.rmf"), designer.reportTemplate());
}

TEST_F(ReportBuffersTest, DesignerCanvasMovesAndResizesByMouse)
{
    // Sizes off the half-millimetre grid, as an imported template has them.
    ReportTemplate t = ReportTemplate::load(p.dir() + "report/sdg.rmf");
    ReportObject &cell = t.band(Kind::PageHeader)->objects[1];
    cell.x += 0.15;
    cell.w = 96.95;
    cell.h += 0.3;
    ReportDesigner designer(t, QString(), {}, p.prompter);
    designer.resize(1300, 850);
    designer.show();
    QGraphicsView *view = named<QGraphicsView>(&designer, "canvas");
    // The canvas item of an object of the page header; the canvas draws 4 pixels a millimetre.
    auto itemOf = [&](int index) -> QGraphicsItem * {
        QApplication::processEvents(); // the canvas is rebuilt after each change
        for (QGraphicsItem *i : view->scene()->items())
            if (i->data(0).isValid() && i->data(0).toInt() == int(Kind::PageHeader) &&
                i->data(1).toInt() == index)
                return i;
        return nullptr;
    };
    auto drag = [&](QGraphicsItem *item, QPointF from, QPoint by) {
        const QPoint at = view->mapFromScene(item->mapToScene(from));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(view->viewport(), at + by / 2);
        QTest::mouseMove(view->viewport(), at + by);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at + by);
    };
    const auto object = [&] {
        return designer.reportTemplate().band(Kind::PageHeader)->objects[1];
    };
    const ReportObject before = object();
    ASSERT_TRUE(itemOf(1));
    const QPointF placed = itemOf(1)->pos();

    // A click, on the body or on the corner, and a press that trembles a pixel only select.
    for (const QPointF at : {QPointF(20, 10), QPointF(before.w * 4, before.h * 4)}) {
        drag(itemOf(1), at, {0, 0});
        drag(itemOf(1), at, {1, 0});
        EXPECT_EQ(designer.currentObject(), 1);
        EXPECT_EQ(object(), before);
        EXPECT_FALSE(designer.modified());
        EXPECT_FALSE(designer.windowTitle().endsWith("*"));
        EXPECT_EQ(itemOf(1)->pos(), placed);
    }
    EXPECT_EQ(named<QDoubleSpinBox>(&designer, "edW")->value(), 96.95);

    // A move keeps the size and moves by whole half millimetres.
    drag(itemOf(1), {20, 10}, {40, 16});
    EXPECT_EQ(designer.currentBand(), Kind::PageHeader);
    const ReportObject moved = object();
    EXPECT_DOUBLE_EQ(moved.x, before.x + 10);
    EXPECT_DOUBLE_EQ(moved.y, before.y + 4);
    EXPECT_EQ(moved.w, 96.95);
    EXPECT_EQ(moved.h, before.h);
    EXPECT_TRUE(designer.modified());

    // Its lower right corner, shared with the next object, resizes it in place.
    drag(itemOf(1), {moved.w * 4, moved.h * 4}, {40, 8});
    const ReportObject resized = object();
    EXPECT_EQ(QPointF(resized.x, resized.y), QPointF(moved.x, moved.y));
    EXPECT_DOUBLE_EQ(resized.w, moved.w + 10);
    EXPECT_DOUBLE_EQ(resized.h, moved.h + 2);
    EXPECT_EQ(named<QDoubleSpinBox>(&designer, "edW")->value(), resized.w);
}
