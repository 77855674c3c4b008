#include "accounts/reconciliationarchive.h"

#include "accounts/reconciliationprint.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/rounding.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "masterdata/pickprotocol.h"
#include "platform/prompter.h"

namespace
{

// Copies the current row of `from` into the parameters of `to`: texts as text (Null as empty
// text), numbers and dates as themselves or Null.
void bindRow(const Dataset &from, Dataset &to, const QStringList &texts, const QStringList &numbers,
             const QStringList &dates)
{
    for (const QString &name : texts)
        to.param(name).setString(from.field(name).asString());
    for (const QString &name : numbers) {
        const Field f = from.field(name);
        if (f.isNull())
            to.param(name).setNull();
        else
            to.param(name).setFloat(f.asFloat());
    }
    for (const QString &name : dates) {
        const Field f = from.field(name);
        if (f.isNull())
            to.param(name).setNull();
        else
            to.param(name).setDateTime(f.asDateTime());
    }
}

bool hasRows(const Dataset &q)
{
    return q.active() && !q.isEmpty();
}

// A head's own rows: its party with exactly its start and end. A shorter statement of the
// party archived inside its period is a statement of its own.
const QString OwnRows = QStringLiteral(" khbh= :khbh and ksrq= :rq0 and jsrq= :rq1 ");

void bindHeadPeriod(Dataset &q, const Dataset &head)
{
    q.param("khbh").setString(head.field(QStringLiteral("khbh")).asString());
    q.param("rq0").setDateTime(head.field(QStringLiteral("ksrq")).asDateTime());
    q.param("rq1").setDateTime(head.field(QStringLiteral("jsrq")).asDateTime());
}

void reopen(Dataset &q)
{
    q.close();
    q.open();
    q.first();
}

} // namespace

bool ArchivePeriodStatement(Session &session, ReconciliationSide side,
                            const ReconciliationRequest &request,
                            const ReconciliationProgress &progress)
{
    TDemoDM &dm = *session.dm;
    Dataset &view = dm.qcwhzbd;
    if (!hasRows(view))
        return false;
    if (!session.prompter->question(QStringLiteral("您确定要保存当前的对账数据吗？")))
        return false;
    if (request.party.isEmpty()) {
        session.prompter->message(reconciliationKind(side).missingParty);
        return false;
    }
    // The earlier copy is the one of the party and period the statement was built for, whatever
    // the boxes hold now: a statement is known by exactly those. It goes only together with the
    // new one coming in.
    view.first();
    Transaction t(*session.db);
    for (const char *table : {"x_cwmxb_bak", "x_cwhzb_bak"}) {
        dm.qup.sql({QStringLiteral("delete from ") + QLatin1String(table) +
                    QStringLiteral(" where khmc= :khmc and ksrq= :ksrq and jsrq= :jsrq ")});
        dm.qup.param("khmc").setString(view.field(QStringLiteral("khmc")).asString());
        dm.qup.param("ksrq").setDateTime(view.field(QStringLiteral("ksrq")).asDateTime());
        dm.qup.param("jsrq").setDateTime(view.field(QStringLiteral("jsrq")).asDateTime());
        dm.qup.exec();
    }

    const int count = view.recordCount();
    int position = 0;
    if (progress)
        progress(0, count, 0);
    Dataset &ins = dm.qins;
    for (view.first(); !view.eof(); view.next()) {
        if (progress)
            progress(0, count, ++position);
        ins.sql({QStringLiteral("insert into x_cwmxb_bak(khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,"
                                "dj,je,yfkje,qkje,bzsm,ksrq,jsrq)"),
                 QStringLiteral(" values(:khbh,:khmc,:drq,:strdrq,:djh,:spmc,:xhgg,:dw,:sl,:dj,:je,"
                                ":yfkje,:qkje,:bzsm,:ksrq,:jsrq)")});
        bindRow(view, ins, {"khbh", "khmc", "strdrq", "djh", "spmc", "xhgg", "dw", "bzsm"},
                {"sl", "dj", "je", "yfkje", "qkje"}, {"drq", "ksrq", "jsrq"});
        ins.exec();
    }
    view.first();

    Dataset &head = dm.qcxbd;
    head.sql({QStringLiteral("select * from x_cwhzb order by iid ")});
    head.open();
    if (!head.isEmpty()) {
        ins.sql({QStringLiteral("insert into x_cwhzb_bak(khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,"
                                "bqxsje,bqfkje,bqjyje,dzrq,zdr,zdjh,bzsm)"),
                 QStringLiteral(" values(:khbh,:khmc,:lxr,:lxdh,:czhm,:ksrq,:jsrq,:sqje,:bqxsje,"
                                ":bqfkje,:bqjyje,:dzrq,:zdr,:zdjh,:bzsm)")});
        bindRow(head, ins, {"khbh", "khmc", "lxr", "lxdh", "czhm", "zdr", "bzsm"}, {},
                {"ksrq", "jsrq", "dzrq"});
        for (const char *amount : {"sqje", "bqxsje", "bqfkje", "bqjyje"})
            ins.param(QLatin1String(amount)).setFloat(head.field(QLatin1String(amount)).asFloat());
        ins.param("zdjh").setString(QString());
        ins.exec();
    }
    t.commit();
    head.close();
    session.prompter->message(QStringLiteral("数据保存成功，可以到历史对账查询里查询！"));
    if (progress)
        progress(0, count, 0);
    return true;
}

bool QueryArchivedStatements(Session &session, const QString &partyText, const QString &from,
                             const QString &to)
{
    if (from.isEmpty()) {
        session.prompter->message(QStringLiteral("账期开始日期不能为空！"));
        return false;
    }
    if (to.isEmpty()) {
        session.prompter->message(QStringLiteral("截止日期不能为空！"));
        return false;
    }
    const QDate start = dateFromText(from);
    const QDate end = dateFromText(to);
    Dataset &heads = session.dm->qckhzcx;
    heads.sql({QStringLiteral("select * from x_cwhzb_bak where khmc like :khmc escape char(92) "),
               QStringLiteral(" and ksrq>= :rq0 "), QStringLiteral(" and ksrq<= :rq1 "),
               QStringLiteral(" order by iid ")});
    heads.param("khmc").setString(likeContains(partyText));
    heads.param("rq0").setDate(start);
    heads.param("rq1").setDate(end);
    heads.open();
    heads.first();
    LoadArchivedRows(session);
    return true;
}

void LoadArchivedRows(Session &session)
{
    const Dataset &heads = session.dm->qckhzcx;
    Dataset &rows = session.dm->qckmxcx;
    if (!hasRows(heads)) {
        rows.close();
        return;
    }
    rows.sql({QStringLiteral("select * from x_cwmxb_bak where") + OwnRows +
              QStringLiteral("order by iid ")});
    bindHeadPeriod(rows, heads);
    rows.open();
}

void UpdateArchivedRow(Session &session, double je, double yfkje, double qkje, const QString &bzsm)
{
    Dataset &rows = session.dm->qckmxcx;
    if (!hasRows(rows))
        return;
    Dataset &q = session.dm->qup;
    q.sql({QStringLiteral("update x_cwmxb_bak set je= :je,yfkje= :yfkje,qkje= :qkje,bzsm= :bzsm "
                          "where iid= :iid ")});
    q.param("je").setFloat(je);
    q.param("yfkje").setFloat(yfkje);
    q.param("qkje").setFloat(qkje);
    q.param("bzsm").setString(bzsm);
    q.param("iid").setInt(rows.field(QStringLiteral("iid")).asInt());
    q.exec();
    reopen(rows);
    rows.locate(QStringLiteral("iid"), session.CurrentRowIid, true, true);
}

bool DeleteArchivedStatement(Session &session)
{
    TDemoDM &dm = *session.dm;
    Dataset &heads = dm.qckhzcx;
    if (!hasRows(heads))
        return false;
    if (!session.prompter->question(QStringLiteral("您确定要删除选择的对账数据吗？")))
        return false;
    Transaction t(*session.db);
    dm.qup.sql({QStringLiteral("delete from x_cwmxb_bak where") + OwnRows});
    bindHeadPeriod(dm.qup, heads);
    dm.qup.exec();
    dm.qup.sql({QStringLiteral("delete from x_cwhzb_bak where iid= :iid  ")});
    dm.qup.param("iid").setInt(heads.field(QStringLiteral("iid")).asInt());
    dm.qup.exec();
    t.commit();

    reopen(heads);
    LoadArchivedRows(session);
    session.prompter->message(QStringLiteral("数据删除成功！"));
    return true;
}

void AssignArchivedStatementNumber(Session &session)
{
    TDemoDM &dm = *session.dm;
    const Dataset &heads = dm.qckhzcx;
    if (!hasRows(heads))
        return;
    // The selected statement's rows, the ones shown and printed.
    Transaction t(*session.db);
    dm.qup.sql({QStringLiteral("update x_cwmxb_bak set zdjh= :zdjh where") + OwnRows});
    dm.qup.param("zdjh").setString(QString());
    bindHeadPeriod(dm.qup, heads);
    dm.qup.exec();

    Dataset &q = dm.qcx;
    q.sql({QStringLiteral("select * from x_cwmxb_bak where djh<> :t0  and") + OwnRows +
           QStringLiteral("order by iid ")});
    q.param("t0").setString(QString());
    bindHeadPeriod(q, heads);
    q.open();
    const QString number = q.field(QStringLiteral("djh")).asString() + QStringLiteral("_1");
    q.close();

    dm.qup.sql({QStringLiteral("update x_cwmxb_bak set zdjh= :zdjh  where") + OwnRows});
    dm.qup.param("zdjh").setString(number);
    bindHeadPeriod(dm.qup, heads);
    dm.qup.exec();
    t.commit();

    if (dm.qckmxcx.active())
        reopen(dm.qckmxcx);
}

bool FillArchivedPrintTables(Session &session)
{
    TDemoDM &dm = *session.dm;
    const Dataset &heads = dm.qckhzcx;
    if (!hasRows(heads))
        return false;
    AssignArchivedStatementNumber(session);
    if (!dm.qckmxcx.active())
        LoadArchivedRows(session);

    const QString khbh = heads.field(QStringLiteral("khbh")).asString();
    const QString khmc = heads.field(QStringLiteral("khmc")).asString();
    Transaction t(*session.db);
    EmptyPrintBuffers(session);
    // Archived rows keep no credit column: a balance below zero, shown as 0 owed, prints its
    // credit again, worked out from the amounts of the opening and total rows.
    Dataset &rows = dm.qckmxcx;
    int ixh = 0;
    double balance = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        InsertPeriodPrintLine(session, rows, ++ixh, false, &khbh, &khmc);
        const QString label = rows.field(QStringLiteral("strdrq")).asString();
        if (label != openingBalanceLabel() && label != totalLabel())
            continue;
        balance = RoundToDecimals(2, (label == totalLabel() ? balance : 0) +
                                         rows.field(QStringLiteral("je")).asFloat() -
                                         rows.field(QStringLiteral("yfkje")).asFloat());
        if (balance < 0 && rows.field(QStringLiteral("qkje")).asFloat() == 0) {
            dm.qup.sql({QStringLiteral("update tb_mxb set ye= :ye where ixh= :ixh ")});
            dm.qup.param("ye").setFloat(-balance);
            dm.qup.param("ixh").setInt(ixh);
            dm.qup.exec();
        }
    }
    rows.first();

    Dataset &numbers = dm.qz;
    numbers.sql({QStringLiteral("select distinct zdjh from x_cwmxb_bak where") + OwnRows +
                 QStringLiteral("order by zdjh ")});
    bindHeadPeriod(numbers, heads);
    numbers.open();
    InsertPeriodPrintHeads(session, numbers,
                           {.ddbh = rows.field(QStringLiteral("djh")).asString(),
                            .khbh = khbh,
                            .khmc = khmc,
                            .lxr = heads.field(QStringLiteral("lxr")).asString(),
                            .lxdh = heads.field(QStringLiteral("lxdh")).asString(),
                            .bzsm = PeriodPrintText(heads.field(QStringLiteral("ksrq")).asDate(),
                                                    heads.field(QStringLiteral("jsrq")).asDate())});
    dm.qcx.close();
    t.commit();
    return true;
}

void PrintArchivedStatement(Session &session)
{
    if (FillArchivedPrintTables(session))
        PreviewPeriodStatement(session,
                               reconciliationKind(ReconciliationSide::Customer).templateName);
}
