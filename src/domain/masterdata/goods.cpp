/*
 * Maintains goods batches in x_spmcb together with their stock rows in x_jxcb; both are matched by
 * the columns of a BatchKey. Save, modify and delete each run inside one Transaction on dm.democnn
 * and commit only after every statement has run. Counts go through the local countOf helper, which
 * opens a count(*) statement and closes it again. The search builders return BoundQuery objects
 * with escaped LIKE patterns for a grid to open.
 */
#include "domain/masterdata/goods.h"

#include "data/database.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/gbk.h"
#include "domain/likepatterns.h"
#include "domain/pinyininitials.h"
#include "domain/stock/stocklink.h"

namespace
{

int countOf(Dataset &q)
{
    // Closes the dataset after reading, so the same Dataset can take a new statement, as
    // modifyGoodsBatch does with c.
    q.open();
    const int n = int(q.field(QStringLiteral("expr1001")).asInt());
    q.close();
    return n;
}

} // namespace

BoundQuery allGoodsList()
{
    return {{QStringLiteral("select * from x_spmcb order by iid ")}, {}};
}

void setAllGoodsSelected(DataModule &dm, bool selected)
{
    Dataset q(dm.democnn, QStringLiteral("goodsMarks"));
    // Only the rows that change are written: rewriting every batch costs a write per row. The
    // marked rows are found through their partial index, which names this very condition.
    if (selected) {
        q.sql({QStringLiteral("update x_spmcb set sfxz= :sfxz where sfxz<> :sfxz ")});
        q.param(QStringLiteral("sfxz")).setBool(true);
    } else {
        // Mostly nothing is marked: a write, which first reads to the end every list still
        // loading on the connection, is left out then.
        q.sql({QStringLiteral("select iid from x_spmcb where sfxz<>0 limit 1 ")});
        q.open();
        const bool none = q.isEmpty();
        q.close();
        if (none)
            return;
        q.sql({QStringLiteral("update x_spmcb set sfxz=0 where sfxz<>0 ")});
    }
    q.exec();
}

BoundQuery goodsSearch(const QString &name, const QString &model)
{
    // The name pattern is always bound, so an empty name gives "%%" and lists every row.
    BoundQuery q{{QStringLiteral("select * from x_spmcb where spmc like :spmc escape char(92)  ")},
                 {{QStringLiteral("spmc"), likeContains(name)}}};
    if (!model.isEmpty()) {
        q.lines << QStringLiteral(" and  xhgg like :xhgg escape char(92) ");
        q.param(QStringLiteral("xhgg")).setString(likeContains(model));
    }
    q.lines << QStringLiteral(" order by iid");
    return q;
}

void saveGoodsBatch(DataModule &dm, const GoodsBatch &batch)
{
    const BatchKey &key = batch.key;
    Transaction t(dm.democnn);
    Dataset c(dm.democnn, QStringLiteral("goodsCount"));
    c.sql({QStringLiteral("select count(*) as expr1001 from x_spmcb where ") +
           BatchKey::condition()});
    key.bind(c);
    // Both branches lead to the same insert below. For an existing batch, its old goods rows go
    // here; for a new batch, its stock row is made here.
    if (countOf(c) != 0) {
        Dataset d(dm.democnn, QStringLiteral("goodsReplace"));
        d.sql({QStringLiteral("delete from x_spmcb  where ") + BatchKey::condition()});
        key.bind(d);
        d.exec();
    } else {
        // A stock row left without its goods row (older or restored data) is the batch's own.
        Dataset s(dm.democnn, QStringLiteral("stockInsert"));
        // The insert…select with not exists adds a stock row only when the key has none yet, with
        // quantity and value starting at 0.
        s.sql({QStringLiteral("insert into x_jxcb(spmc,xhgg,dw,jx,sl,je,ph,yxrq,pzwj,sccj,scrq) "
                              "select :spmc,:xhgg,:dw,:jx,:sl,:je,:ph,:yxrq,:pzwj,:sccj,:scrq "
                              "where not exists (select 1 from x_jxcb where ") +
               BatchKey::condition() + QStringLiteral(")")});
        key.bind(s);
        s.param(QStringLiteral("dw")).setString(batch.dw);
        s.param(QStringLiteral("jx")).setString(batch.jx);
        s.param(QStringLiteral("sl")).setFloat(0);
        s.param(QStringLiteral("je")).setFloat(0);
        s.exec();
    }
    Dataset g(dm.democnn, QStringLiteral("goodsInsert"));
    g.sql({QStringLiteral(
        "insert into x_spmcb(spmc,xhgg,dw,dj,pyzjh,jx,jhdj,ph,yxrq,pzwj,sccj,scrq,pxm) "
        "values(:spmc,:xhgg,:dw,:dj,:pyzjh,:jx,:jhdj,:ph,:yxrq,:pzwj,:sccj,:scrq,:pxm)")});
    key.bind(g);
    // Derived columns: pxm comes from name and model through goodsSortKey, and pyzjh comes from
    // pinyinInitials of the name.
    g.param(QStringLiteral("pxm")).setString(goodsSortKey(key.spmc, key.xhgg));
    g.param(QStringLiteral("dw")).setString(batch.dw);
    g.param(QStringLiteral("dj")).setFloat(batch.dj);
    g.param(QStringLiteral("pyzjh")).setString(pinyinInitials(key.spmc));
    g.param(QStringLiteral("jx")).setString(batch.jx);
    g.param(QStringLiteral("jhdj")).setFloat(batch.jhdj);
    g.exec();
    // lastInsertId is read right after the goods insert, so the stock row is linked to that new
    // goods row's id.
    linkStockRowToGoods(dm.democnn, dm.democnn.lastInsertId());
    t.commit();
}

ModifyOutcome modifyGoodsBatch(DataModule &dm, qint64 iid, const BatchKey &oldKey,
                               const GoodsBatch &batch)
{
    const QString zero = QStringLiteral("0"), one = QStringLiteral("1");
    Transaction t(dm.democnn);
    Dataset c(dm.democnn, QStringLiteral("goodsCount"));
    c.sql({QStringLiteral("select count(*) as expr1001 from x_spmcb where ") +
               BatchKey::condition(zero),
           QStringLiteral(" and iid<> :iid ")});
    // Suffix "0" binds the new key as :spmc0 and so on, and suffix "1" binds the old key, so both
    // keys fit in one statement.
    batch.key.bind(c, zero);
    c.param(QStringLiteral("iid")).setInt(iid);
    // First check: another goods row, with iid itself excluded, already holds the new key.
    if (countOf(c) != 0)
        return ModifyOutcome::KeyTaken;
    // Second check: a stock row of the new key that is not the old key's own row, such as one left
    // without a goods row, also blocks the move.
    c.sql({QStringLiteral("select count(*) as expr1001 from x_jxcb where ") +
               BatchKey::condition(zero),
           QStringLiteral(" and not (") + BatchKey::condition(one) + QStringLiteral(") ")});
    batch.key.bind(c, zero);
    oldKey.bind(c, one);
    if (countOf(c) != 0)
        return ModifyOutcome::KeyTaken;

    // The stock row first: its quantity and value go with the batch to the new key.
    Dataset q(dm.democnn, QStringLiteral("goodsWrite"));
    // sl and je are not in the set list, so the stock row keeps its quantity and value when it
    // moves to the new key.
    q.sql({QStringLiteral("update x_jxcb set spmc= :spmc0,xhgg= :xhgg0,jx= :jx0,ph= :ph0,"
                          "yxrq= :yxrq0,pzwj= :pzwj0,sccj= :sccj0,scrq= :scrq0 where "),
           QStringLiteral(" ") + BatchKey::condition(one) + QStringLiteral(" ")});
    batch.key.bind(q, zero);
    q.param(QStringLiteral("jx0")).setString(batch.jx);
    oldKey.bind(q, one);
    q.exec();

    // The goods row is found by iid, so any other goods row of the old key keeps its values.
    q.sql({QStringLiteral("update x_spmcb set dj= :dj,jhdj= :jhdj,spmc= :spmc,pyzjh= :pyzjh,"
                          "xhgg= :xhgg,jx= :jx,ph= :ph,yxrq= :yxrq,pzwj= :pzwj,sccj= :sccj,"
                          "scrq= :scrq,pxm= :pxm where iid= :iid ")});
    batch.key.bind(q);
    q.param(QStringLiteral("pxm")).setString(goodsSortKey(batch.key.spmc, batch.key.xhgg));
    q.param(QStringLiteral("dj")).setFloat(batch.dj);
    q.param(QStringLiteral("jhdj")).setFloat(batch.jhdj);
    q.param(QStringLiteral("pyzjh")).setString(pinyinInitials(batch.key.spmc));
    q.param(QStringLiteral("jx")).setString(batch.jx);
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
    t.commit();
    return ModifyOutcome::Done;
}

void deleteGoodsBatch(DataModule &dm, const BatchKey &key)
{
    Transaction t(dm.democnn);
    Dataset q(dm.democnn, QStringLiteral("goodsWrite"));
    // The stock row goes first, then the goods rows, each matched by the same key condition.
    for (const char *table : {"x_jxcb", "x_spmcb"}) {
        q.sql({QStringLiteral("delete from %1  where ").arg(QLatin1String(table)) +
               BatchKey::condition()});
        key.bind(q);
        q.exec();
    }
    t.commit();
}

int countSelectedGoods(DataModule &dm)
{
    Dataset c(dm.democnn, QStringLiteral("goodsCount"));
    c.sql({QStringLiteral("select count(*) as expr1001 from x_spmcb where sfxz= :sfxz ")});
    c.param(QStringLiteral("sfxz")).setBool(true);
    return countOf(c);
}

void deleteSelectedGoods(DataModule &dm)
{
    QStringList same;
    // Builds g.col=x_jxcb.col for each key column, which ties a stock row to a selected goods row.
    for (const char *c : BatchKey::Columns)
        same << QStringLiteral("g.%1=x_jxcb.%1").arg(QLatin1String(c));
    Transaction t(dm.democnn);
    Dataset q(dm.democnn, QStringLiteral("goodsWrite"));
    // Stock rows are deleted first, because once the selected goods rows are gone the exists
    // subquery would find none of them.
    q.sql({QStringLiteral("delete from x_jxcb where exists (select 1 from x_spmcb g "
                          "where g.sfxz= :sfxz and ") +
           same.join(QStringLiteral(" and ")) + QStringLiteral(") ")});
    q.param(QStringLiteral("sfxz")).setBool(true);
    q.exec();
    q.sql({QStringLiteral("delete from x_spmcb where sfxz= :sfxz ")});
    q.param(QStringLiteral("sfxz")).setBool(true);
    q.exec();
    t.commit();
}
