#include "accounts/batchstatements.h"
#include "accounts/batchstatementtab.h"
#include "data/dataset.h"
#include "fixture.h"
#include "platform/datagrid.h"
#include "platform/preparedreport.h"
#include "platform/printedlayout.h"
#include "platform/reportpreview.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

// The controls the tests use, found by name as a user finds them.
struct TabControls {
    explicit TabControls(const QObject *form)
        : DBGridqmr(named<DataGrid>(form, "DBGridqmr")), cbywy(named<QComboBox>(form, "cbywy")),
          sbdz_0(named<QLabel>(form, "sbdz_0")), sbdz_1(named<QLabel>(form, "sbdz_1")),
          sbdz_2(named<QLabel>(form, "sbdz_2")), sbdz_3(named<QLabel>(form, "sbdz_3")),
          edjh(named<QLineEdit>(form, "edjh")), ekhmc(named<QLineEdit>(form, "ekhmc")),
          erq1(named<QLineEdit>(form, "erq1")), erq2(named<QLineEdit>(form, "erq2")),
          BitBtn84(named<QPushButton>(form, "BitBtn84")),
          BitBtn85(named<QPushButton>(form, "BitBtn85")),
          BitBtn86(named<QPushButton>(form, "BitBtn86")),
          BitBtn87(named<QPushButton>(form, "BitBtn87")),
          BitBtn89(named<QPushButton>(form, "BitBtn89")),
          BitBtn90(named<QPushButton>(form, "BitBtn90")), rbdz1(named<QRadioButton>(form, "rbdz1")),
          rbdz2(named<QRadioButton>(form, "rbdz2"))
    {
    }
    DataGrid *DBGridqmr;
    QComboBox *cbywy;
    QLabel *sbdz_0, *sbdz_1, *sbdz_2, *sbdz_3;
    QLineEdit *edjh, *ekhmc, *erq1, *erq2;
    QPushButton *BitBtn84, *BitBtn85, *BitBtn86, *BitBtn87, *BitBtn89, *BitBtn90;
    QRadioButton *rbdz1, *rbdz2;
};

// Saved documents of three parties (dates as start-up presets them: 2024-12-06 to 2025-01-05):
// 华东医药 has two sales documents in the range and one before it, 北京同仁堂 one, and the

// supplier 国药供应 one purchase.
class BatchStatementTest : public ProgramTest
{
protected:
    BatchStatementTest()
    {
        Settings &g = *p.settings;
        g.companyName = "华康医药";
        g.companyPhone = "0571-1234";
        g.companyAddress = "杭州市";
        g.priceDecimals.setText("2");
        //      djh               party       code    phone  date          biller salesman manual
        header("XS250103000001", "华东医药", "hdyy", "111", "2025-01-03", "王", "赵", "M-1");
        header("XS250104000001", "北京同仁堂", "bjtrt", "222", "2025-01-04", "李", "钱", "");
        header("XS250105000001", "华东医药", "hdyy", "999", "2025-01-05", "孙", "钱", "M-3");
        header("XS241101000001", "华东医药", "hdyy", "111", "2024-11-01", "王", "赵", "");
        header("RK250105000001", "国药供应", "gygy", "333", "2025-01-05", "周", "", "R-1",
               "入库单");
        //    document          goods   price  qty  amount
        line("XS250103000001", "药A", 12.5, 2, 25);
        line("XS250103000001", "药B", 3.333, 3, 10);
        line("XS250104000001", "药C", 8, 1, 8);
        line("XS250105000001", "药D", 1.5, 4, 6);
        line("XS241101000001", "药E", 99, 1, 99);
        line("RK250105000001", "进A", 100, 5, 500);
        u.erq1->setText("2024-12-06");
        u.erq2->setText("2025-01-05");
    }

    // A header, and its lines below carry its fields as posting stamps them.
    struct Head {
        QString party, code, phone, date, biller, salesman, manual, kind;
    };
    QHash<QString, Head> heads_;
    void header(const QString &djh, const QString &party, const QString &code, const QString &phone,
                const QString &date, const QString &biller, const QString &salesman,
                const QString &manual, const QString &kind = "出库单")
    {
        heads_[djh] = {party, code, phone, date, biller, salesman, manual, kind};
        p.sql(QString("insert into x_djhzb(djh,khmc,khzjh,khdh,khdz,drq,jsr,ywy,sgdh,djlx) values("
                      "'%1','%2','%3','%4','%2地址','%5 00:00:00','%6','%7','%8','%9')")
                  .arg(djh, party, code, phone, date, biller, salesman, manual, kind));
    }
    void line(const QString &djh, const QString &goods, double price, double qty, double amount)
    {
        const Head &h = heads_[djh];
        p.sql(QString("insert into x_djmxb(djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,xhgg,dw,dj,sl,je,"
                      "ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,scrq,sgdh,zdjh) values('%1','%2','%3','%4',"
                      "'%2地址','%5 00:00:00','%6','%7','10片','盒',%8,%9,%10,'常温','%11','%7厂',"
                      "'许%7','B-%7','证%7','2027-01','%12','2024-01','%13','%1_1')")
                  .arg(djh, h.party, h.code, h.phone, h.date, h.biller, goods)
                  .arg(price)
                  .arg(qty)
                  .arg(amount)
                  .arg(h.salesman, h.kind, h.manual));
    }

    // The totals follow the list's first screen: the panel fills once events have run.
    void query()
    {
        QTest::mouseClick(u.BitBtn84, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !u.sbdz_1->text().isEmpty(); }));
    }
    void print() { QTest::mouseClick(u.BitBtn85, Qt::LeftButton); }
    QStringList listed(const char *field = "spmc")
    {
        const Dataset &q = p.dm->qdzcx;
        if (!q.active())
            return {"(closed)"};
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.value(r, q.fieldIndex(field)).asString();
        return out;
    }
    // Each row of a print buffer as the named columns joined with "|", in iid order.
    QStringList buffer(const QString &table, const QString &columns)
    {
        return p.rowsOf("select " + columns + " from " + table + " order by iid");
    }
    // The next dialog is a preview: its caption and the texts of its pages.
    void expectPreview(QList<QStringList> &pages)
    {
        p.prompter.dialogs.push_back([&pages](QDialog &d) {
            for (const PreparedPage &page : dynamic_cast<ReportPreview &>(d).preparedReport().pages)
                pages << page.texts();
            return int(QDialog::Accepted);
        });
    }
    QStringList dialogs() const
    {
        QStringList out;
        for (const auto &r : p.prompter.records)
            if (r.kind == "dialog")
                out << r.caption;
        return out;
    }

    QWidget window;
    BatchStatementTab *tab = new BatchStatementTab(p.session, &window);
    TabControls u{tab};
};

} // namespace

TEST_F(BatchStatementTest, ListsTheLinesOfTheTypeByDocumentWithTheirTotals)
{
    EXPECT_EQ(u.DBGridqmr->dataset(), &p.dm->qdzcx);
    EXPECT_EQ(u.DBGridqmr->titleOf(3), "购买单位"); // after the serial column
    EXPECT_FALSE(u.BitBtn90->isVisibleTo(&window));
    EXPECT_FALSE(u.BitBtn87->isVisibleTo(&window));

    query();
    EXPECT_EQ(listed(), (QStringList{"药A", "药B", "药C", "药D"}));
    EXPECT_EQ(u.sbdz_0->text(), "总数量");
    EXPECT_EQ(u.sbdz_1->text(), "10");
    EXPECT_EQ(u.sbdz_2->text(), "总金额");
    EXPECT_EQ(u.sbdz_3->text(), "49");

    // The type radios title the party column and empty the list until the next query.
    u.rbdz2->setChecked(true);
    EXPECT_EQ(u.DBGridqmr->titleOf(3), "供应商");
    EXPECT_EQ(listed(), QStringList{"(closed)"});
    query();
    EXPECT_EQ(listed(), QStringList{"进A"});
    EXPECT_EQ(u.sbdz_3->text(), "500");
    u.rbdz1->setChecked(true);
    EXPECT_EQ(u.DBGridqmr->titleOf(3), "客户名称");
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(BatchStatementTest, FiltersByPartyNumberDatesAndSalesman)
{
    struct Case {
        const char *party, *number, *from, *to, *salesman;
        QStringList goods;
        const char *quantity, *amount;
    };
    const Case cases[] = {
        {"", "", "", "", "", {"药E", "药A", "药B", "药C", "药D"}, "11", "148"},
        {"华东", "", "", "", "", {"药E", "药A", "药B", "药D"}, "10", "140"},
        {"bj", "", "", "", "", {"药C"}, "1", "8"}, // the search code
        {"医药", "", "", "", "", {}, "0", "0"},    // inside the name only
        {"", "XS250104", "", "", "", {"药C"}, "1", "8"},
        {"", "M-", "", "", "", {}, "0", "0"}, // the lines filter the number only
        {"", "", "2025-01-04", "2025-01-04", "", {"药C"}, "1", "8"},
        {"", "", "", "", "钱", {"药C", "药D"}, "5", "14"},
        {"华", "", "2025-01-01", "", "钱", {"药D"}, "4", "6"},
    };
    for (const Case &c : cases) {
        u.ekhmc->setText(QString::fromUtf8(c.party));
        u.edjh->setText(QString::fromUtf8(c.number));
        u.erq1->setText(QString::fromUtf8(c.from));
        u.erq2->setText(QString::fromUtf8(c.to));
        u.cbywy->setEditText(QString::fromUtf8(c.salesman));
        query();
        const std::string what =
            QStringList{c.party, c.number, c.from, c.to, c.salesman}.join("|").toStdString();
        EXPECT_EQ(listed(), c.goods) << what;
        EXPECT_EQ(u.sbdz_1->text(), c.quantity) << what;
        EXPECT_EQ(u.sbdz_3->text(), c.amount) << what;
    }

    // A date that is no date: the error box, the list empty.
    u.erq1->setText("2025-13-01");
    query();
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(listed(), QStringList{"(closed)"});
}

TEST_F(BatchStatementTest, PrintsOneStatementPerPartyWithItsLinesAndTotals)
{
    print(); // no list yet: nothing
    EXPECT_TRUE(p.prompter.records.empty());

    query();
    QList<QStringList> pages;
    expectPreview(pages);
    print();
    EXPECT_EQ(dialogs(), QStringList{"打印预览 - sdgdz.rmf"});
    EXPECT_TRUE(p.prompter.errors().isEmpty());

    // One line row per listed line, numbered by its manual number.
    EXPECT_EQ(
        buffer("tb_mxb", "djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,xhgg,dw,dj,sl,je,jedx,zdjh,"
                         "scrq,sccj,jx,ph"),
        (QStringList{
            "M-1|华东医药||111|华东医药地址|2025-01-03|王|药A|10片|盒|12.50|2|25.00|贰拾伍元整|"
            "XS250103000001_1|2024-01|药A厂|许药A|B-药A",
            "M-1|华东医药||111|华东医药地址|2025-01-03|王|药B|10片|盒|3.33|3|10.00|壹拾元整|"
            "XS250103000001_1|2024-01|药B厂|许药B|B-药B",
            "|北京同仁堂||222|北京同仁堂地址|2025-01-04|李|药C|10片|盒|8.00|1|8.00|捌元整|"
            "XS250104000001_1|2024-01|药C厂|许药C|B-药C",
            "M-3|华东医药||999|华东医药地址|2025-01-05|孙|药D|10片|盒|1.50|4|6.00|陆元整|"
            "XS250105000001_1|2024-01|药D厂|许药D|B-药D"}));
    // One head per party from its first document, with the party's totals.
    EXPECT_EQ(buffer("tb_khb", "khmc,khdh,khdz,gsmc,gsdh,gsdz,jsr,drq,djh,sgdh,jedx,zdjh,zje,zsl"),
              (QStringList{"华东医药|111|华东医药地址|华康医药|0571-1234|杭州市|王|2025-01-03|"
                           "XS250103000001|M-1|肆拾壹元整||41.00|9",
                           "北京同仁堂|222|北京同仁堂地址|华康医药|0571-1234|杭州市|李|2025-01-04|"
                           "XS250104000001||捌元整||8.00|1"}));
    // The headers of the filter are on the shared header list.
    EXPECT_EQ(p.dm->qdjhz.recordCount(), 3);

    // Each party on its own page with its own lines.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("客户名称：华东医药"));
    EXPECT_TRUE(pages[0].contains("药D"));
    EXPECT_FALSE(pages[0].contains("药C"));
    EXPECT_TRUE(pages[0].contains("合计金额(大写)：肆拾壹元整"));
    EXPECT_TRUE(pages[0].contains("41.00"));
    EXPECT_TRUE(pages[1].contains("客户名称：北京同仁堂"));
    EXPECT_TRUE(pages[1].contains("药C"));

    // The inbound statement uses its own template.
    u.rbdz2->setChecked(true);
    print(); // the list was emptied by the switch
    EXPECT_EQ(dialogs().size(), 1);
    query();
    pages.clear();
    expectPreview(pages);
    print();
    EXPECT_EQ(dialogs().last(), "打印预览 - sdgdzr.rmf");
    EXPECT_EQ(buffer("tb_khb", "khmc,zje,sgdh"), QStringList{"国药供应|500.00|R-1"});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("供应商名称：国药供应"));
}

TEST_F(BatchStatementTest, PricesFollowTheDecimalsSetting)
{
    struct Case {
        const char *setting, *price, *after;
    };
    const Case cases[] = {{"3", "12.500", "3"}, {"2", "12.50", "2"}, {"", "12.50", "2"}};
    u.ekhmc->setText("华东");
    query();
    for (const Case &c : cases) {
        p.settings->priceDecimals.setText(c.setting);
        print();
        EXPECT_EQ(buffer("tb_mxb", "dj,je").value(0), QString(c.price) + "|25.00") << c.setting;
        EXPECT_EQ(p.settings->priceDecimals.text(), c.after);
    }
}

TEST_F(BatchStatementTest, TheStatementsFollowTheListShown)
{
    // Boxes changed after the query: the print still covers what the list shows.
    query();
    u.ekhmc->setText("北京");
    u.erq1->setText("2025-01-04");
    print();
    EXPECT_EQ(buffer("tb_khb", "khmc,zje,zsl"),
              (QStringList{"华东医药|41.00|9", "北京同仁堂|8.00|1"}));
    EXPECT_EQ(buffer("tb_mxb", "spmc").size(), 4);

    // A number that starts another document's manual number adds nothing the list does not
    // show.
    p.sql("update x_djhzb set sgdh='XS250105-补' where djh='XS250104000001'");
    p.sql("update x_djmxb set sgdh='XS250105-补' where djh='XS250104000001'");
    u.ekhmc->clear();
    u.erq1->setText("2024-12-06");
    u.edjh->setText("XS250105");
    query();
    print();
    EXPECT_EQ(buffer("tb_khb", "khmc,djh,zje"), QStringList{"华东医药|XS250105000001|6.00"});
    EXPECT_EQ(buffer("tb_mxb", "spmc"), QStringList{"药D"});

    // A party whose header is missing still gets its statement, headed from its first line.
    p.sql("delete from x_djhzb where djh='XS250104000001'");
    u.edjh->clear();
    query();
    print();
    EXPECT_EQ(buffer("tb_khb", "khmc,khdh,djh,drq,jsr,zje"),
              (QStringList{"华东医药|111|XS250103000001|2025-01-03|王|41.00",
                           "北京同仁堂|222|XS250104000001|2025-01-04|李|8.00"}));
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(BatchStatementTest, AFailedPrintLeavesTheLastStatementsWhole)
{
    query();
    print();
    const QStringList before = buffer("tb_mxb", "spmc");
    p.sql("create trigger refuse before insert on tb_khb begin select raise(abort,'磁盘已满'); "
          "end");
    u.ekhmc->setText("北京");
    query();
    p.prompter.clear();
    print();
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_TRUE(dialogs().isEmpty());
    EXPECT_EQ(buffer("tb_mxb", "spmc"), before);
    EXPECT_EQ(buffer("tb_khb", "khmc").size(), 2);
}

TEST_F(BatchStatementTest, ExportDatesAndTemplateDesign)
{
    QTest::mouseClick(u.BitBtn86, Qt::LeftButton); // no list: nothing
    EXPECT_TRUE(p.prompter.records.empty());
    query();
    const QString file = p.dir() + "statements.xls";
    p.prompter.paths.push_back(file);
    QTest::mouseClick(u.BitBtn86, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});

    // The ">>>" buttons write the calendar's date.
    p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    u.erq2->clear();
    tab->onPickEndDate();
    EXPECT_EQ(u.erq2->text(), "2025-01-05");

    // The design button pops up the two template items.
    QTest::mouseClick(u.BitBtn89, Qt::LeftButton);
    EXPECT_TRUE(named<QMenu>(tab, "pop1")->isVisible());
    named<QMenu>(tab, "pop1")->hide();
    p.prompter.clear();
    named<QMenu>(tab, "pop1")->findChild<QAction *>("MenuItem1")->trigger();
    named<QMenu>(tab, "pop1")->findChild<QAction *>("MenuItem2")->trigger();
    EXPECT_EQ(dialogs(), (QStringList{"报表设计 - " + p.dir() + "report/sdgdz.rmf",
                                      "报表设计 - " + p.dir() + "report/sdgdzr.rmf"}));
}

// Long makers, goods and numbers are printed whole in their columns: wrapped on two lines or made
// a little smaller, never cut.
TEST_F(BatchStatementTest, EveryPrintedColumnHoldsItsWholeValue)
{
    p.sql("update x_djmxb set sccj='华北视康光学科技股份有限公司', sgdh='XS261212000002', "
          "spmc='复方氨酚烷胺胶囊(感康)', xhgg='17.5cm*9.5cm 10只/袋' where spmc='药A'");
    query();
    PreparedReport shown;
    p.prompter.dialogs.push_back([&shown](QDialog &d) {
        shown = dynamic_cast<ReportPreview &>(d).preparedReport();
        return int(QDialog::Accepted);
    });
    print();
    ASSERT_FALSE(shown.pages.isEmpty());
    const QStringList texts = shown.pages.first().texts();
    for (const char *text :
         {"华北视康光学科技股份有限公司", "XS261212000002", "复方氨酚烷胺胶囊(感康)"})
        EXPECT_TRUE(texts.contains(text)) << text;
    EXPECT_EQ(printedlayout::layoutFaults(shown), QStringList());
}

// Totals and amounts too large for 15 digits read as figures, not in exponent notation; document
// and certificate numbers are shown whole in the list.
TEST_F(BatchStatementTest, LargeAmountsReadAsFiguresAndNumbersAreShownWhole)
{
    p.sql("update x_djmxb set je=123456789012345678, "
          "zl='国食药监械(进)字2014第3220456号(更)' where spmc='药A'");
    query();
    EXPECT_EQ(u.sbdz_3->text(), "123456789012346000");
    DataGrid &grid = *u.DBGridqmr;
    const int je = grid.columnOfField("je");
    EXPECT_EQ(grid.cellText(0, je), "123456789012346000");

    const QFontMetrics fm(grid.font());
    for (const char *field : {"djh", "zl"}) {
        const int c = grid.columnOfField(field);
        for (int r = 0; r < p.dm->qdzcx.recordCount(); ++r)
            EXPECT_GT(grid.columnWidth(c), fm.horizontalAdvance(grid.cellText(r, c)) + 4)
                << grid.cellText(r, c).toStdString();
    }
}
