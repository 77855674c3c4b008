// The list statements of the accounts, opened on a dataset of the test's own: no widget.
#include "data/errors.h"
#include "domain/accounts/batchstatements.h"
#include "domain/accounts/incomeexpense.h"
#include "domain/accounts/receivables.h"
#include "domain/accounts/statementarchive.h"
#include "domain/documents/linequerylists.h"
#include "reconciliation_fixture.h"

namespace
{

// Opens a statement on a fresh dataset of its own and returns one column as strings, so each check
// reads one field of every row in order.
QStringList opened(TestProgram &p, const BoundQuery &s, const QString &field)
{
    Dataset q(p.db, "list");
    s.openIn(q);
    return columnOf(q, field);
}

} // namespace

TEST(AccountListsTest, OpenAmountsListPerPartyAndTotalsTheSameDocumentsUnrounded)
{
    TestProgram p;
    // Two 甲医院 documents of 1.004 list as 2.01 but total 2.008, with 乙药店's 50 giving 52.008: the
    // list rounds per party, the totals read unrounded; the 入库单 header is left out by the type.
    addHeader(p, {"XS1", "甲医院", "jyy", "出库单", 0, 1.004});
    addHeader(p, {"XS2", "甲医院", "jyy", "出库单", 0, 1.004});
    addHeader(p, {"XS3", "乙药店", "yyd", "出库单", 0, 50});
    addHeader(p, {"RK1", "甲医院", "jyy", "入库单", 0, 7});
    const ListQuery all = openAmountsList("", "出库单");
    EXPECT_EQ(opened(p, all.list, "khmc"), (QStringList{"甲医院", "乙药店"}));
    EXPECT_EQ(opened(p, all.list, "wfkje"), (QStringList{"2.01", "50"}));
    EXPECT_DOUBLE_EQ(readNumbers(p.db, all.totals, {"wfkje"}).front(), 52.008);
    // The search code too; a wildcard typed matches itself.
    const ListQuery byCode = openAmountsList("yy", "出库单");
    EXPECT_EQ(opened(p, byCode.list, "khmc"), QStringList{"乙药店"});
    EXPECT_DOUBLE_EQ(readNumbers(p.db, byCode.totals, {"wfkje"}).front(), 50);
    // A typed % is matched as itself and finds no party; a name with no match still gives a total
    // row of 0.
    EXPECT_TRUE(opened(p, openAmountsList("%", "出库单").list, "khmc").isEmpty());
    EXPECT_DOUBLE_EQ(readNumbers(p.db, openAmountsList("丙", "出库单").totals, {"wfkje"}).front(),
                     0);
}

TEST(AccountListsTest, MoneyRecordListsKeepTheirBoundsOrderAndKind)
{
    TestProgram p;
    addRecord(p, {"HK3", "乙医院", "2025-01-31", 5});
    addRecord(p, {"HK1", "甲医院", "2025-01-01", 10});
    addRecord(p, {"HK2", "甲医院", "2025-01-15", 20});
    addRecord(p, {"HK4", "甲医院", "2025-01-15", 40, "应付款"});
    // The three 应收款 records of January are listed in date order though HK3 was added first, and
    // sum 10+20+5=35; HK4 is 应付款 and left out.
    const ListQuery byDate = partyMoneyRecordsList("", "2025-01-01", "2025-01-31", "应收款", true);
    EXPECT_EQ(opened(p, byDate.list, "zddh"), (QStringList{"HK1", "HK2", "HK3"}));
    EXPECT_DOUBLE_EQ(readNumbers(p.db, byDate.totals, {"expr1001"}).front(), 35);
    // From 2025-01-02 with an empty end, HK1 drops out and HK2, HK3 remain; an impossible date
    // such as 2025-02-30 throws AppError when the statement is built.
    const ListQuery byParty = partyMoneyRecordsList("", "2025-01-02", "", "应收款", false);
    EXPECT_EQ(opened(p, byParty.list, "zddh"), (QStringList{"HK2", "HK3"}));
    EXPECT_THROW(partyMoneyRecordsList("", "2025-02-30", "", "应收款", true), AppError);

    // A filter ending 2025-01-15 finds HK4 alone with 40; one starting 2025-02-01 finds nothing
    // and totals 0.
    const MoneyRecordFilter paid{"%", std::nullopt, QDate(2025, 1, 15), "应付款"};
    EXPECT_EQ(opened(p, moneyRecordsList(paid, " order by zddh").list, "zddh"), QStringList{"HK4"});
    EXPECT_DOUBLE_EQ(moneyRecordsTotal(p.db, paid), 40);
    EXPECT_DOUBLE_EQ(moneyRecordsTotal(p.db, {"%", QDate(2025, 2, 1), std::nullopt, "应付款"}), 0);
}

TEST(AccountListsTest, BatchStatementListsTakeTheDocumentTypeAndTotalTheLinesListed)
{
    TestProgram p;
    recon::add(p, recon::DocLine{"2025-01-03", "XS2", "药A", 2, 12.5, "华东医药"});
    recon::add(p, recon::DocLine{"2025-01-03 18:30:00", "XS1", "药B", 3, 1, "华东医药"});
    recon::add(p, recon::DocLine{"2025-01-04", "XS3", "药C", 1, 8, "北京同仁堂"});
    recon::add(p, recon::DocLine{"2025-01-04", "RK1", "药D", 5, 2, "华东医药", "入库单"});
    addHeader(p, {"XS1", "华东医药", "hdyy"});
    addHeader(p, {"RK1", "华东医药", "hdyy", "入库单"});

    // Party 华东 from 2025-01-01 to 2025-01-03 takes XS1 and XS2, XS1 even at 18:30 on the end date,
    // listed by number; totals are 3+2=5 units and 3×1+2×12.5=28.
    StatementFilter f{"华东", "", "2025-01-01", "2025-01-03", ""};
    const ListQuery sales = statementLinesList(f);
    EXPECT_EQ(opened(p, sales.list, "djh"), (QStringList{"XS1", "XS2"}));
    Dataset totals(p.db, "totals");
    sales.totals.openIn(totals);
    EXPECT_EQ(totals.field("expr1001").asString(), "5");
    EXPECT_EQ(totals.field("expr1002").asString(), "28");
    StatementFilter inbound;
    inbound.inbound = true;
    EXPECT_EQ(opened(p, statementLinesList(inbound).list, "djh"), QStringList{"RK1"});
    // However many lines the count found, the same lines in the same order; a long list comes
    // along the number index, not out of a sort of every line.
    const ListQuery longList = statementLinesList(f, SortedLinesLimit);
    EXPECT_EQ(opened(p, longList.list, "djh"), (QStringList{"XS1", "XS2"}));
    BoundQuery plan = longList.list;
    // Prefixed with explain query plan the statement returns SQLite's plan; no TEMP B-TREE step
    // means no sort over the lines.
    plan.lines.prepend(QStringLiteral("explain query plan "));
    EXPECT_FALSE(opened(p, plan, "detail").join('\n').contains("TEMP B-TREE"));
    Dataset count(p.db, "count");
    statementLinesCount(f).openIn(count);
    EXPECT_EQ(count.field("lines").asInt(), 2);
    // Headers come only for documents with a header row: XS1 outbound, RK1 inbound; XS2 and XS3
    // have lines but no header.
    EXPECT_EQ(opened(p, statementHeadersList({}), "djh"), QStringList{"XS1"});
    EXPECT_EQ(opened(p, statementHeadersList(inbound), "djh"), QStringList{"RK1"});
}

TEST(AccountListsTest, ArchiveListsHeadsByNameAndStartAndRowsOfTheCurrentHeadOnly)
{
    TestProgram p;
    p.sql("insert into x_cwhzb_bak(khbh,khmc,ksrq,jsrq) values('甲医院','甲医院','2024-11-01 "
          "00:00:00',"
          "'2024-12-31 00:00:00'),('甲医院','甲医院','2024-12-01 00:00:00','2024-12-31 00:00:00'),"
          "('乙医院','乙医院','2024-10-01 00:00:00','2024-12-31 00:00:00')");
    p.sql(
        "insert into x_cwmxb_bak(khbh,khmc,strdrq,ksrq,jsrq) values('甲医院','甲医院','a',"
        "'2024-11-01 00:00:00','2024-12-31 00:00:00'),('甲医院','甲医院','b','2024-12-01 00:00:00',"
        "'2024-12-31 00:00:00'),('甲医院','甲医院','c','2024-11-01 00:00:00','2024-12-31 "
        "00:00:00')");
    Dataset heads(p.db, "heads");
    // Heads matching 医院 that start between 2024-10-15 and 2024-12-01 are the two 甲医院 heads; 乙医院
    // starts 2024-10-01, before the range.
    archivedHeadsList("医院", QDate(2024, 10, 15), QDate(2024, 12, 1)).openIn(heads);
    EXPECT_EQ(columnOf(heads, "ksrq"), (QStringList{"2024-11-01", "2024-12-01"}));
    // Rows follow the current head by party and start: the 2024-11-01 head gets a and c, and after
    // next() the 2024-12-01 head gets b.
    EXPECT_EQ(opened(p, archivedRowsList(heads), "strdrq"), (QStringList{"a", "c"}));
    heads.next();
    EXPECT_EQ(opened(p, archivedRowsList(heads), "strdrq"), QStringList{"b"});
    // A typed % finds no head here either.
    EXPECT_TRUE(
        opened(p, archivedHeadsList("%", QDate(2024, 1, 1), QDate(2025, 1, 1)), "khmc").isEmpty());
}
