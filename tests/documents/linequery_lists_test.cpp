#include "data/dataset.h"
#include "data/errors.h"
#include "documents/saleslinequerytab.h"
#include "domain/accounts/batchstatements.h"
#include "domain/documents/linequerylists.h"
#include "linequery_rows.h"
#include "platform/datagrid.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

using namespace linequerytest;

// The lines of an opened statement, as "iid" texts, and its plan.
QStringList iidsOf(TestProgram &p, const BoundQuery &statement)
{
    Dataset q(p.db, QStringLiteral("q"));
    statement.applyTo(q);
    q.open();
    return column(q, "iid");
}

QString planOf(TestProgram &p, const BoundQuery &statement)
{
    Dataset q(p.db, QStringLiteral("q"));
    BoundQuery explain = statement;
    explain.lines.prepend(QStringLiteral("explain query plan "));
    explain.openIn(q);
    return column(q, "detail").join(QLatin1Char('\n'));
}

} // namespace

// However many lines the totals counted, the list holds the same lines in the same order, and
// lines that sort alike keep the order they were entered in.
TEST(LineQueryListsTest, ShortAndLongListsHoldTheSameOrderWithTiesInEntryOrder)
{
    TestProgram p;
    insertLines(p,
                {
                    // iid 1..6, entered out of number order, with equal keys of every order
                    {"XS2", "甲", "j", "布洛芬片", "blfp", "2025-01-02 00:00:00", "出库单", 1, 10,
                     "", "B", "2026-01", "0.1g"},
                    {"XS1", "甲", "j", "阿莫西林", "amxl", "2025-01-01 00:00:00", "出库单", 2, 20,
                     "", "A", "2026-01", "0.25g"},
                    {"xs2", "乙", "y", "布洛芬片", "blfp", "2025-01-02 00:00:00", "出库单", 3, 30,
                     "", "b", "2025-06", "0.1g"},
                    {"XS1", "乙", "y", "阿莫西林", "amxl", "2025-01-01 00:00:00", "出库单", 4, 40,
                     "", "a", "2026-01", "0.25g"},
                    {"RK1", "丙", "b", "阿莫西林", "amxl", "2025-01-01 00:00:00", "入库单", 5, 50},
                    {"XS0", "丙", "b", "阿莫西林", "amxl", "2024-12-31 00:00:00", "出库单", 6, 60,
                     "", "A", "2026-01", "0.25g"},
                });
    LineQueryFilter f;
    f.kind = QStringLiteral("出库单");
    f.dateFrom = QStringLiteral("2025-01-01");
    f.dateTo = QStringLiteral("2025-01-02");
    const QStringList byOrder[] = {
        {"2", "4", "1", "3"}, // name and model in pinyin
        {"3", "1", "2", "4"}, // expiry
        {"2", "4", "1", "3"}, // batch, case ignored
        {"2", "4", "1", "3"}, // number, case ignored
    };
    for (int order = 0; order < 4; ++order) {
        f.order = order;
        for (const qint64 lines : {qint64(0), qint64(1000000)}) {
            SCOPED_TRACE(QStringLiteral("order %1, %2 lines").arg(order).arg(lines).toStdString());
            EXPECT_EQ(iidsOf(p, lineQueryList(f, lines)), byOrder[order]);
        }
    }

    // A long list in number order comes along the index, not out of a sort of every line.
    f.order = 3;
    EXPECT_FALSE(planOf(p, lineQueryList(f, 1000000)).contains(QStringLiteral("TEMP B-TREE")));

    Dataset sum(p.db, QStringLiteral("sum"));
    lineQueryTotals(f).applyTo(sum);
    sum.open();
    EXPECT_EQ(sum.field(QStringLiteral("lines")).asInt(), 4);
    EXPECT_EQ(sum.field(QStringLiteral("expr1001")).asString(), "10");
    EXPECT_EQ(sum.field(QStringLiteral("expr1002")).asString(), "100");

    f.dateTo = QStringLiteral("2025-02-30");
    EXPECT_THROW(lineQueryTotals(f), AppError);
}

namespace
{

// A list longer than the first screen: 700 sales lines, number i on day i, amount i except
// line 650, the smallest at 0.5, and a long number and a party of its own on the last line.
class LongLineQueryTest : public ProgramTest
{
protected:
    LongLineQueryTest()
    {
        p.sql("with recursive n(i) as (select 1 union all select i+1 from n where i<700) "
              "insert into x_djmxb(djh,khmc,drq,djlx,sl,je,spmc) select printf('XS%04d',i)||case i "
              "when 700 then '-0000000000000000' else '' end,"
              "case i when 700 then '末行单位' else '甲' end,datetime('2020-01-01',i||' days'),"
              "'出库单',1,case i when 650 then 0.5 else i end,'x' from n");
        p.sql("insert into x_djmxb(djh,drq,djlx) values('XS9999','2030-01-01','入库单')");
    }

    void query()
    {
        // Called, not clicked: a click lets the idle reading run to the end.
        tab->onSearch();
        // Only the first screen is read yet: what follows must reach the rest itself.
        ASSERT_TRUE(p.dm->qdjcx.loading());
        ASSERT_LT(p.dm->qdjcx.loadedCount(), 700);
    }

    SalesLineQueryTab *tab = new SalesLineQueryTab(p.session);
    std::unique_ptr<QWidget> owner{tab};
    DataGrid *grid = named<DataGrid>(tab, "DBGrid2");
};

} // namespace

TEST_F(LongLineQueryTest, AListReadInPartCountsSortsFindsAndExportsEveryLine)
{
    query();
    Dataset &q = p.dm->qdjcx;
    // The number column widens to the long number once that line is read.
    const int numbers = grid->columnOfField("djh");
    const int needed = grid->fontMetrics().horizontalAdvance("XS0700-0000000000000000");
    EXPECT_LT(grid->columnWidth(numbers), needed);
    EXPECT_EQ(q.recordCount(), 700);
    EXPECT_EQ(q.value(699, q.fieldIndex("djh")).asString(), "XS0700-0000000000000000");
    EXPECT_GE(grid->columnWidth(numbers), needed);
    // The totals follow the first screen, once events run.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !named<QLabel>(tab, "sb2_1")->text().isEmpty(); }));
    EXPECT_EQ(named<QLabel>(tab, "sb2_1")->text(), "700");

    query();
    EXPECT_TRUE(q.locate(QStringLiteral("iid"), 650));
    EXPECT_EQ(q.recNo(), 649);

    // A title click sorts every line, not just those read.
    query();
    grid->horizontalHeader()->sectionClicked(grid->columnOfField("je"));
    EXPECT_EQ(q.recordCount(), 700);
    EXPECT_EQ(q.value(0, q.fieldIndex("iid")).asInt(), 650);
    EXPECT_EQ(q.value(1, q.fieldIndex("iid")).asInt(), 1);

    // The find reaches a line past the first screen.
    query();
    p.prompter.dialogs.push_back([](QDialog &d) {
        d.findChild<QLineEdit *>("findText")->setText("末行");
        return int(QDialog::Accepted);
    });
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(q.field("iid").asInt(), 700);

    // The export writes the last line too.
    query();
    const QString file = p.dir() + "lines.xls";
    p.prompter.paths.push_back(file);
    QTest::mouseClick(named<QPushButton>(tab, "BitBtn17"), Qt::LeftButton);
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});
    EXPECT_TRUE(fileBytes(file).contains(QByteArray("XS0700")));
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

// Lines read back by their sorted keys come in the order a sort of the whole lines gives, over
// several screens of lines whose keys repeat, whatever the sort radio; the statement list too.
TEST(LineQueryListsTest, KeysSortedAndLinesReadByTheirKeyKeepTheOrderOfAWholeSort)
{
    TestProgram p;
    p.sql("with recursive n(i) as (select 1 union all select i+1 from n where i<900) "
          "insert into x_djmxb(djh,khmc,spmc,xhgg,drq,djlx,ph,yxrq) select "
          "case i%3 when 0 then 'XS' else 'xs' end||(i*7)%5,'甲',"
          "case i%4 when 0 then '阿莫西林' when 1 then '布洛芬片' else 'b' end,i%2,"
          "datetime('2025-01-01',(i%3)||' days'),case i%10 when 0 then '入库单' else '出库单' end,"
          "case i%3 when 0 then 'B' else 'b' end||i%4,'2026-0'||(1+i%6) from n");
    LineQueryFilter f;
    f.kind = QStringLiteral("出库单");
    f.dateFrom = QStringLiteral("2025-01-02");
    f.dateTo = QStringLiteral("2025-01-03");
    const char *const wholeSorts[] = {"spmc collate pinyin,xhgg collate pinyin,iid", "yxrq,iid",
                                      "ph,iid", "djh,iid"};
    const auto wholeSort = [&p](const char *order) {
        Dataset q(p.db, QStringLiteral("whole"));
        q.sql({QStringLiteral("select iid from x_djmxb where djlx= :k and drq>= :a and drq< :b "
                              "order by ") +
               QLatin1String(order)});
        q.param("k").setString(QStringLiteral("出库单"));
        q.param("a").setString(QStringLiteral("2025-01-02 00:00:00"));
        q.param("b").setString(QStringLiteral("2025-01-04 00:00:00"));
        q.open();
        return column(q, "iid");
    };
    for (int order = 0; order < 4; ++order) {
        SCOPED_TRACE(order);
        f.order = order;
        const QStringList expected = wholeSort(wholeSorts[order]);
        ASSERT_EQ(expected.size(), 540);
        EXPECT_EQ(iidsOf(p, lineQueryList(f, 0)), expected);
    }
    const StatementFilter statements{"", "", "2025-01-02", "2025-01-03", ""};
    EXPECT_EQ(iidsOf(p, statementLinesList(statements, 0).list), wholeSort("djh,iid"));
}

// A list in number order walks the number index only between the first and the last number of
// its period's lines: it holds exactly the lines a whole sort gives, however the numbers lie
// against the dates (a line numbered before every other in lower case, one after, lines of other
// days numbered inside the period's numbers), with either bound of the period or none, and with
// lines of the kind before and after the period or not.
TEST(LineQueryListsTest, TheNumberWalkHoldsExactlyThePeriodsLinesWhateverTheirNumbers)
{
    TestProgram p;
    // Ten days of three lines each, numbered by day, for both kinds; then the odd ones.
    p.sql("with recursive n(i) as (select 0 union all select i+1 from n where i<59) "
          "insert into x_djmxb(djh,khmc,drq,djlx) select printf('%s%02d-%d',case i%2 when 0 "
          "then 'XS' else 'RK' end,1+i/6,i%3),case i%4 when 0 then '甲' else '乙' end,"
          "datetime('2025-01-01',(i/6)||' days'),case i%2 when 0 then '出库单' else '入库单' end "
          "from n");
    p.sql("insert into x_djmxb(djh,khmc,drq,djlx) values"
          "('xs00-0','甲','2025-01-05 00:00:00','出库单'),"
          "('XS99-9','甲','2025-01-06 00:00:00','出库单'),"
          "('XS04-5','甲','2024-12-31 00:00:00','出库单'),"
          "('XS06-5','甲','2025-01-20 00:00:00','出库单'),"
          "('XS05-5','甲',null,'出库单')");
    // The lines of the period by a sort of the whole lines; an empty bound bounds nothing.
    const auto wholeSort = [&p](const QString &from, const QString &to) {
        Dataset q(p.db, QStringLiteral("whole"));
        q.sql({QStringLiteral("select iid from x_djmxb where djlx= :k and (length(:a)=0 or drq>= "
                              ":a) and (length(:b)=0 or drq< :b) order by djh,iid")});
        q.param("k").setString(QStringLiteral("出库单"));
        q.param("a").setString(from.isEmpty() ? QString() : from + QStringLiteral(" 00:00:00"));
        q.param("b").setString(
            to.isEmpty() ? QString()
                         : QDate::fromString(to, Qt::ISODate).addDays(1).toString(Qt::ISODate) +
                               QStringLiteral(" 00:00:00"));
        q.open();
        return column(q, "iid");
    };
    const struct {
        const char *from, *to;
        int lines;
    } periods[] = {
        {"2025-01-03", "2025-01-07", 17}, // lines before and after, numbers out of order inside
        {"2025-01-06", "2025-01-06", 4},  // one day
        {"", "2025-01-04", 13},           // no start
        {"2025-01-08", "", 10},           // no end
        {"", "", 35},                     // every line, the undated one too
        {"2024-01-01", "2025-12-31", 34}, // nothing of the kind outside
        {"2025-01-11", "2025-01-19", 0},  // no line at all
    };
    for (const auto &period : periods) {
        SCOPED_TRACE(std::string(period.from) + ".." + period.to);
        const QStringList expected =
            wholeSort(QString::fromLatin1(period.from), QString::fromLatin1(period.to));
        ASSERT_EQ(expected.size(), period.lines);
        LineQueryFilter f;
        f.kind = QStringLiteral("出库单");
        f.dateFrom = QString::fromLatin1(period.from);
        f.dateTo = QString::fromLatin1(period.to);
        EXPECT_EQ(iidsOf(p, lineQueryList(f, 0)), expected);
        const StatementFilter statements{"", "", f.dateFrom, f.dateTo, ""};
        EXPECT_EQ(iidsOf(p, statementLinesList(statements, 0).list), expected);
        // Narrowed by the party: the long list walks the span, the short one sorts.
        f.party = QStringLiteral("甲");
        EXPECT_EQ(iidsOf(p, lineQueryList(f, SortedLinesLimit)), iidsOf(p, lineQueryList(f, 0)));
    }

    // The walk goes along the number index, its span found from the kind-date index.
    LineQueryFilter f;
    f.kind = QStringLiteral("出库单");
    f.dateFrom = QStringLiteral("2025-01-03");
    f.dateTo = QStringLiteral("2025-01-07");
    const QString plan = planOf(p, lineQueryList(f, 0));
    EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX x_djmxb_kind_number (djlx=? AND djh>? "
                                             "AND djh<?)")))
        << plan.toStdString();
    EXPECT_TRUE(
        plan.contains(QStringLiteral("COVERING INDEX x_djmxb_kind_date (djlx=? AND drq=?)")))
        << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
}
