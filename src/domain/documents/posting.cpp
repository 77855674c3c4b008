#include "domain/documents/posting.h"

#include "data/database.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/gbk.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"
#include "domain/accounts/receipts.h"
#include "domain/batchkey.h"
#include "domain/documents/workinglines.h"
#include "domain/pinyininitials.h"
#include "domain/prompter.h"
#include "domain/stock/stocklink.h"

namespace
{

const QString Outbound = QStringLiteral("出库单");
const QString Inbound = QStringLiteral("入库单");

// What differs between the sales and the purchase save.
struct Kind {
    bool sales;
    QString djlx;
    QString numberMessage;
    QString partyMessage;
};

const Kind SalesKind{true, Outbound, QStringLiteral("单据号不能为空！"),
                     QStringLiteral("客户名称不能为空！")};
const Kind PurchaseKind{false, Inbound, QStringLiteral("入库单据号不能为空！"),
                        QStringLiteral("供应商名称不能为空！")};

// A document line's batch; a line carries the certificate number in its column zl.
BatchKey lineBatch(const Dataset &line)
{
    return BatchKey::fromRow(line, BatchKey::Certificate::Zl);
}

// Whether some working line meets the condition on its goods rows g (x_spmcb rows of the
// line's batch; the line is l): one statement in place of a query per line.
bool anyWorkingLine(Session &session, const QString &goodsCondition,
                    const std::function<void(Dataset &)> &bind = {})
{
    QStringList sameBatch;
    for (const char *c : BatchKey::Columns)
        sameBatch << QStringLiteral("g.%1=l.%2")
                         .arg(QLatin1String(c), QLatin1String(qstrcmp(c, "pzwj") == 0 ? "zl" : c));
    Dataset q(session.dm->democnn, QStringLiteral("working lines"));
    q.sql({QStringLiteral("select 1 from x_djmxlsb l where ") +
           goodsCondition.arg(QStringLiteral("select 1 from x_spmcb g where ") +
                              sameBatch.join(QStringLiteral(" and "))) +
           QStringLiteral(" limit 1")});
    if (bind)
        bind(q);
    q.open();
    return !q.isEmpty();
}

// A new batch's goods and stock rows take the key, unit and licence number of its line.
void bindNewBatch(Dataset &q, const Dataset &line)
{
    lineBatch(line).bind(q);
    for (const char *c : {"dw", "jx"})
        q.param(QLatin1String(c)).setString(line.field(QLatin1String(c)).asString());
}

// Sets a price column (dj or jhdj) of the line's batch to the line's price.
void setBatchPrice(Dataset &q, const char *column, const Dataset &line)
{
    q.sql({QStringLiteral(" update x_spmcb set %1= :%1 where ").arg(QLatin1String(column)) +
           BatchKey::condition()});
    q.param(QLatin1String(column)).setFloat(line.field(QStringLiteral("dj")).asFloat());
    lineBatch(line).bind(q);
    q.exec();
}

void reloadWorkingLines(Dataset &qsplsb)
{
    qsplsb.sql({QStringLiteral("select * from x_djmxlsb order by iid ")});
    qsplsb.open();
}

bool hasWorkingLines(const Dataset &qsplsb)
{
    return qsplsb.active() && !qsplsb.isEmpty();
}

// The sign that takes back the saved lines of a number, by the kind of its first saved line.
constexpr int ByFirstLineKind = 0;

// Moves every saved line of djh, one at a time in the order the database returns them. With
// ByFirstLineKind an outbound document goes back into stock and an inbound one back out; a first
// line of any other kind moves nothing.
void moveSavedLines(Session &session, const QString &djh, int sign)
{
    Dataset q(session.dm->democnn, QStringLiteral("saved lines"));
    q.sql({QStringLiteral("select * from x_djmxb  where djh= :djh  ")});
    q.param(QStringLiteral("djh")).setString(djh);
    q.open();
    if (!q.isEmpty() && sign == ByFirstLineKind) {
        const QString kind = q.field(QStringLiteral("djlx")).asString();
        sign = kind == Outbound ? 1 : kind == Inbound ? -1 : 0;
    }
    if (sign != 0)
        for (q.first(); !q.eof(); q.next())
            applyStockMovement(session, q, sign);
    q.close();
}

void deleteSavedDocument(Session &session, const QString &djh)
{
    Dataset qup(session.dm->democnn, QStringLiteral("update"));
    for (const char *statement :
         {"delete from x_djmxb where djh= :djh ", "delete from x_djhzb where djh= :djh "}) {
        qup.sql({QLatin1String(statement)});
        qup.param(QStringLiteral("djh")).setString(djh);
        qup.exec();
    }
}

// The header values as converted numbers and dates, read before anything is written so that a
// box that does not convert changes nothing.
struct ConvertedHeader {
    QDate date;
    double zsl = 0;
    double zje = 0;
};

// Stamps the header boxes onto every working line; each line keeps its own djh and khzjh.
void stampWorkingLines(Session &session, const Kind &kind, const DocumentHeader &h,
                       const QDate &date)
{
    Dataset qup(session.dm->democnn, QStringLiteral("update"));
    qup.sql({QStringLiteral("update x_djmxlsb set djlx= :djlx,ywy= :ywy ")});
    qup.param(QStringLiteral("djlx")).setString(kind.djlx);
    qup.param(QStringLiteral("ywy")).setString(h.salesperson);
    qup.exec();

    stampHeaderOnWorkingLines(session, h, date);
}

// Goods and stock rows for the batches met for the first time. A sale brings a batch in with its
// price as sale price; a purchase with its price as purchase price and a sale price of 0.
void createNewBatches(Session &session, const Kind &kind, Dataset &lines)
{
    if (!anyWorkingLine(session, QStringLiteral("not exists (%1)")))
        return;
    Dataset qcx(session.dm->democnn, QStringLiteral("batch known"));
    Dataset qin(session.dm->democnn, QStringLiteral("insert"));
    for (lines.first(); !lines.eof(); lines.next()) {
        qcx.sql({QStringLiteral("select count(*) as expr1001 from x_spmcb where ") +
                 BatchKey::condition()});
        lineBatch(lines).bind(qcx);
        qcx.open();
        const bool known = qcx.field(QStringLiteral("expr1001")).asInt() != 0;
        qcx.close();
        if (known)
            continue;

        const QString spmc = lines.field(QStringLiteral("spmc")).asString();
        qin.sql({QStringLiteral("insert into x_spmcb(spmc,xhgg,dw,dj,pyzjh,jx,jhdj,ph,yxrq,pzwj,"
                                "sccj,scrq,pxm) values(:spmc,:xhgg,:dw,:dj,:pyzjh,:jx,:jhdj,:ph,"
                                ":yxrq,:pzwj,:sccj,:scrq,:pxm)")});
        bindNewBatch(qin, lines);
        qin.param(QStringLiteral("pxm"))
            .setString(goodsSortKey(spmc, lines.field(QStringLiteral("xhgg")).asString()));
        qin.param(QStringLiteral("dj"))
            .setFloat(kind.sales ? lines.field(QStringLiteral("dj")).asFloat() : 0.0);
        qin.param(QStringLiteral("pyzjh")).setString(pinyinInitials(spmc));
        qin.param(QStringLiteral("jhdj")).setFloat(0);
        qin.exec();
        const qint64 goodsIid = session.dm->democnn.lastInsertId();

        if (!kind.sales)
            setBatchPrice(qin, "jhdj", lines);

        // A stock row left without its goods row (older or restored data) is the batch's own.
        qin.sql({QStringLiteral("insert into x_jxcb(spmc,xhgg,dw,jx,sl,je,ph,yxrq,pzwj,sccj,scrq) "
                                "select :spmc,:xhgg,:dw,:jx,:sl,:je,:ph,:yxrq,:pzwj,:sccj,:scrq "
                                "where not exists (select 1 from x_jxcb where ") +
                 BatchKey::condition() + QStringLiteral(")")});
        bindNewBatch(qin, lines);
        qin.param(QStringLiteral("sl")).setFloat(0);
        qin.param(QStringLiteral("je")).setFloat(0);
        qin.exec();
        linkStockRowToGoods(session.dm->democnn, goodsIid);
    }
}

// A batch without a sale price takes the price of its first line in this sales document.
void fillMissingSalePrices(Session &session, Dataset &lines)
{
    // Only a goods row whose price is no number other than 0 may read as unpriced.
    const auto numbers = [](Dataset &q) {
        q.param(QStringLiteral("integer")).setString(QStringLiteral("integer"));
        q.param(QStringLiteral("real")).setString(QStringLiteral("real"));
    };
    if (!anyWorkingLine(session,
                        QStringLiteral("exists (%1 and not (typeof(g.dj) in (:integer,:real) and "
                                       "g.dj<>0))"),
                        numbers)) {
        lines.first();
        return;
    }
    Dataset qcx(session.dm->democnn, QStringLiteral("batch known"));
    Dataset qin(session.dm->democnn, QStringLiteral("insert"));
    for (lines.first(); !lines.eof(); lines.next()) {
        qcx.sql({QStringLiteral("select * from x_spmcb where ") + BatchKey::condition()});
        lineBatch(lines).bind(qcx);
        qcx.open();
        const bool unpriced = !qcx.isEmpty() && qcx.field(QStringLiteral("dj")).asFloat() == 0;
        qcx.close();
        if (!unpriced)
            continue;
        setBatchPrice(qin, "dj", lines);
    }
    lines.first();
}

void insertHeader(Session &session, const Kind &kind, const DocumentHeader &h,
                  const ConvertedHeader &c, const Dataset &firstLine)
{
    // Receipts and payments already booked against the number stay in its new header.
    const double paid =
        amountBookedAgainst(session, firstLine.field(QStringLiteral("djh")).asString());
    Dataset qin(session.dm->democnn, QStringLiteral("insert"));
    qin.sql({QStringLiteral("insert into x_djhzb(djh,khmc,khzjh,khdh,khdz,drq,jsr,zsl,zje,ylk,ywy,"
                            "djlx,bz,yfkje,wfkje,sgdh )"),
             QStringLiteral(" values(:djh,:khmc,:khzjh,:khdh,:khdz,:drq,:jsr,:zsl,:zje ,:ylk,:ywy,"
                            ":djlx,:bz,:yfkje,:wfkje,:sgdh )")});
    for (const char *col : {"djh", "khmc", "khzjh", "khdh", "khdz", "jsr", "ywy"})
        qin.param(QLatin1String(col)).setString(firstLine.field(QLatin1String(col)).asString());
    qin.param(QStringLiteral("drq")).setDate(c.date); // the date stamped on every line
    qin.param(QStringLiteral("zsl")).setFloat(c.zsl);
    qin.param(QStringLiteral("zje")).setFloat(c.zje);
    qin.param(QStringLiteral("ylk")).setString(h.storage);
    qin.param(QStringLiteral("djlx")).setString(kind.djlx);
    qin.param(QStringLiteral("bz")).setString(h.remark);
    qin.param(QStringLiteral("yfkje")).setFloat(paid);
    qin.param(QStringLiteral("wfkje")).setFloat(c.zje - paid);
    qin.param(QStringLiteral("sgdh")).setString(h.manualNumber);
    qin.exec();
}

// Every write of a save: the stamp, new batches, sale prices, the earlier save of the number
// taken back, the lines copied and moved, the header.
void postWorkingLines(Session &session, const Kind &kind, const DocumentHeader &h,
                      const ConvertedHeader &c)
{
    Dataset &lines = session.dm->qsplsb;
    stampWorkingLines(session, kind, h, c.date);
    reloadWorkingLines(lines);
    createNewBatches(session, kind, lines);
    if (kind.sales)
        fillMissingSalePrices(session, lines);
    lines.first();
    const QString djh = lines.field(QStringLiteral("djh")).asString();

    moveSavedLines(session, djh, kind.sales ? ByFirstLineKind : -1);
    deleteSavedDocument(session, djh);

    Dataset qin(session.dm->democnn, QStringLiteral("insert"));
    qin.sql({QStringLiteral("insert into x_djmxb select * from x_djmxlsb ")});
    qin.exec();
    moveSavedLines(session, djh, kind.sales ? -1 : 1);

    insertHeader(session, kind, h, c, lines);
}

bool saveDocument(Session &session, const Kind &kind, const DocumentHeader &h,
                  const PrintDirect &printDirect, bool emptyAfter)
{
    Dataset &lines = session.dm->qsplsb;
    if (!hasWorkingLines(lines))
        return false;
    Prompter &prompter = *session.prompter;
    if (h.date.isEmpty()) {
        prompter.message(QStringLiteral("日期不能为空！"));
        return false;
    }
    if (h.number.isEmpty()) {
        prompter.message(kind.numberMessage);
        return false;
    }
    if (h.party.isEmpty()) {
        prompter.message(kind.partyMessage);
        return false;
    }
    if (kind.sales)
        session.settings->lastBiller = h.biller;

    ConvertedHeader c;
    c.date = dateFromText(h.date);
    c.zsl = floatFromText(h.totalQuantity);
    c.zje = floatFromText(h.totalAmount);

    const bool printing = session.settings->printOnSave && printDirect;
    try {
        Transaction t(session.dm->democnn);
        postWorkingLines(session, kind, h, c);
        // The new document's emptying commits with the save: one write of the file, not two.
        if (emptyAfter && !printing)
            WorkingLines(session).clear();
        t.commit();
    } catch (...) {
        // The grid shows the working lines as the rollback left them.
        try {
            reloadWorkingLines(lines);
        } catch (...) {
        }
        throw;
    }

    // The document stays saved when the print fails; the tab then keeps its lines.
    if (printing)
        printDirect();
    return true;
}

bool deleteDocument(Session &session, bool sales, const QString &question)
{
    Dataset &lines = session.dm->qsplsb;
    if (!hasWorkingLines(lines))
        return false;
    if (!session.prompter->question(question))
        return false;
    const QString djh = lines.field(QStringLiteral("djh")).asString();
    {
        Transaction t(session.dm->democnn);
        moveSavedLines(session, djh, sales ? ByFirstLineKind : -1);
        deleteSavedDocument(session, djh);
        WorkingLines(session).clear();
        t.commit();
    }
    reloadWorkingLines(lines);
    return true;
}

} // namespace

void stampHeaderOnWorkingLines(Session &session, const DocumentHeader &h, const QDate &date)
{
    Dataset qup(session.dm->democnn, QStringLiteral("update"));
    qup.sql({QStringLiteral("update x_djmxlsb set jsr= :jsr,ywy= :ywy,khmc= :khmc,khdh= :khdh,"
                            "khdz= :khdz,drq= :drq,sgdh= :sgdh ")});
    qup.param(QStringLiteral("jsr")).setString(h.biller);
    qup.param(QStringLiteral("ywy")).setString(h.salesperson);
    qup.param(QStringLiteral("khmc")).setString(h.party);
    qup.param(QStringLiteral("khdh")).setString(h.phone);
    qup.param(QStringLiteral("khdz")).setString(h.address);
    qup.param(QStringLiteral("drq")).setDate(date);
    qup.param(QStringLiteral("sgdh")).setString(h.manualNumber);
    qup.exec();
}

void applyStockMovement(Session &session, const Dataset &line, int sign)
{
    // One statement per line, prepared once per save: the price is read inside it.
    const double quantity = sign * line.field(QStringLiteral("sl")).asFloat();
    Dataset qup(session.dm->democnn, QStringLiteral("update"));
    qup.sql({QStringLiteral("update x_jxcb set sl=sl+ :sl,je=je+ :sl*ifnull((select jhdj from "
                            "x_spmcb where ") +
             BatchKey::condition() + QStringLiteral("),0) where ") + BatchKey::condition()});
    qup.param(QStringLiteral("sl")).setFloat(quantity);
    lineBatch(line).bind(qup);
    qup.exec();
}

bool saveSalesDocument(Session &session, const DocumentHeader &header,
                       const PrintDirect &printDirect, bool emptyAfter)
{
    return saveDocument(session, SalesKind, header, printDirect, emptyAfter);
}

bool savePurchaseDocument(Session &session, const DocumentHeader &header,
                          const PrintDirect &printDirect, bool emptyAfter)
{
    return saveDocument(session, PurchaseKind, header, printDirect, emptyAfter);
}

bool deleteSalesDocument(Session &session)
{
    return deleteDocument(session, true, QStringLiteral("您选择的是出库单,确定要删除整张单据吗？"));
}

bool deletePurchaseDocument(Session &session)
{
    return deleteDocument(session, false, QStringLiteral("您确定要删除整张入库单据吗？"));
}
