/*
 * Checks the printed delivery note and blank forms as laid out on the page, across every paper
 * layout, lines-per-page and licence option. The fixture writes seven goods lines for one outbound
 * document into the working line table and opens the working query. Each test queues a dialog
 * handler with expectPreview and then runs the print call. That handler copies the preview's
 * prepared report, so its pages can be checked for page count, layout faults and the texts on the
 * first page. The last test runs fitReportText again at 300 dpi to check fitting and line counts,
 * then reads the first page back from a PDF through pdftotext when that tool is found.
 */
#include "fixture.h"

#include "documents/blankforms.h"
#include "documents/printing.h"
#include "platform/preparedreport.h"
#include "platform/printedlayout.h"
#include "platform/reportpreview.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

// The printed document as an operator gets it: a pharmacy delivery note with long names, batch
// data and certificate numbers must print every text whole, with no text over another, on every
// paper layout and on the blank forms.

using printedlayout::layoutFaults;

namespace
{

// The fixture starts every test with one document of seven lines, so the page count depends only
// on the lines-per-page option.
class PrintedLayoutTest : public ProgramTest
{
protected:
    PrintedLayoutTest()
    {
        Settings &g = *p.settings;
        // The company name, phone and address come back in the title and footer texts checked
        // below.
        g.companyName = "杭州华康医药有限公司";
        g.companyPhone = "0571-88881234";
        g.companyAddress = "浙江省杭州市拱墅区莫干山路1088号华康大厦5楼";
        // Two price decimals give the "1234.50" and "123450.00" texts that the first test expects.
        g.priceDecimals.setText("2");
        // name, model, unit, manufacturer, batch, made, expiry, certificate, licence
        const char *goods[][9] = {
            {"阿莫西林胶囊", "0.25g*24粒", "盒", "珠海联邦制药股份有限公司中山分公司", "2312052",
             "2023-12-05", "2025-11-30", "国药准字H44021351", "粤20160085"},
            {"复方甘草片", "100片/瓶", "瓶", "北京双鹤药业股份有限公司", "20240115", "2024-01-15",
             "2027-01-14", "国药准字H11021345", "京20150012"},
            {"医用外科口罩", "17.5cm*9.5cm 10只/袋", "袋", "稳健医疗用品股份有限公司", "WJ2403001",
             "2024-03-01", "2026-02-28", "浙械注准20152140432", "浙食药监械生产许20130045号"},
            {"隐形眼镜护理液", "500ml", "瓶", "博士伦(上海)眼睛护理产品有限公司", "BL24A0387",
             "2024-05-20", "2027-05-19", "国械注进20153220071", ""},
            {"板蓝根颗粒", "10g*20袋", "包", "广州白云山和记黄埔中药有限公司", "Y240601",
             "2024-06-01", "2026-05-31", "国药准字Z44021940", "粤20160001"},
            {"维生素C片", "0.1g*100片", "瓶", "东北制药集团股份有限公司", "231208", "2023-12-08",
             "2025-12-07", "国药准字H21021686", "辽20160011"},
            {"复方氨酚烷胺胶囊(感康)", "12粒*2板", "盒", "吉林省吴太感康药业有限公司", "230915",
             "2023-09-15", "2025-09-14", "国药准字H22025321", "吉20160009"},
        };
        // i counts from 1, so line i gets quantity i*100 and amount i*123450. Over seven lines
        // these sum to 2800 and 3456600, the totals that document() puts on the panel.
        int i = 0;
        for (const auto &r : goods) {
            ++i;
            // The three-argument arg fills %1 to %3, the next two calls fill %4 and %5, and the
            // six-argument arg fills %6 to %11 from manufacturer to licence. The fourth row's
            // empty licence is stored as ''.
            p.sql(QString("insert into x_djmxlsb(djh,drq,spmc,spzjh,xhgg,dw,dj,sl,je,sccj,ph,scrq,"
                          "yxrq,zl,jx,djlx) values('XS250105000001','2025-01-05 00:00:00','%1',"
                          "'x','%2','%3',1234.5,%4,%5,'%6','%7','%8','%9','%10','%11','出库单')")
                      .arg(goods[i - 1][0], r[1], r[2])
                      .arg(i * 100)
                      .arg(i * 123450)
                      .arg(r[3], r[4], r[5], r[6], r[7], r[8]));
        }
        // The working query reads lines in insertion order, so the first page holds 阿莫西林胶囊 first.
        p.dm->qsplsb.sql({"select * from x_djmxlsb order by iid "});
        p.dm->qsplsb.open();
    }

    // Builds the header as the entry panel gives it. The kind is outbound on the sales tab and
    // inbound on any other tab, and the totals match the lines inserted above.
    EntryDocument document(EntryTab tab)
    {
        EntryDocument d;
        d.tab = tab;
        d.kind = tab == EntryTab::Sales ? DocumentKind::Outbound : DocumentKind::Inbound;
        d.date = "2025-01-05";
        d.number = "XS250105000001";
        d.party = "杭州市西湖区康宁大药房连锁有限公司文三路店";
        d.phone = "0571-88886666";
        d.address = "浙江省杭州市西湖区文三路123号";
        d.biller = "王晓明";
        d.salesperson = "李建国";
        d.manualNumber = "SG-20250105-01";
        d.storage = "阴凉干燥处(不超过20℃)";
        d.remark = "货到付款，请当面清点";
        d.totalQuantity = "2800";
        d.totalAmount = "3456600";
        return d;
    }

    // The pages of the preview that the next report shows.
    PreparedReport &expectPreview(PreparedReport &shown)
    {
        // The handler is queued before the report runs. It copies the preview's prepared report
        // into shown and accepts the dialog. shown is captured by reference, so it must stay alive
        // until the print call returns.
        p.prompter.dialogs.push_back([&shown](QDialog &d) {
            shown = dynamic_cast<ReportPreview &>(d).preparedReport();
            return int(QDialog::Accepted);
        });
        return shown;
    }
};

} // namespace

TEST_F(PrintedLayoutTest, EveryDocumentTemplatePrintsWholeAndClear)
{
    // The paper options write the layout and the lines per page together.
    const std::tuple<EntryTab, const char *, const char *, const char *> cases[] = {
        {EntryTab::Sales, "Y", "5", "1"},    {EntryTab::Sales, "Y", "5", "0"},
        {EntryTab::Sales, "N", "7", "1"},    {EntryTab::Sales, "N", "7", "0"},
        {EntryTab::Sales, "k", "3", "1"},    {EntryTab::Sales, "k", "3", "0"},
        {EntryTab::Purchase, "Y", "5", "1"}, {EntryTab::Purchase, "Y", "5", "0"},
        {EntryTab::Purchase, "N", "7", "1"}, {EntryTab::Purchase, "N", "7", "0"},
        {EntryTab::Purchase, "k", "3", "1"}, {EntryTab::Purchase, "k", "3", "0"},
    };
    // Each case sets all three options before the run, and the trace names the chosen template so
    // that a failure shows which file it was.
    for (const auto &[tab, stra2, strdyhs, strxkzh] : cases) {
        Settings &g = *p.settings;
        g.paperLayout.setText(stra2);
        g.linesPerPage.setText(strdyhs);
        g.printLicenceNumber.setText(strxkzh);
        const bool sales = tab == EntryTab::Sales;
        SCOPED_TRACE(
            selectDocumentTemplate(g, sales ? DocumentKind::Outbound : DocumentKind::Inbound)
                .toStdString());
        PreparedReport shown;
        expectPreview(shown);
        EntryDocument doc = document(tab);
        previewDocument(p.session, doc);

        const int perPage = QString(strdyhs).toInt();
        // This is the ceiling of 7 lines over the lines per page: 5 gives 2 pages, 7 gives 1 and 3
        // gives 3.
        ASSERT_EQ(shown.pages.size(), (7 + perPage - 1) / perPage);
        // Any text that layoutFaults returns appears in the failure message.
        EXPECT_EQ(layoutFaults(shown), QStringList());
        const QStringList first = shown.pages.first().texts();
        // The title joins the company name with 销售单 or 入库单 by kind. Money prints with two
        // decimals, and the capitals spell the total 3456600.
        const QStringList wanted = {sales ? "杭州华康医药有限公司销售单"
                                          : "杭州华康医药有限公司入库单",
                                    (sales ? QString("购买单位：") : QString("供货单位：")) +
                                        "杭州市西湖区康宁大药房连锁有限公司文三路店",
                                    "单号：XS250105000001",
                                    "日期：2025-01-05",
                                    "储运条件：阴凉干燥处(不超过20℃)",
                                    "阿莫西林胶囊",
                                    "珠海联邦制药股份有限公司中山分公司",
                                    "2312052",
                                    "2023-12-05",
                                    "2025-11-30",
                                    "国药准字H44021351",
                                    "1234.50",
                                    "123450.00",
                                    "合计金额(大写)：叁佰肆拾伍万陆仟陆佰元整",
                                    "2800",
                                    "3456600.00",
                                    "公司地址：浙江省杭州市拱墅区莫干山路1088号华康大厦5楼",
                                    "公司电话：0571-88881234",
                                    QString("第1页 共%1页").arg(shown.pages.size())};
        for (const QString &text : wanted)
            EXPECT_TRUE(first.contains(text)) << text.toStdString();
        // The first goods' licence 粤20160085 must appear exactly when the licence option is "1".
        EXPECT_EQ(first.contains("粤20160085"), QString(strxkzh) == "1");
    }
}

TEST_F(PrintedLayoutTest, BlankFormsPrintWholeUpToSevenLinesAPage)
{
    // Blank forms run under the sales document only, with both licence options and all three line
    // counts. The paper layout is left as the fixture set it.
    for (const char *strxkzh : {"1", "0"}) {
        for (const char *strdyhs : {"3", "5", "7"}) {
            Settings &g = *p.settings;
            g.printLicenceNumber.setText(strxkzh);
            g.linesPerPage.setText(strdyhs);
            SCOPED_TRACE(std::string(strxkzh) + " " + strdyhs);
            PreparedReport shown;
            expectPreview(shown);
            EntryDocument doc = document(EntryTab::Sales);
            printBlankForm(p.session, doc);

            const int perPage = QString(strdyhs).toInt();
            // Same ceiling as above: seven lines over 3, 5 or 7 a page.
            ASSERT_EQ(shown.pages.size(), (7 + perPage - 1) / perPage);
            EXPECT_EQ(layoutFaults(shown), QStringList());
            const QStringList first = shown.pages.first().texts();
            for (const char *text : {"杭州市西湖区康宁大药房连锁有限公司文三路店", "阿莫西林胶囊",
                                     "2312052", "叁佰肆拾伍万陆仟陆佰元整"})
                EXPECT_TRUE(first.contains(text)) << text;
        }
    }
}

// A party name too long for its box at the template's size is printed smaller, whole, and stays
// clear of "电话："; one too long even at the smallest legible size is cut after a whole
// character, never through one.
TEST_F(PrintedLayoutTest, LongPartyNameShrinksToItsBoxAndNeverRunsIntoTheNext)
{
    const QString longName = "杭州市西湖区康宁大药房医药连锁股份有限公司文三路第二分店";
    // One copy of the name fits at a smaller size. Three copies do not fit even at the minimum
    // size and must be cut.
    for (const QString &party : {longName, longName.repeated(3)}) {
        PreparedReport shown;
        expectPreview(shown);
        EntryDocument doc = document(EntryTab::Sales);
        doc.party = party;
        previewDocument(p.session, doc);
        ASSERT_FALSE(shown.pages.isEmpty());
        const QList<ReportObject> &objects = shown.pages.first().objects;
        const auto partyBox =
            std::find_if(objects.begin(), objects.end(),
                         [](const ReportObject &o) { return o.text.startsWith("购买单位："); });
        ASSERT_NE(partyBox, objects.end());
        EXPECT_EQ(partyBox->text, "购买单位：" + party); // the page keeps the whole text
        // The printed size must fall below the template's font size but must not go under
        // ReportMinimumFontSize.
        const double size = printedlayout::printedPointSize(*partyBox);
        EXPECT_LT(size, partyBox->font.size);
        EXPECT_GE(size, ReportMinimumFontSize);

        // k turns millimetres into dots at 300 dpi, with 25.4 mm to the inch; a 10 mm box is about
        // 118 dots wide.
        const double k = 300 / 25.4;
        const QRectF room = reportTextRect(
            QRectF(partyBox->x * k, partyBox->y * k, partyBox->w * k, partyBox->h * k), k);
        // The fitting is done again on the box's text room at that resolution, to see what the
        // printer would draw.
        const ReportFittedText fitted = fitReportText(*partyBox, room, k);
        // One dot of slack covers rounding in the font metrics.
        EXPECT_LE(QFontMetricsF(fitted.font).horizontalAdvance(fitted.text), room.width() + 1);
        // whole is true only for the single name. The repeated name is cut and ends in an
        // ellipsis.
        EXPECT_EQ(fitted.whole, party == longName);
        if (!fitted.whole) {
            EXPECT_TRUE(fitted.text.endsWith("…"));
        }
    }
}

// The legal data of a drug delivery note and its money print whole, on one line, in a legible
// size, in every layout of both documents and on the blank forms; a batch number longer still
// wraps inside its cell. The pages are read back from the PDF the printer writes.
TEST_F(PrintedLayoutTest, NumbersAndAmountsPrintWholeOnOneLineInEveryLayout)
{
    const QString batch = "B2025A0123456789", certificate = "国械注进20213160123";
    const QString longBatch = "B2025A0123456789-20251130-0001";
    // The first goods get a 16-character batch and a certificate, plus the widest price and amount
    // used here.
    p.sql(QString("update x_djmxlsb set ph='%1',zl='%2',dj=123456.79,sl=10,je=1234567.89 "
                  "where spmc='阿莫西林胶囊'")
              .arg(batch, certificate));
    // The second goods get a batch long enough that it has to wrap onto a second line.
    p.sql(QString("update x_djmxlsb set ph='%1' where spmc='复方甘草片'").arg(longBatch));
    p.dm->qsplsb.open();
    // These are the texts that must stay on a single line. 9876543.21 is the total set on each
    // document below.
    const QStringList oneLine = {batch,        certificate,  "123456.79",
                                 "1234567.89", "9876543.21", "XS250105000001"};
    // findExecutable returns an empty string when pdftotext is not on the path, and the PDF check
    // is then skipped.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");

    // stra2, strdyhs, strxkzh; the blank forms (no stra2) last
    const std::tuple<const char *, const char *, const char *> layouts[] = {
        {"Y", "5", "1"}, {"Y", "5", "0"}, {"N", "7", "1"}, {"N", "7", "0"},
        {"k", "3", "1"}, {"k", "3", "0"}, {"", "5", "1"},  {"", "5", "0"},
    };
    const double k = 300 / 25.4;
    for (const EntryTab tab : {EntryTab::Sales, EntryTab::Purchase}) {
        for (const auto &[stra2, strdyhs, strxkzh] : layouts) {
            const bool blankForm = QString(stra2).isEmpty();
            // Blank forms run for the sales tab only.
            if (blankForm && tab == EntryTab::Purchase)
                continue;
            Settings &g = *p.settings;
            // The blank form is still given "Y" as its layout. Its template choice does not depend
            // on the layout.
            g.paperLayout.setText(blankForm ? "Y" : stra2);
            g.linesPerPage.setText(strdyhs);
            g.printLicenceNumber.setText(strxkzh);
            const QString name = blankForm ? selectBlankFormTemplate(g)
                                           : selectDocumentTemplate(g, tab == EntryTab::Sales
                                                                           ? DocumentKind::Outbound
                                                                           : DocumentKind::Inbound);
            SCOPED_TRACE(name.toStdString());
            PreparedReport shown;
            expectPreview(shown);
            EntryDocument doc = document(tab);
            doc.totalAmount = "9876543.21";
            if (blankForm)
                printBlankForm(p.session, doc);
            else
                previewDocument(p.session, doc);
            ASSERT_FALSE(shown.pages.isEmpty());
            EXPECT_EQ(layoutFaults(shown), QStringList());

            const QList<ReportObject> &objects = shown.pages.first().objects;
            // Returns the first object whose text is the value itself, or the value after the
            // label "单号：", which the document number carries. Returns null when there is none.
            auto printed = [&](const QString &text) -> const ReportObject * {
                for (const ReportObject &o : objects)
                    if (o.text == text || o.text == "单号：" + text)
                        return &o;
                return nullptr;
            };
            // The long batch is checked with the others, except that it may take two lines.
            for (const QString &text : oneLine + QStringList{longBatch}) {
                const ReportObject *o = printed(text);
                ASSERT_TRUE(o) << text.toStdString();
                const QRectF room =
                    reportTextRect(QRectF(o->x * k, o->y * k, o->w * k, o->h * k), k);
                const ReportFittedText fitted = fitReportText(*o, room, k);
                EXPECT_TRUE(fitted.whole) << text.toStdString();
                EXPECT_EQ(fitted.text, o->text);
                // The 0.01 allows for rounding in the computed point size.
                EXPECT_GE(printedlayout::printedPointSize(*o), ReportMinimumFontSize - 0.01)
                    << text.toStdString();
                // boundingRect with the fitted flags gives the height of the text when wrapped
                // inside the room. That height must fit within one dot.
                const QRectF need =
                    QFontMetricsF(fitted.font).boundingRect(room, fitted.flags, fitted.text);
                EXPECT_LE(need.height(), room.height() + 1) << text.toStdString();
                // Lines used is the text height over one line's height, rounded: 2 for the long
                // batch and 1 for each other text.
                EXPECT_EQ(qRound(need.height() / QFontMetricsF(fitted.font).height()),
                          text == longBatch ? 2 : 1)
                    << text.toStdString();
            }

            if (pdftotext.isEmpty())
                continue;
            const QString pdf = p.dir() + "printed.pdf";
            {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                shown.preparePrinter(printer);
                shown.print(printer);
            }
            QProcess read;
            // "-l 1" stops after the first page, and "-" sends the text to standard output.
            read.start(pdftotext, {"-l", "1", pdf, "-"});
            ASSERT_TRUE(read.waitForFinished());
            const QStringList lines = QString::fromUtf8(read.readAllStandardOutput()).split('\n');
            // Each one-line text must be found inside a single extracted line. On failure, the
            // whole page text is printed.
            for (const QString &text : oneLine)
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                        [&](const QString &l) { return l.contains(text); }))
                    << text.toStdString() << "\n"
                    << lines.join('\n').toStdString();
        }
    }
}
