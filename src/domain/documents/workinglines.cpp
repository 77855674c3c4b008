/*
 * Keeps the working lines (x_djmxlsb) that an entry tab edits before saving, together with the
 * records that entering a line touches. add inserts a line and, in the same transaction, records
 * its party (x_khmcb), its manufacturer (x_sccjb) and, on request, the customer's price (x_jyb).
 * update and remove act on one line by iid, and clear, clearAndList and reload empty the table and
 * reopen the shared grid dataset qsplsb. Batch lookups bind the seven-column batch key to read
 * stock, the purchase price and remembered prices; availableFor combines stock, the number's saved
 * outbound quantity and the other working lines.
 */
#include "domain/documents/workinglines.h"
#include "data/exactsum.h"

#include "data/database.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "domain/batchkey.h"
#include "domain/pinyininitials.h"

namespace
{

// clearAndList compares the grid's statement with this text to decide whether to list again, so
// reload must use exactly the same string.
const QString LinesSql = QStringLiteral("select * from x_djmxlsb order by iid ");
// Binds the seven columns of the line's batch; a line carries the certificate number in zl.
void bindBatch(Dataset &q, const WorkingLines::Line &l)
{
    BatchKey{l.spmc, l.xhgg, l.ph, l.yxrq, l.zl, l.sccj, l.scrq}.bind(q);
}

// Binds every column of a working line; a statement takes the ones it names.
void bindLine(Dataset &q, const WorkingLines::Line &l, WorkingLines::Kind kind, double jhdj)
{
    // The search codes khzjh and spzjh are derived from khmc and spmc here rather than taken from
    // the line, so they always follow the names. djlx comes from the kind.
    const QList<QPair<const char *, QString>> texts = {{"djh", l.djh},
                                                       {"khmc", l.khmc},
                                                       {"khzjh", pinyinInitials(l.khmc)},
                                                       {"khdh", l.khdh},
                                                       {"khdz", l.khdz},
                                                       {"jsr", l.jsr},
                                                       {"spmc", l.spmc},
                                                       {"spzjh", pinyinInitials(l.spmc)},
                                                       {"xhgg", l.xhgg},
                                                       {"dw", l.dw},
                                                       {"ylk", l.ylk},
                                                       {"ywy", l.ywy},
                                                       {"sccj", l.sccj},
                                                       {"jx", l.jx},
                                                       {"ph", l.ph},
                                                       {"zl", l.zl},
                                                       {"yxrq", l.yxrq},
                                                       {"djlx", WorkingLines::documentType(kind)},
                                                       {"scrq", l.scrq},
                                                       {"sgdh", l.sgdh}};
    for (const auto &[name, value] : texts)
        q.param(QLatin1String(name)).setString(value);
    q.param(QStringLiteral("drq")).setDate(l.drq);
    q.param(QStringLiteral("dj")).setFloat(l.dj);
    q.param(QStringLiteral("sl")).setFloat(l.sl);
    q.param(QStringLiteral("je")).setFloat(l.je);
    // add works out jhdj itself, while update takes it from the caller.
    q.param(QStringLiteral("jhdj")).setFloat(jhdj);
}

} // namespace

QString WorkingLines::documentType(Kind kind)
{
    return kind == Kind::Sales ? QStringLiteral("出库单") : QStringLiteral("入库单");
}

QString WorkingLines::partyKind(Kind kind)
{
    return kind == Kind::Sales ? QStringLiteral("客户") : QStringLiteral("供应商");
}

double WorkingLines::batchValue(const QString &table, const QString &field, const Line &line)
{
    // Only the first matching row is read, and a batch with no row reads as 0, the same as a
    // stored 0.
    Dataset q(*session_.db, QStringLiteral("batch value"));
    q.sql({QStringLiteral("select * from %1 where ").arg(table) + BatchKey::condition()});
    bindBatch(q, line);
    q.open();
    const double value = q.isEmpty() ? 0 : q.field(field).asFloat();
    q.close();
    return value;
}

double WorkingLines::stockOf(const Line &line)
{
    return batchValue(QStringLiteral("x_jxcb"), QStringLiteral("sl"), line);
}

double WorkingLines::purchasePriceOf(const Line &line)
{
    return batchValue(QStringLiteral("x_spmcb"), QStringLiteral("jhdj"), line);
}

// The number's saved sales lines are added back because saving the number again replaces them. The
// other working lines of the batch are subtracted whatever their type. For example, stock 10, 4
// saved out under this number and 6 on other working lines leave 10 + 4 − 6 = 8.
double WorkingLines::availableFor(const Line &line, qint64 exceptIid)
{
    // Document lines carry the certificate number in zl.
    const QString lineBatch = BatchKey::condition({}, {}, BatchKey::Certificate::Zl);
    Dataset q(*session_.db, QStringLiteral("available"));
    q.sql({QStringLiteral("select ") + quantitySum(QStringLiteral("sl")) +
           QStringLiteral(" as expr1001 from x_djmxb where djh= :djh and djlx= :djlx and ") +
           lineBatch});
    bindBatch(q, line);
    q.param(QStringLiteral("djh")).setString(line.djh);
    q.param(QStringLiteral("djlx")).setString(documentType(Kind::Sales));
    q.open();
    const double savedOut = q.field(QStringLiteral("expr1001")).asFloat();
    q.close();

    q.sql({QStringLiteral("select ") + quantitySum(QStringLiteral("sl")) +
           QStringLiteral(" as expr1001 from x_djmxlsb where iid<> :iid and ") + lineBatch});
    bindBatch(q, line);
    // The line being edited is left out of the working sum; an iid that no working line has makes
    // every working line of the batch count.
    q.param(QStringLiteral("iid")).setInt(exceptIid);
    q.open();
    const double working = q.field(QStringLiteral("expr1001")).asFloat();
    q.close();

    return stockOf(line) + savedOut - working;
}

// Returns nullopt when the customer has no remembered price for the batch, so a remembered 0 stays
// distinct from none.
std::optional<double> WorkingLines::customerPrice(const Line &line)
{
    Dataset q(*session_.db, QStringLiteral("customer price"));
    q.sql({QStringLiteral("select dj   from x_jyb where ") + BatchKey::condition() +
           QStringLiteral(" and khmc= :khmc ")});
    bindBatch(q, line);
    q.param(QStringLiteral("khmc")).setString(line.khmc);
    q.open();
    std::optional<double> price;
    if (!q.isEmpty())
        price = q.field(QStringLiteral("dj")).asFloat();
    q.close();
    return price;
}

void WorkingLines::add(const Line &l, Kind kind, bool rememberPrice)
{
    // A sale carries the batch's purchase price, 0 when the batch has no goods row yet.
    const double jhdj = kind == Kind::Sales ? purchasePriceOf(l) : 0;
    // A line, its party, its manufacturer and its price are recorded together or not at all.
    Transaction t(*session_.db);
    Dataset q(*session_.db, QStringLiteral("add working line"));
    q.sql({QStringLiteral("insert into x_djmxlsb(djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,spzjh,"
                          "xhgg,dw,dj,sl,je,ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,jhdj,scrq,sgdh) "),
           QStringLiteral(" values(:djh,:khmc,:khzjh,:khdh,:khdz,:drq,:jsr,:spmc,:spzjh,:xhgg,"
                          ":dw,:dj,:sl,:je,:ylk,:ywy,:sccj,:jx,:ph,:zl,:yxrq,:djlx,:jhdj,:scrq,"
                          ":sgdh)")});
    bindLine(q, l, kind, jhdj);
    q.exec();

    // The party, manufacturer and price writes run inside the line's transaction and are committed
    // with the insert by the commit below.
    recordParty(l, kind);
    if (!l.sccj.isEmpty())
        recordManufacturer(l.sccj);
    if (rememberPrice)
        rememberCustomerPrice(l);
    t.commit();
}

void WorkingLines::recordParty(const Line &l, Kind kind)
{
    // bz keeps customers apart from suppliers, so one name can be stored once as each.
    const QString bz = partyKind(kind);
    Dataset c(*session_.db, QStringLiteral("party known"));
    c.sql({QStringLiteral(
        "select count(*) as expr1001 from x_khmcb where khmc= :khmc and bz= :bz ")});
    c.param(QStringLiteral("khmc")).setString(l.khmc);
    c.param(QStringLiteral("bz")).setString(bz);
    c.open();
    const qint64 n = c.field(QStringLiteral("expr1001")).asInt();
    c.close();

    Dataset q(*session_.db, QStringLiteral("record party"));
    // Every row with this name and kind is updated. pyzjh is set only when a row is inserted, so
    // an existing search code is kept.
    if (n != 0) {
        // The stored telephone and address follow the boxes, empty ones included.
        q.sql({QStringLiteral(
            " update x_khmcb set khdh= :khdh,khdz= :khdz where khmc= :khmc and bz= :bz ")});
    } else {
        q.sql({QStringLiteral(
            "insert into x_khmcb(khmc,khdh,khdz,pyzjh,bz) values(:khmc,:khdh,:khdz,:pyzjh,:bz)")});
        // Bound only here because the update statement names no pyzjh.
        q.param(QStringLiteral("pyzjh")).setString(pinyinInitials(l.khmc));
    }
    q.param(QStringLiteral("khmc")).setString(l.khmc);
    q.param(QStringLiteral("khdh")).setString(l.khdh);
    q.param(QStringLiteral("khdz")).setString(l.khdz);
    q.param(QStringLiteral("bz")).setString(bz);
    q.exec();
}

void WorkingLines::recordManufacturer(const QString &sccj)
{
    Dataset c(*session_.db, QStringLiteral("manufacturer known"));
    c.sql({QStringLiteral("select count(*) as expr1001 from x_sccjb where sccj= :sccj ")});
    c.param(QStringLiteral("sccj")).setString(sccj);
    c.open();
    const qint64 n = c.field(QStringLiteral("expr1001")).asInt();
    c.close();
    // A known manufacturer is left exactly as stored; only a new name is inserted, with its search
    // code.
    if (n != 0)
        return;
    Dataset q(*session_.db, QStringLiteral("record manufacturer"));
    q.sql({QStringLiteral("insert into x_sccjb(sccj,pyzjh) values(:sccj,:pyzjh )")});
    q.param(QStringLiteral("sccj")).setString(sccj);
    q.param(QStringLiteral("pyzjh")).setString(pinyinInitials(sccj));
    q.exec();
}

void WorkingLines::rememberCustomerPrice(const Line &l)
{
    // One price per customer and batch: the last confirmed line's.
    Dataset q(*session_.db, QStringLiteral("customer price"));
    // The delete removes any number of earlier rows for this customer and batch, so the insert
    // leaves exactly one.
    q.sql({QStringLiteral("delete from x_jyb where ") + BatchKey::condition() +
           QStringLiteral(" and khmc= :khmc ")});
    bindBatch(q, l);
    q.param(QStringLiteral("khmc")).setString(l.khmc);
    q.exec();
    q.sql({QStringLiteral("insert into x_jyb(spmc,xhgg,sccj,ph,pzwj,yxrq,scrq,dj,khmc) "
                          "values(:spmc,:xhgg,:sccj,:ph,:pzwj,:yxrq,:scrq,:dj,:khmc)")});
    bindBatch(q, l);
    q.param(QStringLiteral("dj")).setFloat(l.dj);
    q.param(QStringLiteral("khmc")).setString(l.khmc);
    q.exec();
}

// ylk, ywy and sgdh are not in the set list and keep their stored values, even though bindLine
// binds them. Unlike add, update records no party, manufacturer or price.
void WorkingLines::update(qint64 iid, const Line &l, Kind kind, double jhdj)
{
    Dataset q(*session_.db, QStringLiteral("update working line"));
    q.sql({QStringLiteral("update x_djmxlsb set djh= :djh,khmc= :khmc,khzjh= :khzjh,khdh= :khdh,"
                          "khdz= :khdz,drq= :drq,jsr= :jsr,spmc= :spmc,spzjh= :spzjh,"
                          "xhgg= :xhgg,dw= :dw,dj= :dj,sl= :sl,je= :je, "),
           QStringLiteral(" sccj= :sccj,jx= :jx,ph= :ph,yxrq= :yxrq,zl= :zl,djlx= :djlx,"
                          "scrq= :scrq,jhdj= :jhdj where iid= :iid ")});
    bindLine(q, l, kind, jhdj);
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
}

bool WorkingLines::hasSavedLines(const QString &djh)
{
    Dataset q(*session_.db, QStringLiteral("saved lines"));
    q.sql({QStringLiteral("select * from x_djmxb where djh= :djh ")});
    q.param(QStringLiteral("djh")).setString(djh);
    q.open();
    return !q.isEmpty();
}

void WorkingLines::remove(qint64 iid)
{
    Dataset q(*session_.db, QStringLiteral("remove working line"));
    q.sql({QStringLiteral("delete from x_djmxlsb where iid= :iid ")});
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
}

// Returns whether any rows were deleted; clearAndList relies on this.
bool WorkingLines::clear()
{
    Dataset q(*session_.db, QStringLiteral("clear working lines"));
    // Emptying an empty table would still write and sync the file.
    q.sql({QStringLiteral("select 1 from x_djmxlsb limit 1")});
    q.open();
    const bool empty = q.isEmpty();
    q.close();
    if (empty)
        return false;
    q.sql({QStringLiteral("delete from x_djmxlsb ")});
    q.exec();
    return true;
}

void WorkingLines::clearAndList()
{
    const Dataset &q = session_.dm->qsplsb;
    // Listing an empty table again would only reset the grid.
    if (!clear() && q.active() && q.isEmpty() && q.sqlText() == LinesSql)
        return;
    reload();
}

void WorkingLines::reload()
{
    // The grid is ordered by iid, so last() makes the line with the highest iid current.
    Dataset &q = session_.dm->qsplsb;
    q.sql({LinesSql});
    q.open();
    q.last();
}

WorkingLines::Totals WorkingLines::totals()
{
    Dataset q(*session_.db, QStringLiteral("working totals"));
    q.sql({QStringLiteral("select %1 as expr1001 ,%2 as expr1002 from x_djmxlsb ")
               .arg(quantitySum(QStringLiteral("sl")), amountSum(QStringLiteral("je")))});
    q.open();
    // An empty table sums to Null, which reads as 0.
    Totals t{q.field(QStringLiteral("expr1001")).asFloat(),
             q.field(QStringLiteral("expr1002")).asFloat()};
    q.close();
    return t;
}

QStringList WorkingLines::units()
{
    // Kept in memory while no goods row changes; read again otherwise.
    BatchIndex &batches = session_.dm->batches;
    // A kept list is returned as is. Otherwise the distinct units are read from x_spmcb and kept
    // for the next call.
    if (auto kept = batches.units())
        return *kept;
    Dataset q(*session_.db, QStringLiteral("units"));
    const QStringList units =
        columnValues(q, QStringLiteral("select  distinct dw from x_spmcb "), QStringLiteral("dw"));
    batches.setUnits(units);
    return units;
}

QStringList WorkingLines::staffNames()
{
    Dataset q(*session_.db, QStringLiteral("staff"));
    // Unlike units, the staff names in zgxm are read from zgxxb again on every call.
    return columnValues(q, QStringLiteral("select  * from zgxxb "), QStringLiteral("zgxm"));
}
