#include "data/gbk.h"
#include "data/schemaupgrade.h"
#include "fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace
{

class SchemaUpgradeTest : public ::testing::Test
{
protected:
    QTemporaryDir tmp;
    QString file = tmp.filePath("qmrDemo.mdb");
    Database db;

    // A file as the build before schema versions made it, with a document, a batch and money.
    void makeVersion0File()
    {
        makeDatabaseFromFixture(file, "schema-version0.sql");
        sqlOnFile(file,
                  "insert into x_spmcb(spmc,xhgg,ph,jhdj) values('阿莫西林','0.25g','B1',8);"
                  "insert into x_jxcb(spmc,xhgg,ph,sl,je) values('阿莫西林','0.25g','B1',10,80);"
                  "insert into x_djmxb(iid,djh,spmc,xhgg,ph,sl) "
                  "values(7,'RK1','阿莫西林','0.25g','B1',10);"
                  "insert into x_djhzb(djh,zje) values('RK1',80);"
                  "insert into x_hkb(qkdh,hkje) values('RK1',30);");
    }
};

} // namespace

TEST_F(SchemaUpgradeTest, AFileOfTheEarlierSchemaOpensUpgradedToExactlyTheShippedOne)
{
    makeVersion0File();
    // A stock row whose batch has no goods row.
    sqlOnFile(file, "insert into x_jxcb(spmc,xhgg,sl) values('头孢','1g',2)");
    const QString before = databaseSnapshot(file);
    db.open(file);
    EXPECT_EQ(schemaVersionOf(db.handle()), shippedSchemaVersion());
    EXPECT_EQ(schemaDifference(db.handle()), "");
    db.close();
    auto rows = [](const QString &snapshot) {
        return snapshot.left(snapshot.indexOf("\n[schema]"));
    };
    // Every row is still there; the goods row has gained its pinyin order, each stock row the
    // iid of its batch's goods row (0: none).
    QString expected = rows(before);
    // "|value" at the end of a table's row; its rows follow the line "[table]".
    auto append = [&expected](const QString &table, int row, const QString &value) {
        qsizetype end = expected.indexOf("[" + table + "]\n") + table.size() + 2;
        for (int r = 0; r <= row; ++r)
            end = expected.indexOf("\n", end + 1);
        expected.insert(end, "|" + value);
    };
    append("x_spmcb", 0, goodsSortKey("阿莫西林", "0.25g"));
    append("x_jxcb", 0, "1");
    append("x_jxcb", 1, "0");
    EXPECT_EQ(rows(databaseSnapshot(file)), expected);

    // The batch key is unique now, in both tables.
    db.open(file);
    for (const char *table : {"x_spmcb", "x_jxcb"}) {
        SCOPED_TRACE(table);
        EXPECT_THROW(
            db.execScript(
                QString("insert into %1(spmc,xhgg,ph) values('阿莫西林','0.25G','B1')").arg(table)),
            DbError);
    }
    // Opening an up-to-date file writes nothing at all.
    db.close();
    const QByteArray bytes = fileBytes(file);
    db.open(file);
    db.close();
    EXPECT_EQ(fileBytes(file), bytes);
}

TEST_F(SchemaUpgradeTest, AFreshFileIsTheShippedSchemaAtTheShippedVersion)
{
    makeTestDatabase(file);
    db.open(file);
    EXPECT_GE(shippedSchemaVersion(), 1);
    EXPECT_EQ(schemaVersionOf(db.handle()), shippedSchemaVersion());
    EXPECT_EQ(schemaDifference(db.handle()), "");
    // A comment or the layout of a statement is no difference; an extra object or column is.
    db.execScript("create trigger t_spy after insert on x_zyb begin delete from x_hkb; end;"
                  "create view v_all as select * from x_spmcb;"
                  "drop table x_cytjb;"
                  "alter table x_zyb add column extra text;"
                  "drop index x_jxcb_batch;"
                  "create  index x_jxcb_batch on x_jxcb(spmc,   xhgg,ph,yxrq,pzwj,sccj,scrq)");
    EXPECT_EQ(schemaDifference(db.handle()),
              "缺少索引 x_cytjb_cytj；索引 x_jxcb_batch的结构不同；缺少数据表 x_cytjb；"
              "数据表 x_zyb的结构不同；多出触发器 t_spy；多出视图 v_all");
}

TEST_F(SchemaUpgradeTest, RefusedFilesAreLeftExactlyAsTheyWere)
{
    struct Case {
        const char *name;
        const char *sql; // applied to a file of the earlier schema
        bool unusable;   // UnusableDatabase rather than another DbError
    };
    const Case cases[] = {
        {"a later version", "pragma user_version=999", true},
        {"its own trigger", "create trigger t after update on zgxxb begin select 1; end", true},
        {"a missing table", "drop table x_zyb", true},
        {"a batch with two goods rows",
         "insert into x_spmcb(spmc,xhgg) values('甲','1'),('甲','1')", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        makeVersion0File();
        sqlOnFile(file, c.sql);
        const QByteArray bytes = fileBytes(file);
        if (c.unusable)
            EXPECT_THROW(db.open(file), UnusableDatabase);
        else
            EXPECT_THROW(db.open(file), DbError);
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(fileBytes(file), bytes);
        EXPECT_FALSE(QFile::exists(file + "-journal"));
    }
}
