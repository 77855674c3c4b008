#include "domain/stock/stocktaking.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "domain/stock/batchstock.h"

namespace
{

// A batch without a stock row (its name changed after the pick) would leave a count or a
// correction that changed nothing; the transaction is rolled back instead.
void setOrRefuse(TDemoDM &dm, const BatchStock &batch, double quantity)
{
    if (batch.setQuantity(dm, quantity) == 0)
        throw AppError(QStringLiteral("库存中没有这个批次，未保存！"));
}

} // namespace

void Stocktaking::post(Session &session, const BatchStock &batch, const QString &dw,
                       const QString &jx, double bookQuantity, double countedQuantity,
                       const QString &remark)
{
    TDemoDM &dm = *session.dm;
    Transaction t(*session.db);
    Dataset &q = dm.qin;
    q.sql({QStringLiteral("insert into x_ckpdb(spmc,xhgg,dw,jx,kcsl,pdsl,yksl,bz,drq,ph,yxrq,pzwj,"
                          "scrq,sccj )"),
           QStringLiteral(" values(:spmc,:xhgg,:dw,:jx,:kcsl,:pdsl,:yksl,:bz,:drq,:ph,:yxrq,:pzwj,"
                          ":scrq,:sccj )")});
    batch.bindKey(q);
    q.param(QStringLiteral("dw")).setString(dw);
    q.param(QStringLiteral("jx")).setString(jx);
    q.param(QStringLiteral("kcsl")).setFloat(bookQuantity);
    q.param(QStringLiteral("pdsl")).setFloat(countedQuantity);
    q.param(QStringLiteral("yksl")).setFloat(countedQuantity - bookQuantity);
    q.param(QStringLiteral("bz")).setString(remark);
    q.param(QStringLiteral("drq")).setDate(session.today());
    q.exec();
    setOrRefuse(dm, batch, countedQuantity);
    t.commit();
}

void Stocktaking::reverse(Session &session, const Dataset &record)
{
    const BatchStock batch = BatchStock::fromRow(record);
    const double difference = record.field(QStringLiteral("yksl")).asFloat();
    const qint64 iid = record.field(QStringLiteral("iid")).asInt();
    TDemoDM &dm = *session.dm;
    Transaction t(*session.db);
    if (difference != 0)
        batch.addQuantity(dm, -difference);
    Dataset &q = dm.qup;
    q.sql({QStringLiteral("delete from x_ckpdb where iid= :iid ")});
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
    t.commit();
}

void Stocktaking::setStock(Session &session, const BatchStock &batch, double quantity)
{
    Transaction t(*session.db);
    setOrRefuse(*session.dm, batch, quantity);
    t.commit();
}
