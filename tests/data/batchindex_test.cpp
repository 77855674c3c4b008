// The batch index answers a pick as the pick statement would, also after the program's own
// writes: changed stock, new and deleted batches, a table emptied, a transaction rolled back.

#include "data/batchindex.h"
#include "data/dataset.h"
#include "fixture.h"

#include <QTest>

namespace
{

// The pick statement of the goods pick; order by the index's order.
QString pickSql(bool withBatchNumber, BatchIndex::Order order)
{
    // The table is marked not indexed and joined to the stock table on all seven identifying
    // columns. The one parameter :p is matched in each like with the backslash escape that
    // expectSameAsStatement applies to the typed text.
    QString sql = QStringLiteral(
        "select x_spmcb.sccj,x_spmcb.scrq,x_spmcb.ph,x_spmcb.yxrq,x_spmcb.pzwj,x_spmcb.jx,"
        "x_spmcb.pyzjh,x_spmcb.spmc,x_spmcb.xhgg,x_spmcb.dw,x_spmcb.dj,x_jxcb.sl,x_spmcb.jhdj "
        "from x_spmcb not indexed,x_jxcb where x_spmcb.spmc=x_jxcb.spmc and "
        "x_spmcb.xhgg=x_jxcb.xhgg and x_spmcb.ph=x_jxcb.ph and x_spmcb.yxrq=x_jxcb.yxrq and "
        "x_spmcb.pzwj=x_jxcb.pzwj and x_spmcb.scrq=x_jxcb.scrq and x_spmcb.sccj=x_jxcb.sccj and "
        "(x_spmcb.spmc like :p escape char(92) or x_spmcb.pyzjh like :p escape char(92) or "
        "x_spmcb.xhgg like :p escape char(92)");
    // The batch-number alternative joins the other likes inside the parenthesis, which is closed
    // only after it, so it can never bypass the join conditions.
    if (withBatchNumber)
        sql += QStringLiteral(" or x_spmcb.ph like :p escape char(92)");
    sql += QStringLiteral(") order by ");
    // The NameModelBatch and NameModel orders compare names and models with the pinyin collation.
    // Expiry and BatchNumber sort on the bare column.
    switch (order) {
    case BatchIndex::Order::NameModelBatch:
        return sql + QStringLiteral("x_spmcb.spmc collate pinyin,x_spmcb.xhgg collate pinyin,"
                                    "x_spmcb.ph");
    case BatchIndex::Order::NameModel:
        return sql + QStringLiteral("x_spmcb.spmc collate pinyin,x_spmcb.xhgg collate pinyin");
    case BatchIndex::Order::Expiry:
        return sql + QStringLiteral("x_spmcb.yxrq");
    case BatchIndex::Order::BatchNumber:
        return sql + QStringLiteral("x_spmcb.ph");
    }
    // Reached only for an Order value outside the four cases.
    return sql;
}

// Each record becomes one line of cells in the form "text:typeId", joined by "|", below a header
// of field names. Comparing lines therefore catches a value that prints the same but comes back
// with another type, such as an integer against a double.
QStringList rows(const Dataset &ds)
{
    QStringList out{ds.fieldNames().join(QLatin1Char(','))};
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ds.fieldNames().size(); ++c)
            cells << ds.value(r, c).asString() + QLatin1Char(':') +
                         QString::number(ds.value(r, c).value().typeId());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Each helper below works through the fixture's connection, so the index sees these writes as the
// program's own writes.
class BatchIndexTest : public ProgramTest
{
protected:
    // The stock rows carry the name upper-cased, so whether "Amoxil" finds its stock depends on
    // how the join compares spmc, and the index must decide the same way. With stock 5 and
    // stockRows 2, the stock rows hold 5 and 6.
    void addBatch(const QString &name, const QString &model, const QString &batch,
                  const QString &expiry, const QString &unit, double stock, int stockRows = 1)
    {
        p.sql(QStringLiteral("insert into x_spmcb(spmc,xhgg,ph,yxrq,dw,pyzjh,dj,jhdj) values("
                             "'%1','%2','%3','%4','%5','%6',12.5,10)")
                  .arg(name, model, batch, expiry, unit, name.left(2).toLower()));
        for (int i = 0; i < stockRows; ++i)
            p.sql(QStringLiteral("insert into x_jxcb(spmc,xhgg,ph,yxrq,sl) values("
                                 "'%1','%2','%3','%4',%5)")
                      .arg(name.toUpper(), model, batch, expiry)
                      .arg(stock + i));
    }

    // Every search text and order answers as the statement does; from memory, or by the
    // statement the searched dataset holds while the background load is not ready.
    void expectSameAsStatement(bool fromMemory = true)
    {
        // The texts cover an empty search, Latin and Chinese text, a digit, the two like wildcards
        // taken literally, and a text that matches nothing.
        const QString typed[] = {"", "a", "AM", "阿", "0", "%", "_", "zz"};
        // Each call makes 2 × 4 × 8 = 64 comparisons.
        for (bool withBatch : {false, true}) {
            for (auto order : {BatchIndex::Order::NameModelBatch, BatchIndex::Order::NameModel,
                               BatchIndex::Order::Expiry, BatchIndex::Order::BatchNumber}) {
                for (const QString &text : typed) {
                    Dataset byIndex(p.db, "byIndex"), bySql(p.db, "bySql");
                    QString pattern = text;
                    // The backslash is escaped first, so the backslashes added for % and _ are not
                    // doubled; "%" becomes "\%" and matches only a literal percent.
                    pattern.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
                    // Both datasets get the same statement and the same substring pattern; for
                    // example, "a" becomes "%a%".
                    for (Dataset *ds : {&byIndex, &bySql}) {
                        ds->sql({pickSql(withBatch, order)});
                        ds->param("p").setString("%" + pattern + "%");
                    }
                    // The index is given the raw typed text rather than the escaped pattern, and
                    // fills byIndex; bySql runs the statement itself.
                    p.dm->batches.open(byIndex, text, withBatch, order);
                    bySql.open();
                    EXPECT_EQ(rows(byIndex), rows(bySql))
                        << "text " << text.toStdString() << " order " << int(order)
                        << (withBatch ? " with batch number" : "");
                }
            }
        }
        // The distinct units in the order the database returns them; with value_or, an index that
        // keeps no list fails against the placeholder "not kept".
        Dataset units(p.db, "units");
        units.sql({"select distinct dw from x_spmcb"});
        units.open();
        QStringList listed;
        for (int r = 0; r < units.recordCount(); ++r)
            listed << units.value(r, 0).asString();
        if (fromMemory) {
            EXPECT_EQ(p.dm->batches.units().value_or(QStringList{"not kept"}), listed);
        }
        EXPECT_EQ(p.dm->batches.inMemory(), fromMemory);
    }
};

TEST_F(BatchIndexTest, AnswersAsThePickStatementThroughTheProgramsWrites)
{
    addBatch("阿莫西林", "0.25g", "B2", "2026-01", "盒", 5);
    addBatch("Amoxil", "0.5g", "a1", "2025-12", "Box", 3);
    addBatch("amoxil", "0.5G", "A1", "2027-03", "box", 1);
    addBatch("维生素C", "100片", "C_1", "2026-06", "瓶", 0);
    addBatch("阿莫西林", "0.25g", "B1", "2026-01", "盒", 7);
    // The same name, model and batch twice with different expiry dates, so the name-model-batch
    // order ties and the index must break the tie as the statement does.
    addBatch("阿莫西林", "0.25g", "B1", "2025-01", "盒", 2); // ties on name, model and batch
    // This product has no stock row, so the join drops it; its batch also holds a literal percent.
    p.sql("insert into x_spmcb(spmc,xhgg,ph,dw) values('无库存','x','1%','支')"); // no stock row
    expectSameAsStatement();

    p.sql("update x_jxcb set sl=sl+4 where ph='B2'");
    p.sql("update x_spmcb set spmc='安乃近', dw='片' where ph='C_1'");
    p.sql("update x_jxcb set spmc='安乃近' where ph='C_1'");
    addBatch("板蓝根", "10g", "Z9", "2028-01", "袋", 9);
    p.sql("delete from x_spmcb where ph='A1'");
    // The later stock row's model is "X" against the stored "x", so whether it joins again follows
    // the database's comparison.
    p.sql("insert into x_jxcb(spmc,xhgg,ph,sl) values('无库存','X','1%',4)"); // stock comes later
    expectSameAsStatement();

    {
        // No commit is made, so leaving the block rolls back both writes.
        Transaction t(p.db);
        p.sql("update x_jxcb set sl=100");
        p.sql("delete from x_spmcb where ph='B1'");
        expectSameAsStatement(); // read inside the transaction, then rolled back
    }
    expectSameAsStatement();

    p.sql("delete from x_jxcb"); // a DELETE without WHERE
    expectSameAsStatement();
    p.sql("delete from x_spmcb");
    expectSameAsStatement();
}

// The pattern "%%" matches every row, so the list holds both batches under its header line.
TEST_F(BatchIndexTest, AListKeepsTheRowsItFoundWhileLaterSearchesFindTheChanges)
{
    addBatch("阿莫西林", "0.25g", "B2", "2026-01", "盒", 5);
    addBatch("维生素C", "100片", "C1", "2026-06", "瓶", 1);
    Dataset kept(p.db, "kept");
    kept.sql({pickSql(true, BatchIndex::Order::NameModelBatch)});
    kept.param("p").setString("%%");
    p.dm->batches.open(kept, "", true, BatchIndex::Order::NameModelBatch);
    const QStringList found = rows(kept);
    ASSERT_EQ(found.size(), 3); // the titles and two batches

    p.sql("update x_jxcb set sl=sl+10 where ph='B2'");
    p.sql("update x_spmcb set dj=99 where ph='C1'");
    addBatch("阿莫西林", "0.25g", "B3", "2026-02", "盒", 8);
    expectSameAsStatement();
    // The earlier list still shows the stock and price it read; only new searches see the changes.
    EXPECT_EQ(rows(kept), found);
}

TEST_F(BatchIndexTest, FollowsAnotherConnectionsCommit)
{
    addBatch("阿莫西林", "0.25g", "B2", "2026-01", "盒", 5);
    expectSameAsStatement();
    // A second connection to the same file, so the commit arrives from outside the program's
    // connection.
    Database other;
    other.open(p.db.path());
    other.execScript("update x_jxcb set sl=42; insert into x_spmcb(spmc,dw) values('新','件')");
    expectSameAsStatement();
}

TEST_F(BatchIndexTest, APickBeforeTheBackgroundLoadFindsWhatAPickAfterFinds)
{
    addBatch("阿莫西林", "0.25g", "B2", "2026-01", "盒", 5);
    addBatch("Amoxil", "0.5g", "a1", "2025-12", "Box", 3);
    addBatch("维生素C", "100片", "C_1", "2026-06", "瓶", 0);
    // The program's connection keeps the file locked after its write, so the thread's reading
    // waits until it lets go.
    p.sql("PRAGMA locking_mode=EXCLUSIVE");
    p.sql("update x_jxcb set sl=sl+1 where ph='B2'");
    // While the exclusive lock is held, the load cannot read yet, so the picks below must come
    // from the statement.
    p.dm->batches.loadInBackground();
    expectSameAsStatement(false);

    // Written while the thread waits or reads: the loaded index follows these too.
    p.sql("update x_jxcb set sl=9 where ph='a1'");
    addBatch("板蓝根", "10g", "Z9", "2028-01", "袋", 9);
    p.sql("delete from x_spmcb where ph='C_1'");
    expectSameAsStatement(false);

    p.sql("PRAGMA locking_mode=NORMAL");
    p.scalar("select count(*) from x_spmcb"); // the lock goes at the next statement
    // Waits up to 20 seconds for the thread to finish before checking the in-memory answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.dm->batches.inMemory(); }, 20000));
    expectSameAsStatement();
}

TEST_F(BatchIndexTest, ABackgroundLoadDropsWhenAnotherConnectionCommitsMeanwhile)
{
    addBatch("阿莫西林", "0.25g", "B2", "2026-01", "盒", 5);
    p.sql("PRAGMA locking_mode=EXCLUSIVE");
    p.sql("update x_jxcb set sl=sl+1");
    p.dm->batches.loadInBackground();
    p.sql("PRAGMA locking_mode=NORMAL");
    p.scalar("select count(*) from x_spmcb");
    Database other;
    other.open(p.db.path());
    // This commit lands after the lock is released and may come before or after the thread's read.
    other.execScript("update x_jxcb set sl=42; insert into x_spmcb(spmc,dw) values('新','件')");
    // Whether the thread read before or after that commit, the search finds the committed rows.
    expectSameAsStatement();
}

} // namespace
