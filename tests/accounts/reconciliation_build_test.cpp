/*
 * Checks buildPeriodStatement, which reads document lines, document totals and money records for
 * one party and writes a statement into x_cwmxb with one head in x_cwhzb. It also checks
 * assignStatementNumber and deletePeriodStatement, which act on that statement. Fixture rows of
 * three kinds share one variant and are written through matching add overloads. A fixed clock pins
 * today, which sets the head's dzrq and the pxdrq sort dates in the expected rows. Each case
 * compares the statement in view order with the head's four balances. Other tests check that
 * refusals, bad dates and a failing insert leave the earlier statement as it was.
 */
#include "data/datamodule.h"
#include "data/errors.h"
#include "domain/accounts/reconciliation.h"
#include "reconciliation_fixture.h"

#include <variant>

using namespace recon;

namespace
{

using Fixture = std::variant<DocLine, DocTotal, Money>;

class ReconciliationBuildTest : public ProgramTest
{
protected:
    // This name becomes the head's zdr.
    void SetUp() override { p.session.CurrentOperatorName = "张三"; }
    void given(const std::vector<Fixture> &rows)
    {
        for (const Fixture &f : rows)
            std::visit([this](const auto &r) { add(p, r); }, f);
    }
    bool build(const QString &party, const QString &start, const QString &end,
               ReconciliationSide side = ReconciliationSide::Customer)
    {
        return buildPeriodStatement(p.session, side, {party, start, end});
    }
    // The clock returns d at 09:00; tests that never call this use the fixture's today.
    void setToday(const QDate &d)
    {
        p.session.clock = [d] { return QDateTime(d, QTime(9, 0)); };
    }
};

// The worked example of a quarter: January and March with lines, February money only.
const std::vector<Fixture> Quarter = {
    DocTotal{"2023-12-01", 500},
    Money{"2023-12-20", 300, "旧款", "HK0"},
    DocLine{"2024-01-12", "XS1", "阿莫西林", 10, 5},
    DocLine{"2024-01-20", "XS2", "布洛芬", 2, 30},
    DocLine{"2024-03-05", "XS3", "阿莫西林", 4, 5},
    Money{"2024-01-25", 80, "转账", "HK1"},
    Money{"2024-02-15", 40, "现金", "HK2"},
    Money{"2024-03-20", 10, "现金", "HK3"},
};

} // namespace

TEST_F(ReconciliationBuildTest, QuarterWithAMonthWithoutLines)
{
    // Today sets dzrq to 2024-04-08; the opening row's pxdrq, 2014-04-11, is ten years and three
    // days before it.
    setToday(QDate(2024, 4, 8));
    // Worked quarter: before 2024-01-10 the party owes 500−300=200; January sells 50+60=110
    // against 80 paid, February has only 40 paid, March sells 20 against 10. The close is
    // 200+130−130=200.
    given(Quarter);
    std::vector<int> positions;
    // The progress callback keeps only its third argument.
    ASSERT_TRUE(buildPeriodStatement(p.session, ReconciliationSide::Customer,
                                     {"客户甲", "2024-01-10", "2024-04-03"},
                                     [&](int, int, int pos) { positions.push_back(pos); }));

    const QString note = "(所在月份没有销售明细记录,财务对账放到最后了)";
    // February has no lines, so its payment is dotted, carries the note and sorts after March's
    // subtotal. March's subtotal is dated at the period end, 04-03, not the month end.
    EXPECT_EQ(statement(p), (QStringList{
                                "上期余额(欠款)||500|300|200|||2014-04-11",
                                "2024-01-12|阿莫西林|50|||||2024-01-12",
                                "2024-01-20|布洛芬|60|||||2024-01-20",
                                "2024-01-25|客户付款||80|||转账|2024-01-25",
                                "小计||110|80||||2024-01-31",
                                "2024-03-05|阿莫西林|20|||||2024-03-05",
                                "2024-03-20|客户付款||10|||现金|2024-03-20",
                                "小计||20|10||||2024-04-03",
                                "2024-02-15|客户付款.||40|||现金" + note + "|2032-06-25",
                                "总计||130|130|200|||2034-03-27",
                            }));
    // Written in this order: January's money and subtotal when the March line arrives.
    EXPECT_EQ(rowsOf(p, "select * from x_cwmxb order by iid", {"strdrq"}),
              (QStringList{"上期余额(欠款)", "2024-01-12", "2024-01-20", "2024-01-25", "小计",
                           "2024-03-05", "2024-02-15", "2024-03-20", "小计", "总计"}));
    EXPECT_EQ(head(p), QStringList{"200|130|130|200"});
    // No party rows were added, so lxr and lxdh are empty; zdjh stays empty until a number is
    // assigned.
    EXPECT_EQ(rowsOf(p, "select * from x_cwhzb",
                     {"khbh", "khmc", "lxr", "lxdh", "ksrq", "jsrq", "dzrq", "zdr", "zdjh"}),
              QStringList{"客户甲|客户甲|||2024-01-10|2024-04-03|2024-04-08|张三|"});
    // Every row carries the party and the period; no statement number yet.
    EXPECT_EQ(rowsOf(p, "select distinct khbh,khmc,ksrq,jsrq,zdjh from x_cwmxb",
                     {"khbh", "khmc", "ksrq", "jsrq", "zdjh"}),
              QStringList{"客户甲|客户甲|2024-01-10|2024-04-03|"});
    // A line row carries its document data; the others carry none.
    EXPECT_EQ(rowsOf(p, "select * from x_cwmxb where sl is not null order by iid",
                     {"djh", "xhgg", "dw", "sl", "dj", "drq"}),
              (QStringList{"XS1|10g|盒|10|5|2024-01-12", "XS2|10g|盒|2|30|2024-01-20",
                           "XS3|10g|盒|4|5|2024-03-05"}));
    // The money records keep the operator who entered them.
    EXPECT_EQ(rowsOf(p, "select distinct czy from x_hkb", {"czy"}), QStringList{"007"});
    // The grid shows the statement in statement order.
    Dataset &view = p.dm->qcwhzbd;
    ASSERT_TRUE(view.active());
    EXPECT_EQ(view.recordCount(), 10);
    // Record 8, counted from 0, is the dotted February payment.
    view.setRecNo(8);
    EXPECT_EQ(view.field("spmc").asString(), "客户付款.");
    // The first reported position is 10, the statement's row count, and the last is 0.
    EXPECT_EQ(positions.front(), 10);
    EXPECT_EQ(positions.back(), 0);
}

// Each case: what the database holds, the period, and the statement in view order
// ("strdrq|spmc|je|yfkje|qkje|ye|bzsm|pxdrq") with its head ("sqje|bqxsje|bqfkje|bqjyje").
// Today is 2025-01-05: sort dates 2015-01-08 (opening), 2033-03-24 (dotted),
// 2034-12-19 (after the lines), 2034-12-24 (total).
struct Case {
    const char *name;
    std::vector<Fixture> rows;
    QString start, end;
    QStringList statement;
    QString head;
    ReconciliationSide side = ReconciliationSide::Customer;
};

TEST_F(ReconciliationBuildTest, StatementCases)
{
    const QString note = "(所在月份没有销售明细记录,财务对账放到最后了)";
    // Worked first case: 100 billed minus 150 paid leaves a 50 credit, so the opening qkje is 0
    // and ye 50; the close is −50+80=30. In the second case −50+30−20=−40, a credit of 40. In the
    // cents case 3×0.333 shows 0.999 on its line but rounds to 1 in the subtotal.
    const std::vector<Case> cases = {
        {"credit brought forward: qkje 0, the credit in ye; the head's balances are signed",
         {DocTotal{"2024-10-01", 100}, Money{"2024-10-02", 150, "", "HK0"},
          DocLine{"2024-11-03", "XS1", "甲", 2, 40}},
         "2024-11-01",
         "2024-11-30",
         {"上期余额(欠款)||100|150|0|50||2015-01-08", "2024-11-03|甲|80|||||2024-11-03",
          "小计||80|0||||2024-11-30", "总计||80|0|30|||2034-12-24"},
         "-50|80|0|30"},
        {"a credit brought forward that grows: head and total row agree on a credit of 40",
         {Money{"2024-10-02", 50, "预付", "HK0"}, DocLine{"2024-11-03", "XS1", "甲", 1, 30},
          Money{"2024-11-10", 20, "转账", "HK1"}},
         "2024-11-01",
         "2024-11-30",
         {"上期余额(欠款)||0|50|0|50||2015-01-08", "2024-11-03|甲|30|||||2024-11-03",
          "2024-11-10|客户付款||20|||转账|2024-11-10", "小计||30|20||||2024-11-30",
          "总计||30|20|0|40||2034-12-24"},
         "-50|30|20|-40"},
        {"closing balance below zero moves into ye",
         {DocLine{"2024-11-03", "XS1", "甲", 1, 30}, Money{"2024-11-10", 50, "预付", "HK1"}},
         "2024-11-01",
         "2024-11-30",
         {"上期余额(欠款)||0|0|0|||2015-01-08", "2024-11-03|甲|30|||||2024-11-03",
          "2024-11-10|客户付款||50|||预付|2024-11-10", "小计||30|50||||2024-11-30",
          "总计||30|50|0|20||2034-12-24"},
         "0|30|50|-20"},
        {"no lines: every record after the lines in entry-number order, one zero subtotal",
         {Money{"2024-11-20", 5, "后录", "HK1"}, Money{"2024-11-02", 7, "先录", "HK2"},
          DocLine{"2024-10-31", "XS0", "早", 1, 9}},
         "2024-11-01",
         "2024-11-30",
         {"上期余额(欠款)||0|0|0|||2015-01-08", "小计||0|0||||2024-11-30",
          "2024-11-20|客户付款||5|||后录|2034-12-19", "2024-11-02|客户付款||7|||先录|2034-12-19",
          "总计||0|12|0|12||2034-12-24"},
         "0|0|12|-12"},
        {"start in mid-month: the first month runs from the start; earlier money only opens",
         {Money{"2024-10-05", 20, "", "HK1"}, DocLine{"2024-10-15", "XS1", "甲", 1, 70},
          Money{"2024-10-16", 30, "", "HK2"}, DocLine{"2024-11-02", "XS2", "乙", 1, 10}},
         "2024-10-10",
         "2024-11-30",
         {"上期余额(欠款)||0|20|0|20||2015-01-08", "2024-10-15|甲|70|||||2024-10-15",
          "2024-10-16|客户付款||30||||2024-10-16", "小计||70|30||||2024-10-31",
          "2024-11-02|乙|10|||||2024-11-02", "小计||10|0||||2024-11-30",
          "总计||80|30|30|||2034-12-24"},
         "-20|80|30|30"},
        {"end past the last month: its subtotal up to the month end but dated at the end; "
         "later money after the dotted rows",
         {DocLine{"2024-09-03", "XS1", "甲", 1, 10}, Money{"2024-10-04", 4, "十月", "HK1"},
          DocLine{"2024-11-03", "XS2", "乙", 1, 20}, Money{"2024-12-09", 6, "十二月", "HK2"}},
         "2024-09-01",
         "2024-12-31",
         {"上期余额(欠款)||0|0|0|||2015-01-08", "2024-09-03|甲|10|||||2024-09-03",
          "小计||10|0||||2024-09-30", "2024-11-03|乙|20|||||2024-11-03", "小计||20|0||||2024-12-31",
          "2024-10-04|客户付款.||4|||十月" + note + "|2033-03-24",
          "2024-12-09|客户付款||6|||十二月|2034-12-19", "总计||30|10|20|||2034-12-24"},
         "0|30|10|20"},
        {"lines of one date by number, money of one date by entry number, on the month's last "
         "day before its subtotal",
         {DocLine{"2024-11-30", "XS2", "乙", 1, 2}, DocLine{"2024-11-30", "XS1", "甲", 1, 1},
          DocLine{"2024-11-30", "XS1", "丙", 1, 3}, Money{"2024-11-30", 1, "二", "HK2"},
          Money{"2024-11-30", 2, "一", "HK1"}, DocLine{"2024-12-02", "XS3", "丁", 1, 4}},
         "2024-11-01",
         "2024-12-31",
         {"上期余额(欠款)||0|0|0|||2015-01-08", "2024-11-30|甲|1|||||2024-11-30",
          "2024-11-30|丙|3|||||2024-11-30", "2024-11-30|乙|2|||||2024-11-30",
          "2024-11-30|客户付款||2|||一|2024-11-30", "2024-11-30|客户付款||1|||二|2024-11-30",
          "小计||6|3||||2024-11-30", "2024-12-02|丁|4|||||2024-12-02", "小计||4|0||||2024-12-31",
          "总计||10|3|7|||2034-12-24"},
         "0|10|3|7"},
        {"December to January is a change of month",
         {DocLine{"2023-12-30", "XS1", "甲", 1, 5}, DocLine{"2024-01-02", "XS2", "乙", 1, 6}},
         "2023-12-01",
         "2024-01-31",
         {"上期余额(欠款)||0|0|0|||2015-01-08", "2023-12-30|甲|5|||||2023-12-30",
          "小计||5|0||||2023-12-31", "2024-01-02|乙|6|||||2024-01-02", "小计||6|0||||2024-01-31",
          "总计||11|0|11|||2034-12-24"},
         "0|11|0|11"},
        {"other kinds, other names and amounts are rounded to cents",
         {DocLine{"2024-11-03", "XS1", "甲", 3, 0.333},
          DocLine{"2024-11-04", "RK1", "乙", 1, 9, "客户甲", "入库单"},
          DocLine{"2024-11-05", "XS2", "丙", 1, 9, "客户乙"}, Money{"2024-11-06", 1.005, "", "HK1"},
          Money{"2024-11-07", 9, "", "HK2", "客户甲", "应付款"}},
         "2024-11-01",
         "2024-11-30",
         {"上期余额(欠款)||0|0|0|||2015-01-08", "2024-11-03|甲|0.999|||||2024-11-03",
          "2024-11-06|客户付款||1||||2024-11-06", "小计||1|1||||2024-11-30",
          "总计||1|1|0|||2034-12-24"},
         "0|1|1|0"},
        {"start after end: opening, one zero subtotal at the end, total",
         {DocTotal{"2024-11-03", 5}, DocLine{"2024-11-03", "XS1", "甲", 1, 5},
          Money{"2024-11-04", 5, "", "HK1"}},
         "2024-11-30",
         "2024-11-01",
         {"上期余额(欠款)||5|5|0|||2015-01-08", "小计||0|0||||2024-11-01",
          "总计||0|0|0|||2034-12-24"},
         "0|0|0|0"},
        {"supplier: inbound lines, payments, the supplier words",
         {DocTotal{"2024-09-01", 40, "客户甲", "入库单"}, DocTotal{"2024-09-01", 99},
          DocLine{"2024-11-03", "RK1", "甲", 2, 10, "客户甲", "入库单"},
          DocLine{"2024-11-04", "XS1", "乙", 2, 10},
          Money{"2024-11-05", 15, "付", "HK1", "客户甲", "应付款"},
          Money{"2024-11-06", 50, "收", "HK2"},
          Money{"2024-10-05", 3, "十月", "HK3", "客户甲", "应付款"}},
         "2024-10-01",
         "2024-11-30",
         {"上期余额(欠款)||40|0|40|||2015-01-08", "2024-11-03|甲|20|||||2024-11-03",
          "2024-11-05|购货付款||15|||付|2024-11-05", "小计||20|15||||2024-11-30",
          "2024-10-05|购货付款.||3|||十月" + note + "|2033-03-24", "总计||20|18|42|||2034-12-24"},
         "40|20|18|42",
         ReconciliationSide::Supplier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the source tables are cleared between cases; the statement tables are left for
        // build to replace.
        p.sql("delete from x_djmxb");
        p.sql("delete from x_djhzb");
        p.sql("delete from x_hkb");
        given(c.rows);
        ASSERT_TRUE(build("客户甲", c.start, c.end, c.side));
        EXPECT_EQ(statement(p), c.statement);
        EXPECT_EQ(head(p), QStringList{c.head});
        // A rebuild writes the same statement.
        ASSERT_TRUE(build("客户甲", c.start, c.end, c.side));
        EXPECT_EQ(statement(p), c.statement);
        // Money records of both kinds keep the operator who entered them.
        EXPECT_EQ(
            rowsOf(p, "select count(*) as n from x_hkb where czy<> :c", {"n"}, {{"c", "007"}}),
            QStringList{"0"});
    }
}

TEST_F(ReconciliationBuildTest, HeadTakesThePhoneOfThePartyOfItsKind)
{
    // The same name exists as both customer and supplier with different phones, so the head must
    // choose by side.
    addParty(p, "客户甲", "客户", "0571-1");
    addParty(p, "客户甲", "供应商", "0571-2");
    for (auto [side, phone] : {std::pair{ReconciliationSide::Customer, "0571-1"},
                               std::pair{ReconciliationSide::Supplier, "0571-2"}}) {
        ASSERT_TRUE(build("客户甲", "2024-11-01", "2024-11-30", side));
        EXPECT_EQ(rowsOf(p, "select * from x_cwhzb", {"lxdh"}), QStringList{phone});
    }
    // A name missing from the party table: an empty phone, a statement of zeros.
    ASSERT_TRUE(build("无名氏", "2024-11-01", "2024-11-30"));
    EXPECT_EQ(rowsOf(p, "select * from x_cwhzb", {"lxdh"}), QStringList{""});
    EXPECT_EQ(head(p), QStringList{"0|0|0|0"});
}

TEST_F(ReconciliationBuildTest, RefusalsAndBadDatesWriteNothing)
{
    given(Quarter);
    ASSERT_TRUE(build("客户甲", "2024-01-10", "2024-04-03"));
    const QStringList before = statement(p);
    struct Refusal {
        ReconciliationSide side;
        ReconciliationRequest request;
        const char *message;
    };
    // Each refusal returns false with the message for its missing box; the party message changes
    // with the side.
    const Refusal refusals[] = {
        {ReconciliationSide::Customer, {"", "2024-01-01", "2024-01-31"}, "客户名称不能为空！"},
        {ReconciliationSide::Supplier, {"", "2024-01-01", "2024-01-31"}, "供应商名称不能为空！"},
        {ReconciliationSide::Customer, {"客户甲", "", "2024-01-31"}, "账期开始日期不能为空！"},
        {ReconciliationSide::Customer, {"客户甲", "2024-01-01", ""}, "账期截止日期不能为空！"},
    };
    for (const Refusal &r : refusals) {
        p.prompter.clear();
        EXPECT_FALSE(buildPeriodStatement(p.session, r.side, r.request));
        EXPECT_EQ(p.prompter.messages(), QStringList{r.message});
    }
    // Month 13 is not a date, so the build throws instead of refusing.
    EXPECT_THROW(build("客户甲", "2024-01-01", "2024-13-01"), AppError);
    EXPECT_EQ(statement(p), before);
}

TEST_F(ReconciliationBuildTest, AFailedBuildLeavesTheEarlierStatement)
{
    given(Quarter);
    ASSERT_TRUE(build("客户甲", "2024-01-10", "2024-04-03"));
    const QStringList before = statement(p);
    // The head insert fails at the very end of the build.
    p.sql("create trigger fail_head before insert on x_cwhzb begin select raise(abort, 'x'); end");
    EXPECT_THROW(build("客户甲", "2024-01-10", "2024-02-29"), DbError);
    // The earlier statement and its head are both intact, so the rows written before the failure
    // are undone too.
    EXPECT_EQ(statement(p), before);
    EXPECT_EQ(head(p), QStringList{"200|130|130|200"});
}

TEST_F(ReconciliationBuildTest, LinesOlderThanTenYearsStillCloseTheirLastMonth)
{
    given({DocLine{"2010-03-05", "XS1", "甲", 1, 25}, Money{"2010-03-06", 5, "", "HK1"}});
    // A line from 2010 is more than ten years before today, yet its month still gets a subtotal.
    ASSERT_TRUE(build("客户甲", "2010-03-01", "2010-03-31"));
    EXPECT_EQ(head(p), QStringList{"0|25|5|20"});
    EXPECT_EQ(rowsOf(p, "select * from x_cwmxb where strdrq= :t", {"je", "yfkje"}, {{"t", "小计"}}),
              QStringList{"25|5"});
}

TEST_F(ReconciliationBuildTest, StatementNumberFromTheEarliestDocumentRow)
{
    given(Quarter);
    ASSERT_TRUE(build("客户甲", "2024-01-10", "2024-04-03"));
    showStatementRows(p.session);
    // The selection is moved off row 0 to show that numbering resets it and reloads the view by
    // iid.
    p.dm->qcwhzbd.setRecNo(3);
    assignStatementNumber(p.session);
    // Every row takes the number from the earliest document row, XS1, plus _1.
    EXPECT_EQ(rowsOf(p, "select distinct zdjh from x_cwmxb", {"zdjh"}), QStringList{"XS1_1"});
    EXPECT_EQ(p.dm->qcwhzbd.recNo(), 0);
    EXPECT_EQ(p.dm->qcwhzbd.sqlText().trimmed(), "select * from x_cwmxb order by iid");

    // The February statement has no document rows, so its number is just _1.
    ASSERT_TRUE(build("客户甲", "2024-02-01", "2024-02-29"));
    assignStatementNumber(p.session);
    EXPECT_EQ(rowsOf(p, "select distinct zdjh from x_cwmxb", {"zdjh"}), QStringList{"_1"});

    // Deleting removes the statement and its head but leaves the four money records in x_hkb.
    deletePeriodStatement(p.session);
    EXPECT_EQ(p.count("x_cwmxb") + p.count("x_cwhzb"), 0);
    EXPECT_EQ(p.count("x_hkb"), 4);
}
