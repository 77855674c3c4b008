// The statements the document forms open on their grids, run on a database of their own: no
// widget involved.
#include "data/dataset.h"
#include "data/errors.h"
#include "domain/documents/picks.h"
#include "domain/documents/summary.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"
#include "fixture.h"

namespace
{

// One column of every row a statement finds, opened on a dataset of the test's own.
QStringList column(TestProgram &p, const BoundQuery &s, const char *field)
{
    Dataset q(p.db, "check");
    s.applyTo(q);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(QLatin1String(field)).asString();
    return out;
}

class DocumentQueriesTest : public ProgramTest
{
protected:
    DocumentQueriesTest()
    {
        p.sql("insert into x_djhzb(djh,khmc,khzjh,drq,djlx,zsl,zje,wfkje) values"
              "('XS250105000002','华东医药','hdyy','2025-01-05 16:45:00','出库单',2,30.5,30.5),"
              "('XS250102000001','北京同仁堂','bjtrt','2025-01-02 00:00:00','出库单',3,12,0),"
              "('RK250103000001','国药供应','gygy','2025-01-03 00:00:00','入库单',100,500,500),"
              "('XS241201000001','华东医药','hdyy','2024-12-01 00:00:00','出库单',9,90,0)");
    }
};

} // namespace

TEST_F(DocumentQueriesTest, SummaryListsOneKindByNumberAndItsTotalsAgree)
{
    struct Case {
        const char *what;
        SummaryFilter filter;
        QStringList numbers;
        double quantity, amount;
    };
    const Case cases[] = {
        {"a period, its last day whole",
         {"出库单", "", "", "2024-12-06", "2025-01-05", SummaryFilter::All},
         {"XS250102000001", "XS250105000002"},
         5,
         42.5},
        {"a party's search code",
         {"出库单", "hd", "", "", "", SummaryFilter::All},
         {"XS241201000001", "XS250105000002"},
         11,
         120.5},
        {"still owing",
         {"出库单", "", "", "", "", SummaryFilter::Owing},
         {"XS250105000002"},
         2,
         30.5},
        {"paid up",
         {"出库单", "", "XS2501", "", "", SummaryFilter::PaidUp},
         {"XS250102000001"},
         3,
         12},
        {"the other kind",
         {"入库单", "", "", "", "", SummaryFilter::All},
         {"RK250103000001"},
         100,
         500},
        {"nothing found", {"入库单", "华", "", "", "", SummaryFilter::All}, {}, 0, 0},
    };
    for (const Case &c : cases) {
        Dataset count(p.db, "count");
        summaryCount(c.filter).openIn(count);
        EXPECT_EQ(count.field("headers").asInt(), c.numbers.size()) << c.what;
        // However many headers the count found, the list holds the same ones in the same order.
        for (const qint64 headers : {qint64(0), SortedHeadersLimit}) {
            const SummaryQuery q = documentSummaryQuery(c.filter, headers);
            EXPECT_EQ(column(p, q.headers, "djh"), c.numbers) << c.what << ", " << headers;
            const std::vector<double> t = readNumbers(p.db, q.totals, {"expr1001", "expr1002"});
            EXPECT_DOUBLE_EQ(t[0], c.quantity) << c.what;
            EXPECT_DOUBLE_EQ(t[1], c.amount) << c.what;
        }
    }

    SummaryFilter bad;
    bad.kind = "出库单";
    bad.dateTo = "2025-02-30";
    EXPECT_THROW(documentSummaryQuery(bad, 0), AppError);
    EXPECT_THROW(summaryCount(bad), AppError);
}

// A list of the kind and period alone, or a long narrowed one, walks the number index only
// between the first and the last number of its period's headers: it holds exactly the headers a
// whole sort gives, however the numbers lie against the dates (one numbered before every other in
// lower case, one after, headers of other days numbered inside the period's numbers, one number
// twice with the later entry dated earlier, a header of the other kind inside the span), with
// either bound of the period or none, and with headers of the kind before and after the period or
// not.
TEST(DocumentSummaryWalkTest, TheNumberWalkHoldsExactlyThePeriodsHeadersWhateverTheirNumbers)
{
    TestProgram p;
    // Ten days of three headers each, numbered by day, for both kinds; then the odd ones.
    p.sql("with recursive n(i) as (select 0 union all select i+1 from n where i<59) "
          "insert into x_djhzb(djh,khmc,drq,djlx,wfkje) select printf('%s%02d-%d',case i%2 when "
          "0 then 'XS' else 'RK' end,1+i/6,i%3),case i%4 when 0 then '甲' else '乙' end,"
          "datetime('2025-01-01',(i/6)||' days'),case i%2 when 0 then '出库单' else '入库单' end,"
          "i%3 from n");
    p.sql("insert into x_djhzb(djh,khmc,drq,djlx) values"
          "('xs00-0','甲','2025-01-05 00:00:00','出库单'),"
          "('XS99-9','甲','2025-01-06 00:00:00','出库单'),"
          "('XS04-5','甲','2024-12-31 00:00:00','出库单'),"
          "('XS06-5','甲','2025-01-20 00:00:00','出库单'),"
          "('XS05-5','甲',null,'出库单'),"
          "('XS07-1','乙','2025-01-02 00:00:00','出库单'),"
          "('XS05-7','甲','2025-01-05 00:00:00','入库单')");
    // The headers of the period by a sort of the whole headers; an empty bound bounds nothing.
    const auto wholeSort = [&p](const char *from, const char *to) {
        BoundQuery q{{QStringLiteral("select iid from x_djhzb where djlx= :k and (length(:a)=0 or "
                                     "drq>= datetime(:a)) and (length(:b)=0 or drq< datetime(:b, "
                                     ":day)) order by djh,iid")},
                     {}};
        q.param(QStringLiteral("k")).setString(QStringLiteral("出库单"));
        q.param(QStringLiteral("a")).setString(QString::fromLatin1(from));
        q.param(QStringLiteral("b")).setString(QString::fromLatin1(to));
        q.param(QStringLiteral("day")).setString(QStringLiteral("+1 day"));
        return column(p, q, "iid");
    };
    const struct {
        const char *from, *to;
        int headers;
    } periods[] = {
        {"2025-01-02", "2025-01-07", 21}, // headers before and after, numbers out of order inside
        {"2025-01-06", "2025-01-06", 4},  // one day
        {"", "2025-01-04", 14},           // no start
        {"2025-01-08", "", 10},           // no end
        {"", "", 36},                     // every header, the undated one too
        {"2024-01-01", "2025-12-31", 35}, // nothing of the kind outside
        {"2025-01-11", "2025-01-19", 0},  // no header at all
    };
    for (const auto &period : periods) {
        SCOPED_TRACE(std::string(period.from) + ".." + period.to);
        const QStringList expected = wholeSort(period.from, period.to);
        ASSERT_EQ(expected.size(), period.headers);
        SummaryFilter f{"出库单", "", "", period.from, period.to, SummaryFilter::All};
        EXPECT_FALSE(summaryNeedsCount(f));
        EXPECT_EQ(column(p, documentSummaryQuery(f, 0).headers, "iid"), expected);
        // Narrowed by the party: the long list walks the span, the short one sorts.
        f.party = QStringLiteral("甲");
        EXPECT_TRUE(summaryNeedsCount(f));
        EXPECT_EQ(column(p, documentSummaryQuery(f, SortedHeadersLimit).headers, "iid"),
                  column(p, documentSummaryQuery(f, 0).headers, "iid"));
    }

    // The walk goes along the number index, its span found from the kind-date index.
    SummaryFilter f{"出库单", "", "", "2025-01-02", "2025-01-07", SummaryFilter::All};
    BoundQuery plan = documentSummaryQuery(f, 0).headers;
    plan.lines.prepend("explain query plan ");
    const QString steps = column(p, plan, "detail").join('\n');
    EXPECT_TRUE(steps.contains("USING INDEX x_djhzb_kind_number (djlx=? AND djh>? AND djh<?)"))
        << steps.toStdString();
    EXPECT_TRUE(steps.contains("COVERING INDEX x_djhzb_kind_date (djlx=? AND drq=?)"))
        << steps.toStdString();
    EXPECT_FALSE(steps.contains("TEMP B-TREE")) << steps.toStdString();
}

TEST_F(DocumentQueriesTest, SummaryShowsTheLinesAndTheMoneyOfOneDocument)
{
    p.sql("insert into x_djmxb(djh,spmc,drq) values('XS250102000001','丙','2025-01-02'),"
          "('XS250105000002','乙','2025-01-05'),('XS250102000001','甲','2025-01-02')");
    EXPECT_EQ(column(p, summaryLines("XS250102000001"), "spmc"), (QStringList{"丙", "甲"}));

    p.sql("insert into x_hkb(zddh,qkdh,hkje,djrq,bz) values"
          "('HK2',  'XS250105000002', 5, '2025-01-03 00:00:00', '应收款'),"
          "('HK1',  'XS250105000002', 7, '2025-01-04 00:00:00', '应收款'),"
          "('HK3',  'XS250105000002', 9, '2025-01-01 00:00:00', '应付款'),"
          "('HK4',  'XS250102000001', 1, '2025-01-01 00:00:00', '应收款')");
    EXPECT_EQ(
        column(p, summaryMoney("XS250105000002", "应收款", MoneyOrder::ByEntryNumber), "zddh"),
        (QStringList{"HK1", "HK2"}));
    EXPECT_EQ(column(p, summaryMoney("XS250105000002", "应收款", MoneyOrder::ByDate), "zddh"),
              (QStringList{"HK2", "HK1"}));
}

TEST_F(DocumentQueriesTest, PicksFindTheTypedTextWithItsWildcardsTakenLiterally)
{
    p.sql("insert into x_khmcb(khmc,pyzjh,bz) values('华东医药','hdyy','客户'),"
          "('华东100%药房','hd100yf','客户'),('华东医药','hdyy','供应商')");
    EXPECT_EQ(column(p, partyLookup(likeContains("东"), false), "khmc"),
              (QStringList{"华东100%药房", "华东医药"}));
    EXPECT_EQ(column(p, partyLookup(likeContains("0%"), false), "khmc"),
              QStringList{"华东100%药房"});
    EXPECT_EQ(column(p, partyLookup(likeContains("hdyy"), true), "khmc"), QStringList{"华东医药"});

    p.sql("insert into x_sccjb(sccj,pyzjh) values('华北制药','hbzy'),('北华_制药','bhzy')");
    EXPECT_EQ(column(p, manufacturerLookup(likePrefix("华")), "sccj"), QStringList{"华北制药"});
    EXPECT_EQ(column(p, manufacturerLookup(likePrefix("北华_")), "sccj"), QStringList{"北华_制药"});
    EXPECT_TRUE(column(p, manufacturerLookup(likePrefix("北华x")), "sccj").isEmpty());

    p.sql("insert into x_zyb(zymc) values('首付款'),('尾款')");
    EXPECT_EQ(column(p, phraseLookup(likePrefix("首")), "zymc"), QStringList{"首付款"});
}
