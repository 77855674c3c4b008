/*
 * Checks the database layer through the shared program fixture: copying lines between the working
 * table x_djmxlsb and the saved table x_djmxb, when the working table's sequence is raised, and
 * how Dataset reads typed values, NULLs and parameters and what it refuses. It also covers SQL
 * round(), pinyin collation and the text conversions. Each test runs alone against the fixture's
 * database, except DatabaseOpen, which uses a bare Database on a temporary directory.
 */
#include "data/errors.h"
#include "data/gbk.h"
#include "data/values.h"
#include "fixture.h"

#include <QFile>

// The iid given by the first insert must survive the copy to x_djmxb and back.
TEST_F(ProgramTest, LinesCopyBetweenWorkingAndSavedTablesKeepingIid)
{
    Dataset &q = p.qin;
    q.sql({"insert into x_djmxlsb(djh,spmc,scrq) values(:djh,:spmc,:scrq)"});
    q.param("djh").setString("XS250105000002");
    q.param("spmc").setString("阿莫西林");
    q.param("scrq").setString("");
    q.exec();
    const QString iid = p.scalar("select iid from x_djmxlsb");

    q.sql({"insert into x_djmxb select * from x_djmxlsb "});
    q.exec();
    q.sql({"delete from x_djmxlsb"});
    q.exec();
    // The extra spaces and the space before :djh must not stop the parameter from binding.
    q.sql({" insert into x_djmxlsb select * from x_djmxb where djh= :djh "});
    q.param("djh").setString("XS250105000002");
    EXPECT_EQ(q.exec(), 1);
    // If scrq had come back NULL, || would have made the whole result NULL, so the trailing "|"
    // shows that the empty text survived both copies.
    EXPECT_EQ(p.scalar("select iid || spmc || '|' || scrq from x_djmxlsb"), iid + "阿莫西林|");
}

TEST_F(ProgramTest, WorkingSequenceIsRaisedByTheFirstWriteNotByTheOpen)
{
    p.sql("insert into x_djmxb(iid,djh) values(500,'RK1')");
    p.db.close();
    p.db.open(p.session.databasePath());
    // Reopening adds no sequence row for the working table.
    EXPECT_EQ(p.scalar("select seq from sqlite_sequence where name='x_djmxlsb'"), "");
    // A write taken back leaves the raise to the next one.
    {
        Transaction t(p.db);
        // Inside a transaction, the sequence already stands at the saved table's highest iid, 500.
        EXPECT_EQ(p.scalar("select seq from sqlite_sequence where name='x_djmxlsb'"), "500");
    }
    EXPECT_EQ(p.scalar("select seq from sqlite_sequence where name='x_djmxlsb'"), "");
    Dataset &q = p.qin;
    q.sql({"insert into x_djmxlsb(djh) values(:djh)"});
    q.param("djh").setString("x");
    q.exec();
    EXPECT_EQ(p.scalar("select iid from x_djmxlsb"), "501");
}

TEST_F(ProgramTest, DatasetReadsTypedValuesAndNulls)
{
    // The amount 0.30000000000000004 should read back as "0.3", and the field names are looked up
    // regardless of case.
    p.sql("insert into x_cwmxb(khmc,sl,je,drq) values('甲',5.0,0.30000000000000004,'2025-01-05 "
          "00:00:00')");
    Dataset &q = p.qcx;
    q.sql({"select * from x_cwmxb", "order by iid"});
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("SL").asString(), "5");
    EXPECT_EQ(q.field("je").asString(), "0.3");
    // A NULL cell reads as an empty text and as 0.
    EXPECT_TRUE(q.field("dj").isNull());
    EXPECT_EQ(q.field("dj").asString(), "");
    EXPECT_EQ(q.field("dj").asFloat(), 0);
    // A stored time of midnight reads as the date alone.
    EXPECT_EQ(q.field("drq").asString(), "2025-01-05");
    EXPECT_EQ(q.field("drq").asDate(), QDate(2025, 1, 5));
    // A sum over no rows is NULL; this parameter is named with its colon.
    q.sql({"select sum(sl) as expr1001 from x_cwmxb where khmc= :k"});
    q.param(":k").setString("乙");
    q.open();
    EXPECT_TRUE(q.field("expr1001").isNull());
}

TEST_F(ProgramTest, DatasetRefusesQuotesAndUnsetParameters)
{
    Dataset &q = p.qcx;
    // A quoted literal is refused when the statement is set, and an unset parameter is refused
    // when it is opened.
    EXPECT_THROW(q.sql({"select * from zgxxb where py='005'"}), DbError);
    q.sql({"select * from zgxxb where py= :py"});
    EXPECT_THROW(q.open(), DbError);
}

TEST_F(ProgramTest, SqlRoundIsHalfToEven)
{
    // 0.125 and 0.375 sit at exact binary halves and go to the even neighbour, 0.12 and 0.38.
    EXPECT_EQ(p.scalar("select round(0.125, 2)"), "0.12");
    EXPECT_EQ(p.scalar("select round(0.375, 2)"), "0.38");
    EXPECT_EQ(p.scalar("select round(2.5)"), "2.0");
}

TEST_F(ProgramTest, PinyinCollationSortsByGbk)
{
    p.sql("insert into x_cytjb(cytj) values('阴凉'),('冷藏'),('常温'),('B'),('a')");
    Dataset &q = p.qcx;
    q.sql({"select cytj from x_cytjb order by cytj collate pinyin"});
    q.open();
    QStringList got;
    for (q.first(); !q.eof(); q.next())
        got << q.field("cytj").asString();
    EXPECT_EQ(got, (QStringList{"a", "B", "常温", "冷藏", "阴凉"}));
}

TEST(DatabaseOpen, MissingOrForeignFilesAreRefusedWithoutCreatingAnything)
{
    QTemporaryDir tmp;
    Database db;
    // Opening a missing file must fail without creating it.
    const QString missing = tmp.path() + "/qmrDemo.mdb";
    EXPECT_THROW(db.open(missing), DbError);
    EXPECT_FALSE(QFile::exists(missing));

    // A file of 4096 bytes of 'x' is not a database, so opening it is refused.
    QFile junk(tmp.path() + "/junk.mdb");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(db.open(junk.fileName()), DbError);
    EXPECT_FALSE(db.isOpen());
}

TEST(Values, TextConversions)
{
    EXPECT_EQ(generalFormat(5.0), "5");
    EXPECT_EQ(generalFormat(0.1 + 0.2), "0.3");
    EXPECT_EQ(generalFormat(-12.5), "-12.5");
    EXPECT_EQ(generalFormat(123456789012.25), "123456789012.25");
    // Never an exponent, whatever the size.
    const std::pair<double, const char *> plain[] = {{123456789012345678.0, "123456789012346000"},
                                                     {-1e15, "-1000000000000000"},
                                                     {999999999999999.0, "999999999999999"},
                                                     {1e20, "100000000000000000000"},
                                                     {0.00001, "0.00001"},
                                                     {0.0000001234, "0.0000001234"},
                                                     {-0.0000001234, "-0.0000001234"},
                                                     {0.1 + 0.2 - 0.3, "0"},
                                                     {-(0.1 + 0.2 - 0.3), "0"}};
    for (auto [value, text] : plain)
        EXPECT_EQ(generalFormat(value), text) << text;
    // Surrounding spaces are accepted; an empty text is not a number.
    EXPECT_DOUBLE_EQ(floatFromText(" 12.5 "), 12.5);
    EXPECT_THROW(floatFromText("abc"), AppError);
    EXPECT_THROW(floatFromText(""), AppError);
    EXPECT_EQ(dateFromText("2024-2-3"), QDate(2024, 2, 3));
    // An impossible day, slashes and empty text are refused, although unpadded month and day are
    // accepted.
    for (const char *bad : {"2024-2-30", "abc", "", "2024/01/01"})
        EXPECT_THROW(dateFromText(bad), AppError) << bad;
}

TEST_F(ProgramTest, PinyinCollationAgreesWithTheSortKeyOnMixedText)
{
    const QStringList names = {"阿莫西林", "Amoxil", "amoxil 2", "€",        "𠀀药", "艾司唑仑", "",
                               "1号",      "布洛芬", "BLF",      "昂丹司琼", "䶮",   "z"};
    Dataset &q = p.qin;
    for (const QString &n : names) {
        q.sql({"insert into x_cytjb(cytj) values(:c)"});
        q.param("c").setString(n);
        q.exec();
    }
    Dataset &r = p.qcx;
    // Ties on the collation fall back to iid, which gives insertion order, just as stable_sort
    // keeps equal keys in place.
    r.sql({"select cytj from x_cytjb order by cytj collate pinyin, iid"});
    r.open();
    QStringList got;
    for (r.first(); !r.eof(); r.next())
        got << r.field("cytj").asString();
    QStringList want = names;
    std::stable_sort(want.begin(), want.end(), [](const QString &a, const QString &b) {
        return gbkSortKey(a) < gbkSortKey(b);
    });
    EXPECT_EQ(got, want);
    // The expected bytes are split into separate literals so that "a" is not read as part of the
    // preceding hex escape.
    EXPECT_EQ(toGbk("阿a€"), QByteArray("\xb0\xa2"
                                        "a"
                                        "\x80"));
}
