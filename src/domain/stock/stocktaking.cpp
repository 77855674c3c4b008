/*
 * Builds the searches for stocktaking records and does the writes of counts, reversals and stock
 * corrections. Each write runs inside a Transaction that is committed only after every step has
 * succeeded. A count inserts a record into x_ckpdb and then sets the batch's quantity through
 * setOrRefuse. A reversal adds back the negated difference and deletes the record, and a
 * correction only sets the quantity. The two query builders return a BoundQuery that the caller
 * runs.
 */
#include "domain/stock/stocktaking.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/likepatterns.h"
#include "domain/stock/batchstock.h"

namespace
{

// A batch without a stock row (its name changed after the pick) would leave a count or a
// correction that changed nothing; the transaction is rolled back instead.
void setOrRefuse(Database &db, const BatchStock &batch, double quantity)
{
    // setQuantity returns the number of rows it changed. A result of 0 means no stock row matched
    // the batch, and the throw leaves the caller's Transaction uncommitted.
    if (batch.setQuantity(db, quantity) == 0)
        throw AppError(QStringLiteral("库存中没有这个批次，未保存！"));
}

} // namespace

BoundQuery Stocktaking::records(const QString &typed, const QString &from, const QString &to)
{
    // The name and model tests are in brackets so that the date bounds appended below apply to
    // either match.
    BoundQuery q({QStringLiteral("select * from x_ckpdb where (spmc like :spmc escape char(92) or "
                                 "xhgg like :xhgg escape char(92) )")});
    // One prefix pattern serves both columns: typing "ab" finds a record whose name or model
    // starts with "ab".
    const QString pattern = likePrefix(typed);
    q.param(QStringLiteral("spmc")).setString(pattern);
    q.param(QStringLiteral("xhgg")).setString(pattern);
    if (!from.isEmpty()) {
        q.lines.append(QStringLiteral(" and drq>= :rq0 "));
        q.param(QStringLiteral("rq0")).setDate(dateFromText(from));
    }
    if (!to.isEmpty()) {
        q.lines.append(QStringLiteral(" and drq<= :rq1 "));
        q.param(QStringLiteral("rq1")).setDate(dateFromText(to));
    }
    // This is appended last, after any date bounds. Records are sorted by name in pinyin order,
    // and the records of one name by day.
    q.lines.append(QStringLiteral(" order by  spmc collate pinyin,drq "));
    return q;
}

BoundQuery Stocktaking::stockRowsMatching(const QString &typed)
{
    BoundQuery q({QStringLiteral("select * from x_jxcb where  "),
                  QStringLiteral("  (spmc like :spmc escape char(92) or xhgg like :xhgg escape "
                                 "char(92)) "),
                  QStringLiteral(" order by spmc collate pinyin ,xhgg collate pinyin,ph")});
    // This search takes a contains pattern, unlike records: the text may stand anywhere in the
    // name or the model.
    const QString pattern = likeContains(typed);
    q.param(QStringLiteral("spmc")).setString(pattern);
    q.param(QStringLiteral("xhgg")).setString(pattern);
    return q;
}

void Stocktaking::post(Session &session, const BatchStock &batch, const QString &dw,
                       const QString &jx, double bookQuantity, double countedQuantity,
                       const QString &remark)
{
    Database &db = *session.db;
    Transaction t(db);
    Dataset q(db, QStringLiteral("count"));
    q.sql({QStringLiteral("insert into x_ckpdb(spmc,xhgg,dw,jx,kcsl,pdsl,yksl,bz,drq,ph,yxrq,pzwj,"
                          "scrq,sccj )"),
           QStringLiteral(" values(:spmc,:xhgg,:dw,:jx,:kcsl,:pdsl,:yksl,:bz,:drq,:ph,:yxrq,:pzwj,"
                          ":scrq,:sccj )")});
    batch.bind(q);
    q.param(QStringLiteral("dw")).setString(dw);
    q.param(QStringLiteral("jx")).setString(jx);
    q.param(QStringLiteral("kcsl")).setFloat(bookQuantity);
    q.param(QStringLiteral("pdsl")).setFloat(countedQuantity);
    // The difference is counted minus book: counting 8 against a book quantity of 10 stores -2,
    // and reverse later undoes exactly that.
    q.param(QStringLiteral("yksl")).setFloat(countedQuantity - bookQuantity);
    q.param(QStringLiteral("bz")).setString(remark);
    q.param(QStringLiteral("drq")).setDate(session.today());
    q.exec();
    // The record is inserted before the stock is set. If the batch has no stock row, the throw
    // drops the inserted record together with the uncommitted transaction.
    setOrRefuse(db, batch, countedQuantity);
    t.commit();
}

void Stocktaking::reverse(Session &session, const Dataset &record)
{
    const BatchStock batch = BatchStock::fromRow(record);
    const double difference = record.field(QStringLiteral("yksl")).asFloat();
    const qint64 iid = record.field(QStringLiteral("iid")).asInt();
    Database &db = *session.db;
    Transaction t(db);
    // A record with difference 0 changed no stock, so no stock write is made. For -2 the batch
    // gets +2 back. The record is deleted in either case.
    if (difference != 0)
        batch.addQuantity(db, -difference);
    Dataset q(db, QStringLiteral("deleteCount"));
    q.sql({QStringLiteral("delete from x_ckpdb where iid= :iid ")});
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
    t.commit();
}

void Stocktaking::setStock(Session &session, const BatchStock &batch, double quantity)
{
    Transaction t(*session.db);
    setOrRefuse(*session.db, batch, quantity);
    t.commit();
}
