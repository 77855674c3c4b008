/*
 * Tests the printing module: template choice from the settings, page ids written to the working
 * lines, and the print buffers tb_mxb (one row per line) and tb_khb (one head per page). It also
 * covers rounding, header checks, rollback of a refused insert, reprint of a saved document,
 * direct print, missing or refused templates, blank forms and statement designers. The fixture
 * sets company data and print options. addLines writes raw line rows, and showWorkingLines opens
 * the working query, which the paging and print calls need before they act. Dialogs are answered
 * through handlers pushed on prompter.dialogs before each call, and the prompter's records show
 * what was shown.
 */
#include "fixture.h"

#include "data/errors.h"
#include "documents/blankforms.h"
#include "documents/printing.h"
#include "domain/capitals.h"
#include "platform/preparedreport.h"
#include "platform/reportdesigner.h"
#include "platform/reportpreview.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

namespace
{

// The fixture sets up a full-page sales document with the licence column, five lines a page and
// two price decimals.
class PrintingTest : public ProgramTest
{
protected:
    PrintingTest()
    {
        Settings &g = *p.settings;
        g.companyName = "华康医药";
        g.companyPhone = "0571-1234";
        g.companyAddress = "杭州市";
        g.linesPerPage.setText("5");
        g.paperLayout.setText("Y");
        g.printLicenceNumber.setText("1");
        g.priceDecimals.setText("2");
    }

    // n lines of one document straight into a line table: price 12.5, quantity 2, amount 25;
    // each line's goods name and batch number carry its number.
    void addLines(int n, const QString &table = "x_djmxlsb", const QString &djh = "XS250105000001",
                  const QString &djlx = "出库单", const QString &zdjh = "")
    {
        // Each line carries its own customer 老客户, date 2025-01-04 and biller 王开票, so the tests can
        // tell a line's own header from one stamped by preview. Every %3 takes the line number,
        // giving 药1, B1, 许1 and SG1.
        for (int i = 1; i <= n; ++i)
            p.sql(QString("insert into %1(djh,khmc,khdh,khdz,drq,jsr,spmc,spzjh,xhgg,dw,dj,sl,je,"
                          "ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,scrq,sgdh,zdjh) values('%2','老客户',"
                          "'111','旧址','2025-01-04 00:00:00','王开票','药%3','y%3','10片','盒',"
                          "12.5,2,25,'冷藏','赵','厂%3','许%3','B%3','证%3','2027-01','%4',"
                          "'2024-01','SG%3','%5')")
                      .arg(table, djh)
                      .arg(i)
                      .arg(djlx, zdjh));
    }

    void showWorkingLines()
    {
        p.dm->qsplsb.sql({"select * from x_djmxlsb order by iid "});
        p.dm->qsplsb.open();
    }

    EntryDocument salesDocument()
    {
        // This header differs from the lines' own: customer 新客户, date 2025-01-06, biller 李开票. The
        // totals 22 and 262.5 are the panel's, not the sum of the lines.
        EntryDocument d;
        d.date = "2025-01-06";
        d.number = "XS250105000001";
        d.party = "新客户";
        d.phone = "222";
        d.address = "新址";
        d.biller = "李开票";
        d.salesperson = "钱";
        d.manualNumber = "M-9";
        d.storage = "常温";
        d.remark = "加急";
        d.totalQuantity = "22";
        d.totalAmount = "262.5";
        return d;
    }

    // Each row of a query as its values joined with "|".
    QStringList rows(const QString &sql) { return p.rowsOf(sql); }

    // Runs the next dialog through f when it is a preview; returns the pages it showed.
    void expectPreview(QList<QStringList> &pages)
    {
        p.prompter.dialogs.push_back([&pages](QDialog &d) {
            // Each call appends to pages, so a caller that reuses the list clears it first.
            for (const PreparedPage &page : dynamic_cast<ReportPreview &>(d).preparedReport().pages)
                pages << page.texts();
            return int(QDialog::Accepted);
        });
    }

    QString lastDialog() const
    {
        // Walks the records newest first and returns the caption of the latest dialog. Returns an
        // empty string when no dialog was shown.
        for (auto it = p.prompter.records.rbegin(); it != p.prompter.records.rend(); ++it)
            if (it->kind == "dialog")
                return it->caption;
        return {};
    }
};

// Gives each line's expected page id: line i, counted from 0, is on page i/perPage+1. So 11 lines
// at 5 a page give five _1, five _2 and one _3.
QStringList pageIds(int lines, int perPage, const QString &djh = "XS250105000001")
{
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << djh + "_" + QString::number(i / perPage + 1);
    return out;
}

} // namespace

TEST_F(PrintingTest, TemplateNamesFollowTheSettings)
{
    // Only "Y" gives the full-page names. "N", an empty value and lower-case "y" give the names
    // ending in 3, and "k" gives the k names. A licence option of "0", "x" or "" adds w.
    const std::tuple<const char *, const char *, DocumentKind, const char *> cases[] = {
        {"Y", "1", DocumentKind::Outbound, "report/sdg.rmf"},
        {"Y", "1", DocumentKind::Inbound, "report/sdgr.rmf"},
        {"Y", "0", DocumentKind::Outbound, "report/sdgw.rmf"},
        {"Y", "0", DocumentKind::Inbound, "report/sdgrw.rmf"},
        {"N", "1", DocumentKind::Outbound, "report/sdg3.rmf"},
        {"N", "1", DocumentKind::Inbound, "report/sdgr3.rmf"},
        {"", "x", DocumentKind::Outbound, "report/sdg3w.rmf"},
        {"y", "0", DocumentKind::Inbound, "report/sdgr3w.rmf"},
        {"k", "1", DocumentKind::Outbound, "report/sdgk.rmf"},
        {"k", "1", DocumentKind::Inbound, "report/sdgrk.rmf"},
        {"k", "0", DocumentKind::Outbound, "report/sdgkw.rmf"},
        {"k", "", DocumentKind::Inbound, "report/sdgrkw.rmf"},
    };
    Settings &g = *p.settings;
    for (const auto &[stra2, strxkzh, kind, name] : cases) {
        g.paperLayout.setText(stra2);
        g.printLicenceNumber.setText(strxkzh);
        EXPECT_EQ(selectDocumentTemplate(g, kind), name) << stra2 << " " << strxkzh;
        // Each chosen name must also exist as a file under the session's template path.
        EXPECT_TRUE(QFile::exists(templatePath(p.session, name))) << name;
    }
    // The blank form tests strxkzh against "0", the documents against "1".
    for (const auto &[strxkzh, name] : {std::pair{"1", "report/sdg_ky.rmf"},
                                        {"0", "report/sdg_k.rmf"},
                                        {"2", "report/sdg_ky.rmf"}}) {
        g.printLicenceNumber.setText(strxkzh);
        EXPECT_EQ(selectBlankFormTemplate(g), name);
        EXPECT_TRUE(QFile::exists(templatePath(p.session, name)));
    }
    // The statement templates, and two templates reached only through runReport, must exist.
    for (const char *name : {"report/sdgdz.rmf", "report/sdgdzr.rmf", "report/sdgck2w_dz.rmf",
                             "report/sdgck2w_dzf.rmf"})
        EXPECT_TRUE(QFile::exists(templatePath(p.session, name))) << name;
    EXPECT_EQ(statementTemplate(DocumentKind::Outbound), "report/sdgdz.rmf");
    EXPECT_EQ(statementTemplate(DocumentKind::Inbound), "report/sdgdzr.rmf");
}

TEST_F(PrintingTest, WorkingLinesArePagedByTheLinesPerPageSetting)
{
    addLines(11);
    assignPrintPages(p.session); // the working lines are not shown: nothing happens
    EXPECT_EQ(rows("select zdjh from x_djmxlsb order by iid"), QStringList(11, ""));

    showWorkingLines();
    assignPrintPages(p.session);
    // 11 lines at 5 a page.
    EXPECT_EQ(rows("select zdjh from x_djmxlsb order by iid"), pageIds(11, 5));
    // Paging leaves the query on its first record, and that record already shows the new id.
    EXPECT_EQ(p.dm->qsplsb.recNo(), 0);
    EXPECT_EQ(p.dm->qsplsb.field("zdjh").asString(), "XS250105000001_1");

    // Another setting renumbers every line; one that is no number changes nothing.
    p.settings->linesPerPage.setText("3");
    assignPrintPages(p.session);
    EXPECT_EQ(rows("select zdjh from x_djmxlsb order by iid"), pageIds(11, 3));
    // A count that is not a number throws and leaves the ids from the run with 3.
    p.settings->linesPerPage.setText("五");
    EXPECT_THROW(assignPrintPages(p.session), AppError);
    EXPECT_EQ(rows("select zdjh from x_djmxlsb order by iid"), pageIds(11, 3));
}

TEST_F(PrintingTest, WorkingDocumentFillsOneHeadPerPageAndOneRowPerLine)
{
    addLines(11);
    p.sql("update x_djmxlsb set je=-12.5 where spmc='药2'");
    showWorkingLines();
    assignPrintPages(p.session);
    // Three decimals apply to the price only; the amount keeps two, giving 12.500 and 25.00.
    p.settings->priceDecimals.setText("3");
    EntryDocument doc = salesDocument();
    fillWorkingPrintTables(p.session, doc);

    EXPECT_EQ(rows("select ixh from tb_mxb order by iid"),
              QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(rows("select zdjh from tb_mxb order by iid"), pageIds(11, 5));
    EXPECT_EQ(rows("select distinct khzjh from tb_mxb"), QStringList({""}));
    EXPECT_EQ(rows("select dj,sl,je,jedx,drq,spzjh,zl,jx from tb_mxb where ixh=1"),
              QStringList({"12.500|2|25.00|贰拾伍元整|2025-01-04|y1|证1|许1"}));
    // A line's own amount in capitals keeps its sign.
    EXPECT_EQ(rows("select je,jedx from tb_mxb where ixh=2"),
              QStringList({"-12.50|" + amountInChineseCapitals("-12.5")}));

    // There is one head row per page: 11 lines at 5 a page give three.
    EXPECT_EQ(rows("select zdjh from tb_khb order by iid"),
              QStringList({"XS250105000001_1", "XS250105000001_2", "XS250105000001_3"}));
    // Customer, date and biller come from the lines, because this call does not stamp the header.
    // Storage, salesperson, remark, manual number and totals come from the document, with 262.5
    // printed as 262.50 and in capitals.
    EXPECT_EQ(
        rows("select distinct khmc,khdh,khdz,gsmc,jsr,drq,djh,gsdh,gsdz,ylk,ywy,jedx,bz,zje,"
             "zsl,sgdh from tb_khb"),
        QStringList({"老客户|111|旧址|华康医药销售单|王开票|2025-01-04|XS250105000001|0571-1234|"
                     "杭州市|常温|钱|贰佰陆拾贰元伍角整|加急|262.50|22|M-9"}));
}

TEST_F(PrintingTest, PricesAndAmountsRoundHalfAwayFromZeroAsTyped)
{
    // A price as typed with its print under s_xsw 2 and 3, an amount as typed with its print.
    struct Case {
        double price;
        QString two, three;
        double amount;
        QString printed;
    };
    // Each value ends on a half in decimal but is not exact in binary; 2.675, for example, is held
    // just under. Rounding follows the typed digits: 2.675 gives 2.68, -2.675 gives -2.68, and
    // 1.0005 at three decimals gives 1.001.
    const Case cases[] = {
        {1.125, "1.13", "1.125", 1.125, "1.13"},    {12.125, "12.13", "12.125", 12.125, "12.13"},
        {2.675, "2.68", "2.675", 2.675, "2.68"},    {1.005, "1.01", "1.005", 1.005, "1.01"},
        {1.0005, "1.00", "1.001", -2.675, "-2.68"}, {0.1245, "0.12", "0.125", 0.285, "0.29"}};
    addLines(int(std::size(cases)));
    int i = 0;
    for (const Case &c : cases)
        p.sql(QString("update x_djmxlsb set dj=%1,je=%2 where iid=(select min(iid)+%3 from "
                      "x_djmxlsb)")
                  .arg(c.price, 0, 'g', 15)
                  .arg(c.amount, 0, 'g', 15)
                  .arg(i++));
    showWorkingLines();
    for (const QString decimals : {"2", "3"}) {
        p.settings->priceDecimals.setText(decimals);
        QList<QStringList> pages;
        expectPreview(pages);
        EntryDocument doc = salesDocument();
        previewDocument(p.session, doc);
        QStringList texts;
        for (const QStringList &page : pages)
            texts += page;
        i = 0;
        for (const Case &c : cases) {
            const QString dj = decimals == "2" ? c.two : c.three;
            // Both the buffer row and the preview texts must carry the rounded values.
            EXPECT_EQ(rows(QString("select dj,je from tb_mxb where ixh=%1").arg(++i)),
                      QStringList{dj + "|" + c.printed})
                << c.price << " " << c.amount;
            EXPECT_TRUE(texts.contains(dj) && texts.contains(c.printed)) << c.price;
        }
    }
    // The stored values stay as typed.
    EXPECT_EQ(rows("select dj from x_djmxlsb order by iid limit 1"), QStringList{"1.125"});
}

TEST_F(PrintingTest, NegativeAndEmptyTotalsChooseTitleAndCapitals)
{
    addLines(1);
    showWorkingLines();
    assignPrintPages(p.session);
    struct Case {
        const char *panel;
        DocumentKind kind;
        const char *title;
        const char *zje;
        QString jedx;
    };
    // A negative total picks the return title for each kind and puts 负 before the capitals. An
    // empty total prints 0.00.
    const Case cases[] = {
        {"-12.5", DocumentKind::Outbound, "华康医药销售退货单", "-12.50", "负壹拾贰元伍角整"},
        {"-12.5", DocumentKind::Inbound, "华康医药入库退货单", "-12.50", "负壹拾贰元伍角整"},
        {"30", DocumentKind::Inbound, "华康医药入库单", "30.00", "叁拾元整"},
        {"", DocumentKind::Outbound, "华康医药销售单", "0.00", amountInChineseCapitals("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.panel);
        EntryDocument doc = salesDocument();
        doc.kind = c.kind;
        doc.totalAmount = c.panel;
        QString panelShown = "untouched";
        // setTotalAmount receives the value the panel should show. It is called with "0" only for
        // an empty total; otherwise panelShown stays "untouched".
        doc.setTotalAmount = [&](const QString &t) { panelShown = t; };
        fillWorkingPrintTables(p.session, doc);
        EXPECT_EQ(rows("select gsmc,zje,jedx from tb_khb"),
                  QStringList({QString("%1|%2|%3").arg(c.title, c.zje, c.jedx)}));
        EXPECT_EQ(panelShown, QString(c.panel).isEmpty() ? "0" : "untouched");
    }
    // An empty decimals setting prints two decimals and stays "2".
    p.settings->priceDecimals.setText("");
    EntryDocument doc = salesDocument();
    fillWorkingPrintTables(p.session, doc);
    EXPECT_EQ(rows("select dj from tb_mxb"), QStringList({"12.50"}));
    EXPECT_EQ(p.settings->priceDecimals.text(), "2");
    // Decimals that are no number stop before the buffers are touched.
    p.settings->priceDecimals.setText("两位");
    EXPECT_THROW(fillWorkingPrintTables(p.session, doc), AppError);
    // That one row is the row left by the fill above.
    EXPECT_EQ(p.count("tb_mxb"), 1);
}

TEST_F(PrintingTest, TenPagesAndMoreComeOutInPageOrder)
{
    // 52 lines at 5 a page make 11 pages. The head rows must follow page order by iid, with _10
    // and _11 after _9 and not after _1 as a text sort would place them.
    addLines(52);
    showWorkingLines();
    assignPrintPages(p.session);
    EntryDocument doc = salesDocument();
    fillWorkingPrintTables(p.session, doc);
    QStringList expected;
    for (int i = 1; i <= 11; ++i)
        expected << QString("XS250105000001_%1").arg(i);
    EXPECT_EQ(rows("select zdjh from tb_khb order by iid"), expected);
}

TEST_F(PrintingTest, PreviewRefusesAnEmptyHeaderBoxAndTouchesNothing)
{
    addLines(2);
    showWorkingLines();
    struct Case {
        EntryTab tab;
        // A pointer to member picks which header field each case empties.
        QString EntryDocument::*box;
        const char *message;
    };
    const Case cases[] = {
        {EntryTab::Sales, &EntryDocument::date, "日期不能为空！"},
        {EntryTab::Sales, &EntryDocument::number, "单据号不能为空！"},
        {EntryTab::Sales, &EntryDocument::party, "客户名称不能为空！"},
        {EntryTab::Purchase, &EntryDocument::date, "日期不能为空！"},
        {EntryTab::Purchase, &EntryDocument::number, "入库单号不能为空！"},
        {EntryTab::Purchase, &EntryDocument::party, "供应商名称不能为空！"},
    };
    for (const Case &c : cases) {
        p.prompter.clear();
        EntryDocument doc = salesDocument();
        doc.tab = c.tab;
        doc.*c.box = "";
        bool zeroed = false;
        // afterChecks runs only after every check has passed, so zeroed must stay false on each
        // refusal.
        doc.afterChecks = [&] { zeroed = true; };
        previewDocument(p.session, doc);
        // Exactly one message appears, naming the empty box. The purchase tab uses the wording for
        // a goods-in number and a supplier.
        EXPECT_EQ(p.prompter.messages(), QStringList({c.message}));
        EXPECT_FALSE(zeroed);
    }
    // A date that is no date stops before the header is stamped.
    EntryDocument doc = salesDocument();
    // Month 13 is not a valid date.
    doc.date = "2025-13-01";
    EXPECT_THROW(previewDocument(p.session, doc), AppError);
    // The lines keep their old customer and get no page ids, and no head rows are written.
    EXPECT_EQ(rows("select distinct khmc,zdjh from x_djmxlsb"), QStringList({"老客户|"}));
    EXPECT_EQ(p.count("tb_khb"), 0);

    // No working lines: nothing at all.
    p.sql("delete from x_djmxlsb");
    showWorkingLines();
    p.prompter.clear();
    // With no lines there is neither a message nor a dialog.
    previewDocument(p.session, doc);
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(PrintingTest, PreviewStampsTheHeaderAndShowsEveryPage)
{
    addLines(11);
    showWorkingLines();
    EntryDocument doc = salesDocument();
    bool zeroed = false;
    doc.afterChecks = [&] { zeroed = true; };
    QList<QStringList> pages;
    expectPreview(pages);
    previewDocument(p.session, doc);

    EXPECT_TRUE(zeroed);
    // The preview caption names the template file.
    EXPECT_EQ(lastDialog(), "打印预览 - sdg.rmf");
    // Preview stamps the document's header onto every working line: customer, phone, address,
    // biller, salesperson, date and manual number.
    EXPECT_EQ(rows("select distinct khmc,khdh,khdz,jsr,ywy,drq,sgdh from x_djmxlsb"),
              QStringList({"新客户|222|新址|李开票|钱|2025-01-06|M-9"}));
    // 11 lines at 5 a page give 3 pages.
    ASSERT_EQ(pages.size(), 3);
    const QStringList &first = pages[0];
    for (const char *text :
         {"华康医药销售单", "购买单位：新客户", "日期：2025-01-06", "单号：XS250105000001",
          "储运条件：常温", "手工单号：M-9", "药1", "许1", "12.50", "25.00",
          "合计金额(大写)：贰佰陆拾贰元伍角整", "262.50", "备注：加急", "第1页 共3页"})
        EXPECT_TRUE(first.contains(text)) << text;
    // 药6 is the first line of page 2.
    EXPECT_FALSE(first.contains("药6"));
    EXPECT_TRUE(pages[2].contains("药11"));
    EXPECT_TRUE(pages[2].contains("11")); // the running line number goes on across pages

    // Halves without the licence number: the other template, no licence column.
    p.settings->paperLayout.setText("N");
    p.settings->printLicenceNumber.setText("0");
    pages.clear();
    expectPreview(pages);
    previewDocument(p.session, doc);
    EXPECT_EQ(lastDialog(), "打印预览 - sdg3w.rmf");
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages[0].contains("许1"));
}

// A print line or page head the file refuses part way through leaves the working lines and the
// print buffers as they were: no header stamp, no page ids, no rows, and no preview.
TEST_F(PrintingTest, ARefusedPrintRowUndoesTheWholePrint)
{
    addLines(11);
    showWorkingLines();
    // Each trigger aborts one insert part way through: the seventh line in tb_mxb, or the head of
    // page 3 in tb_khb. raise(abort) fails that statement with the message 'full'.
    const char *const refusals[] = {
        "create trigger refuse before insert on tb_mxb when new.ixh=7 "
        "begin select raise(abort, 'full'); end",
        "create trigger refuse before insert on tb_khb when new.zdjh like '%_3' "
        "begin select raise(abort, 'full'); end"};
    for (const char *refusal : refusals) {
        SCOPED_TRACE(refusal);
        p.sql(refusal);
        p.prompter.clear();
        EntryDocument doc = salesDocument();
        try {
            previewDocument(p.session, doc);
            ADD_FAILURE() << "the print went on";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.text().contains("full")) << e.text().toStdString();
        }
        EXPECT_EQ(rows("select distinct khmc,zdjh from x_djmxlsb"), QStringList({"老客户|"}));
        EXPECT_EQ(p.count("tb_mxb"), 0);
        EXPECT_EQ(p.count("tb_khb"), 0);
        EXPECT_TRUE(p.prompter.records.empty());
        // The trigger is dropped so that the next refusal can be created under the same name.
        p.sql("drop trigger refuse");
    }
}

TEST_F(PrintingTest, ReprintNumbersTheSavedDocumentAgainAndTakesItsHeader)
{
    // The first saved document has seven lines, all still numbered _1. The second document's two
    // lines carry "old".
    addLines(7, "x_djmxb", "XS250101000001", "出库单", "XS250101000001_1");
    addLines(2, "x_djmxb", "XS250101000002", "出库单", "old");
    // A quantity of 1.5 on the first line makes the total quantity 6*2+1.5 = 13.5.
    p.sql("update x_djmxb set sl=1.5 where spmc='药1' and djh='XS250101000001'");
    // The saved head supplies storage, salesperson and remark for the reprint.
    p.sql("insert into x_djhzb(djh,khmc,ylk,ywy,bz,djlx) values('XS250101000001','老客户','阴凉',"
          "'孙','月结','出库单')");
    Dataset &query = p.dm->qdjcx;
    query.sql({"select * from x_djmxb order by iid"});
    query.open();
    // The cursor sits on a row of the first document, and the reprint takes that row's document.
    query.setRecNo(3);
    p.settings->linesPerPage.setText("3");

    QList<QStringList> pages;
    expectPreview(pages);
    reprintDocument(p.session, EntryTab::Sales);

    EXPECT_EQ(lastDialog(), "打印预览 - sdg.rmf");
    // The seven lines are renumbered _1 to _3 at 3 a page, and the second document is left alone.
    EXPECT_EQ(rows("select zdjh from x_djmxb order by iid"),
              pageIds(7, 3, "XS250101000001") + QStringList({"old", "old"}));
    EXPECT_EQ(rows("select zdjh from tb_khb order by iid"),
              QStringList({"XS250101000001_1", "XS250101000001_2", "XS250101000001_3"}));
    // zje is 7 × 25 = 175.00 and zsl is 13.5. The capitals spell 175, and sgdh is the first line's
    // SG1.
    EXPECT_EQ(rows("select distinct gsmc,ylk,ywy,bz,zje,zsl,jedx,sgdh from tb_khb"),
              QStringList({"华康医药销售单|阴凉|孙|月结|175.00|13.5|壹佰柒拾伍元整|SG1"}));
    EXPECT_EQ(p.count("tb_mxb"), 7);
    EXPECT_EQ(pages.size(), 3);

    // The sales query reprints an inbound row as inbound; the purchase query always does.
    p.sql("update x_djmxb set djlx='入库单'");
    query.open();
    expectPreview(pages);
    reprintDocument(p.session, EntryTab::Sales);
    EXPECT_EQ(lastDialog(), "打印预览 - sdgr.rmf");
    EXPECT_EQ(rows("select distinct gsmc from tb_khb"), QStringList({"华康医药入库单"}));
    p.sql("update x_djmxb set djlx='出库单'");
    query.open();
    expectPreview(pages);
    reprintDocument(p.session, EntryTab::Purchase);
    EXPECT_EQ(lastDialog(), "打印预览 - sdgr.rmf");

    // No row in the query: nothing.
    query.close();
    p.prompter.clear();
    reprintDocument(p.session, EntryTab::Sales);
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(PrintingTest, DirectPrintGoesThroughThePrintDialog)
{
    addLines(6);
    showWorkingLines();
    EntryDocument doc = salesDocument();
    doc.tab = EntryTab::Purchase;
    doc.kind = DocumentKind::Inbound;
    const QString pdf = p.dir() + "printed.pdf";
    // The handler takes the dialog's printer and sends its output to a PDF file.
    p.prompter.dialogs.push_back([&](QDialog &d) {
        QPrinter *printer = dynamic_cast<QPrintDialog &>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    printDocumentDirect(p.session, doc);
    EXPECT_EQ(rows("select distinct gsmc from tb_khb"), QStringList({"华康医药入库单"}));
    // Direct print still writes the page ids to the working lines.
    EXPECT_EQ(rows("select zdjh from x_djmxlsb order by iid"), pageIds(6, 5));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    // No header check or stamp: posting has done both.
    EXPECT_EQ(rows("select distinct khmc from x_djmxlsb"), QStringList({"老客户"}));

    // A cancelled print dialog prints nothing and reports nothing.
    p.prompter.clear();
    QFile::remove(pdf);
    printDocumentDirect(p.session, doc);
    // The print dialog is the only record, with no message after it.
    ASSERT_EQ(p.prompter.records.size(), 1u);
    EXPECT_EQ(p.prompter.records[0].text, "PrintDialog");
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintingTest, AMissingTemplateIsReportedAndTheDesignerCreatesIt)
{
    addLines(1);
    showWorkingLines();
    QFile::remove(templatePath(p.session, "report/sdg.rmf"));
    EntryDocument doc = salesDocument();
    previewDocument(p.session, doc);
    // The message is shown and no dialog opens.
    EXPECT_EQ(p.prompter.messages(), QStringList({"报表模板没有找到！"}));
    EXPECT_EQ(lastDialog(), "");

    // The help tab's design button refuses; the tab's design button starts a new template.
    p.prompter.clear();
    designFirstDocumentTemplate(p.session);
    EXPECT_EQ(p.prompter.messages(), QStringList({"报表模板没有找到！"}));
    // The designer handler adds a text object to the detail band and saves, which creates the
    // file.
    p.prompter.dialogs.push_back([](QDialog &d) {
        auto &designer = dynamic_cast<ReportDesigner &>(d);
        designer.selectBand(ReportBand::Kind::Detail);
        designer.addObject(ReportObject::Kind::Text);
        EXPECT_TRUE(designer.save());
        return int(QDialog::Accepted);
    });
    designDocumentTemplate(p.session, DocumentKind::Outbound);
    // The designer caption carries the full template path.
    EXPECT_EQ(lastDialog(), "报表设计 - " + templatePath(p.session, "report/sdg.rmf"));
    const ReportTemplate made = ReportTemplate::load(templatePath(p.session, "report/sdg.rmf"));
    EXPECT_EQ(made.band(ReportBand::Kind::Detail)->objects.size(), 1);
    // Now that the file exists, the help tab's button opens it.
    designFirstDocumentTemplate(p.session);
    EXPECT_EQ(lastDialog(), "报表设计 - " + templatePath(p.session, "report/sdg.rmf"));
}

// A template no page can hold (here a hand-edited size of 1e308 mm) prints nothing and says which
// line is wrong, for the preview, the direct print and the designer alike.
TEST_F(PrintingTest, ARefusedTemplateIsReportedAndNothingIsPrinted)
{
    addLines(1);
    showWorkingLines();
    const QString path = templatePath(p.session, "report/sdg.rmf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The fourth line of the file holds w=1e308, and the error message names that line.
    f.write("orvane-report 1\npage width=241 height=93\nband detail height=7\n"
            "text x=0 y=0 w=1e308 h=7 text=\"[ph]\"\n");
    f.close();
    EntryDocument doc = salesDocument();
    for (const ReportAction action :
         {ReportAction::Preview, ReportAction::Print, ReportAction::Design}) {
        p.prompter.clear();
        // runReport returns false for every action.
        EXPECT_FALSE(runReport(p.session, "report/sdg.rmf", action));
        ASSERT_EQ(p.prompter.errors().size(), 1);
        const QString error = p.prompter.errors().first();
        EXPECT_TRUE(error.contains("第 4 行有误：w 的值 1e308 超出范围")) << error.toStdString();
        EXPECT_TRUE(error.contains(action == ReportAction::Design ? "不能打开设计" : "没有打印"));
        EXPECT_EQ(p.prompter.records.size(), 1u); // the error, and no dialog
    }
    p.prompter.clear();
    // Direct print also reports the error once and opens no print dialog.
    printDocumentDirect(p.session, doc);
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(p.prompter.records.size(), 1u); // the error, and no dialog
}

TEST_F(PrintingTest, BlankFormPrintsTheWorkingDocumentOnItsOwnTemplate)
{
    // Nothing to print: no message; the design item still opens the designer.
    EntryDocument nothing = salesDocument();
    // With no working lines shown there is nothing to print, and nothing is recorded.
    printBlankForm(p.session, nothing);
    EXPECT_TRUE(p.prompter.records.empty());
    designBlankForm(p.session);
    // The licence option is still the fixture's "1", so the designer opens sdg_ky.
    EXPECT_EQ(lastDialog(), "报表设计 - " + templatePath(p.session, "report/sdg_ky.rmf"));

    addLines(8);
    showWorkingLines();
    // The layout is ignored by the blank form; the lines per page still count.
    p.settings->paperLayout.setText("k");
    p.settings->printLicenceNumber.setText("0");
    EntryDocument doc = salesDocument();
    QList<QStringList> pages;
    expectPreview(pages);
    printBlankForm(p.session, doc);
    EXPECT_EQ(lastDialog(), "打印预览 - sdg_k.rmf");
    // 8 lines at 5 a page give 2 pages.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("新客户"));
    EXPECT_TRUE(pages[0].contains("贰佰陆拾贰元伍角整"));
    EXPECT_EQ(rows("select distinct gsmc from tb_khb"), QStringList({"华康医药销售单"}));

    p.settings->printLicenceNumber.setText("1");
    expectPreview(pages);
    printBlankForm(p.session, doc);
    EXPECT_EQ(lastDialog(), "打印预览 - sdg_ky.rmf");
}

TEST_F(PrintingTest, StatementTemplatesOpenInTheDesignerWithoutAnyQuery)
{
    designStatementTemplate(p.session, DocumentKind::Outbound);
    EXPECT_EQ(lastDialog(), "报表设计 - " + templatePath(p.session, "report/sdgdz.rmf"));
    designStatementTemplate(p.session, DocumentKind::Inbound);
    EXPECT_EQ(lastDialog(), "报表设计 - " + templatePath(p.session, "report/sdgdzr.rmf"));
    // Here runReport previews this template without any query and returns true.
    EXPECT_TRUE(runReport(p.session, "report/sdgck2w_dzf.rmf", ReportAction::Preview));
    EXPECT_EQ(lastDialog(), "打印预览 - sdgck2w_dzf.rmf");
}
