/*
 * Checks the next-number functions, which take the highest number already used for a prefix and
 * day and add one. Document numbers are the prefix, the fixture's date as yymmdd and a six-digit
 * serial, drawn from both x_djmxb.djh and x_hkb.qkdh. Money record numbers are HK, the date, 001
 * and a five-digit serial from x_hkb.zddh. A serial that is full or not all digits raises AppError
 * instead of giving a number.
 */
#include "data/errors.h"
#include "domain/numbering.h"
#include "fixture.h"

// The clock of the fixture stands at 2025-01-05.

TEST_F(ProgramTest, FirstNumbersOfTheDay)
{
    EXPECT_EQ(nextSalesNumber(p.session), "XS250105000001");
    EXPECT_EQ(nextPurchaseNumber(p.session), "RK250105000001");
    EXPECT_EQ(nextMoneyRecordNumber(p.session), "HK25010500100001");
    // Nothing is reserved: a document started and not saved leaves the number free.
    EXPECT_EQ(nextSalesNumber(p.session), "XS250105000001");
}

TEST_F(ProgramTest, DocumentSerialFollowsTheHighestOfItsPrefixAndDay)
{
    p.sql("insert into x_djmxb(djh) values('XS250105000041'),('XS250105000007'),"
          "('XS250105000041'),('XS250104000099'),('RK250105000100'),('RK250106000500')");
    // 41 is the day's highest XS serial, even though it is entered twice. The 099 of the day
    // before and the RK row of the next day do not count.
    EXPECT_EQ(nextSalesNumber(p.session), "XS250105000042");
    EXPECT_EQ(nextPurchaseNumber(p.session), "RK250105000101");
}

TEST_F(ProgramTest, DocumentNumberStaysAboveNumbersThatMoneyRecordsName)
{
    // XS...000050 was deleted; its receipt still names it.
    p.sql("insert into x_djmxb(djh) values('XS250105000041')");
    p.sql("insert into x_hkb(zddh,qkdh) values('HK25010500100001','XS250105000050'),"
          "('HK25010500100002','RK250105000003'),('HK25010500100003','')");
    // The deleted XS...000050 still sits in qkdh, so it outranks the 41 in x_djmxb; the empty qkdh
    // adds nothing.
    EXPECT_EQ(nextSalesNumber(p.session), "XS250105000051");
    EXPECT_EQ(nextPurchaseNumber(p.session), "RK250105000004");
}

TEST_F(ProgramTest, MoneyRecordSerialHasFiveDigitsAfterTheConstant)
{
    p.sql("insert into x_hkb(zddh) values('HK25010500100099'),('HK25010400100500')");
    EXPECT_EQ(nextMoneyRecordNumber(p.session), "HK25010500100100");
}

TEST_F(ProgramTest, ExhaustedOrBrokenSerialsRaiseInsteadOfRepeatingANumber)
{
    struct Case {
        const char *statement;
        QString (*next)(Session &);
    } cases[] = {
        {"insert into x_djmxb(djh) values('XS250105999999')", nextSalesNumber},
        {"insert into x_hkb(qkdh) values('RK250105999999')", nextPurchaseNumber},
        {"insert into x_hkb(zddh) values('HK25010500199999')", nextMoneyRecordNumber},
        {"update x_djmxb set djh='XS2501050000A1'", nextSalesNumber},
        {"insert into x_hkb(zddh) values('HK250105001')", nextMoneyRecordNumber},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        // Only x_hkb is cleared between cases. The x_djmxb row from the first case stays, and the
        // fourth case's update turns it into a serial with a letter.
        p.sql("delete from x_hkb");
        p.sql(c.statement);
        EXPECT_THROW(c.next(p.session), AppError);
    }
}

TEST_F(ProgramTest, SalesNumberForTheDateInTheEntryBox)
{
    EXPECT_EQ(nextSalesNumberForDate(p.session, "2025-01-05"), "XS250105000001");

    p.sql("insert into x_djmxb(djh) values('XS241231000009')");
    // The serial follows the given day, not the fixture's clock.
    EXPECT_EQ(nextSalesNumberForDate(p.session, "2024-12-31"), "XS241231000010");

    for (const char *bad : {"2024-2-30", "abc", "2024-13-01", " "})
        EXPECT_THROW(nextSalesNumberForDate(p.session, bad), AppError) << bad;
}

// The highest number is read through the indexes, not by scanning the tables.
TEST_F(ProgramTest, NumberLookupsUseTheIndexes)
{
    // The plan reads the SQL last set on the qlsh dataset, so a next-number call has to run before
    // each plan is asked for.
    auto plan = [&](const QString &param, const QString &value) {
        Dataset &lsh = p.dm->qlsh;
        Dataset &q = p.qcx;
        q.sql({"explain query plan " + lsh.sqlText()});
        q.param(param).setString(value);
        q.open();
        QStringList details;
        for (q.first(); !q.eof(); q.next())
            details << q.field("detail").asString();
        return details.join('\n');
    };
    nextSalesNumber(p.session);
    const QString document = plan("djh", "XS250105%");
    EXPECT_TRUE(document.contains("INDEX x_djmxb_djh")) << document.toStdString();
    EXPECT_TRUE(document.contains("INDEX x_hkb_qkdh")) << document.toStdString();
    // A SCAN of an x_ table would mean reading the whole table instead of searching an index.
    EXPECT_FALSE(document.contains("SCAN x_")) << document.toStdString();

    nextMoneyRecordNumber(p.session);
    const QString money = plan("zddh", "HK250105001%");
    EXPECT_TRUE(money.contains("INDEX x_hkb_zddh")) << money.toStdString();
    EXPECT_FALSE(money.contains("SCAN x_")) << money.toStdString();
}
