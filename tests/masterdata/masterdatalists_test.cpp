/*
 * Checks the master-data domain layer directly against the database, with no widgets. It covers
 * how a bound list query passes each value's type to SQLite, how catalogue writes treat repeats
 * and deletes, and what the party and goods lookups and searches return and in which order. It
 * also covers the pure decisions that start and end a pick. The helper opened runs a BoundQuery
 * and reads back one column, so each expectation is a plain list of strings in the query's own
 * order.
 */
#include "data/dataset.h"
#include "domain/likepatterns.h"
#include "domain/listquery.h"
#include "domain/masterdata/catalogues.h"
#include "domain/masterdata/goods.h"
#include "domain/masterdata/parties.h"
#include "domain/masterdata/picks.h"
#include "fixture.h"

namespace
{

// The lists and catalogue writes of master data, without any form.
class MasterDataListsTest : public ProgramTest
{
protected:
    // One column of what the query opens, in its order.
    QStringList opened(const BoundQuery &query, const char *field)
    {
        // A dataset of its own on the fixture's connection, living only for this call.
        Dataset q(p.db, "check");
        query.openIn(q);
        QStringList out;
        // Walks every row from first to eof; an empty result gives an empty list.
        for (q.first(); !q.eof(); q.next())
            out << q.field(field).asString();
        return out;
    }
};

// typeof() reports the storage class each binding produced. A QString stays text even when it
// holds digits, qint64 is integer, double is real, a null QVariant is null, and a bool is stored
// as integer. Concatenating "7" and 5 gives "75", so both values reach the SQL as bound.
TEST_F(MasterDataListsTest, AListQueryBindsEachValueByItsType)
{
    const BoundQuery query{
        {"select typeof(:t) as t, typeof(:i) as i, typeof(:f) as f, "
         "typeof(:n) as n, typeof(:b) as b, :t || :i as joined"},
        {{"t", QStringLiteral("7")}, {"i", qint64(5)}, {"f", 2.5}, {"n", QVariant()}, {"b", true}}};
    Dataset q(p.db, "check");
    query.openIn(q);
    QStringList types;
    for (const char *c : {"t", "i", "f", "n", "b"})
        types << q.field(c).asString();
    EXPECT_EQ(types, QStringList({"text", "integer", "real", "null", "integer"}));
    EXPECT_EQ(q.field("joined").asString(), "75");
}

// Manufacturers keep one row per name, so the second add with another code leaves "hbzy".
// Certificates drop the repeated number, while conditions accept a repeat and keep three rows.
TEST_F(MasterDataListsTest, CatalogueWritesKeepTheirRules)
{
    addManufacturer(p.db, "华北制药", "hbzy");
    addManufacturer(p.db, "华北制药", "other"); // listed: the row and its code stay
    addCertificate(p.db, "国药准字H1");
    addCertificate(p.db, "国药准字H1");
    addCertificate(p.db, "国药准字A2");
    addCondition(p.db, "阴凉");
    addCondition(p.db, "常温");
    addCondition(p.db, "阴凉"); // conditions may be listed twice
    EXPECT_EQ(opened(manufacturerList(), "pyzjh"), QStringList{"hbzy"});
    // H1 comes before A2 here, the order in which they were added.
    EXPECT_EQ(certificateNumbers(p.db), QStringList({"国药准字H1", "国药准字A2"}));
    EXPECT_EQ(conditionNames(p.db), QStringList({"常温", "阴凉", "阴凉"})); // by pinyin

    deleteCondition(p.db, 0); // no row: nothing
    EXPECT_EQ(p.count("x_cytjb"), 3);
    // The id is read back by number, so the delete targets the one H1 row and A2 stays listed.
    deleteCertificate(p.db,
                      p.scalar("select iid from x_pzwjb where pzwj='国药准字H1'").toLongLong());
    EXPECT_EQ(opened(certificateList(), "pzwj"), QStringList{"国药准字A2"});
    // A select with no where clause works here only because a single manufacturer row exists at
    // this point.
    deleteManufacturer(p.db, p.scalar("select iid from x_sccjb").toLongLong());
    EXPECT_EQ(p.count("x_sccjb"), 0);
}

TEST_F(MasterDataListsTest, LookupsAndSearchesFindWhatTheirListsShow)
{
    p.sql("insert into x_khmcb(khmc,pyzjh,khdh,bz) values('甲100%药房','j','0571-1','客户'),"
          "('甲1000药房','j','0571-2','客户'),('甲100%药房','j','021-1','供应商'),"
          "('乙药房','y','0571-3','客户')");
    // A typed % is a character, not a wildcard; the kind is kept apart.
    EXPECT_EQ(opened(partyLookup(likeContains("100%"), false), "khdh"), QStringList{"0571-1"});
    // With true the lookup reaches the supplier row, whose name also holds 100%, so the flag
    // separates rows of the same name.
    EXPECT_EQ(opened(partyLookup(likeContains("100%"), true), "khdh"), QStringList{"021-1"});
    EXPECT_EQ(opened(partiesOfKind(partyKind(true)), "khdh"), QStringList{"021-1"});
    // Both kinds; a telephone is a prefix.
    EXPECT_EQ(opened(partySearch("药房", "0571"), "khdh"),
              QStringList({"0571-1", "0571-2", "0571-3"}));
    // An empty telephone does not filter: all three names containing 甲 come back, customers and
    // the supplier alike, in insertion order.
    EXPECT_EQ(opened(partySearch("甲", ""), "khdh"), QStringList({"0571-1", "0571-2", "021-1"}));

    // Two batches of the same goods differ in model, batch number and expiry. Each is written with
    // identical key values to the goods table and, with quantity 4, to the stock table, so the
    // lookups can join them.
    for (const char *row : {"'阿莫西林','0.25g','B2','2026-03','H1','华北','2024-01'",
                            "'阿莫西林','0.5g','B1','2025-09','H1','华北','2024-01'"}) {
        const QString values = QString::fromUtf8(row);
        p.sql("insert into x_spmcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,pyzjh) values(" + values +
              ",'amxl')");
        p.sql("insert into x_jxcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,sl) values(" + values + ",4)");
    }
    // The contains pattern on the search code amxl matches both batches.
    const QString all = likeContains("amx");
    // By name and model, 0.25g sorts first, so B2 leads. By expiry, B1 (2025-09) comes before B2
    // (2026-03).
    EXPECT_EQ(opened(goodsBatchLookup(all, BatchIndex::Order::NameModel), "ph"),
              QStringList({"B2", "B1"}));
    EXPECT_EQ(opened(goodsBatchLookup(all, BatchIndex::Order::Expiry), "ph"),
              QStringList({"B1", "B2"}));
    // The sl column shows the joined stock quantity of the one batch matching B2.
    EXPECT_EQ(opened(goodsBatchLookup(likeContains("B2"), BatchIndex::Order::BatchNumber), "sl"),
              QStringList{"4"});
    // Only B1's model begins with 0.5.
    EXPECT_EQ(opened(stockRowLookup(likePrefix("0.5")), "ph"), QStringList{"B1"});
    // 莫 matches both names, and 0.25 narrows the result to B2.
    EXPECT_EQ(opened(goodsSearch("莫", "0.25"), "ph"), QStringList{"B2"});
    EXPECT_EQ(opened(allGoodsList(), "ph"), QStringList({"B2", "B1"}));
}

// A closed or empty lookup gives NoMatch. Exactly one row gives TakeSingle only when takeSingle is
// set, and ShowList otherwise; two rows always show the list. pickEnd gives Chosen only when the
// dialog was accepted and the list still had a row. picked counts TakenDirectly as a pick and Left
// as none.
TEST(PickSteps, StartAndEndOfAPick)
{
    const struct {
        bool open;
        int rows;
        bool takeSingle;
        PickStart start;
    } starts[] = {
        {false, 0, true, PickStart::NoMatch},   {true, 0, true, PickStart::NoMatch},
        {true, 1, true, PickStart::TakeSingle}, {true, 1, false, PickStart::ShowList},
        {true, 2, true, PickStart::ShowList},
    };
    for (const auto &c : starts)
        EXPECT_EQ(pickStart(c.open, c.rows, c.takeSingle), c.start) << c.open << c.rows;
    EXPECT_EQ(pickEnd(true, true), PickOutcome::Chosen);
    EXPECT_EQ(pickEnd(true, false), PickOutcome::Left); // the list was emptied in the dialog
    EXPECT_EQ(pickEnd(false, true), PickOutcome::Left);
    EXPECT_TRUE(picked(PickOutcome::TakenDirectly));
    EXPECT_FALSE(picked(PickOutcome::Left));
}

} // namespace
