/*
 * Keeps copies of built period statements and serves their history. archivePeriodStatement copies
 * the grid's rows of x_cwmxb and the first head of x_cwhzb into x_cwmxb_bak and x_cwhzb_bak. The
 * history lists heads with archivedHeadsList and a head's rows with archivedRowsList. Editing,
 * numbering, deleting and printing all act on the current row of that heads list, and they match
 * the head's rows through OwnRows. fillArchivedPrintTables makes one print head per distinct zdjh,
 * so assignArchivedStatementNumber runs before it.
 */
#include "domain/accounts/statementarchive.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/rounding.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/accounts/statementprint.h"
#include "domain/likepatterns.h"
#include "domain/prompter.h"

namespace
{

// Copies the current row of `from` into the parameters of `to`: texts as text (Null as empty
// text), numbers and dates as themselves or Null.
void bindRow(const Dataset &from, Dataset &to, const QStringList &texts, const QStringList &numbers,
             const QStringList &dates)
{
    // Each name must be both a field of `from` and a parameter of `to`.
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

// Binds the names OwnRows uses from the head's khbh, ksrq and jsrq, and serves Dataset and
// BoundQuery alike.
template <typename Statement> void bindHeadPeriod(Statement &q, const Dataset &head)
{
    q.param("khbh").setString(head.field(QStringLiteral("khbh")).asString());
    q.param("rq0").setDateTime(head.field(QStringLiteral("ksrq")).asDateTime());
    q.param("rq1").setDateTime(head.field(QStringLiteral("jsrq")).asDateTime());
}

} // namespace

bool archivePeriodStatement(Session &session, ReconciliationSide side,
                            const ReconciliationRequest &request, Dataset &view,
                            const ReconciliationProgress &progress)
{
    // When nothing is shown the call ends without asking, and the party box is checked only after
    // a Yes to the question.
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
    // The deletes and inserts below are committed together at t.commit, after the whole grid has
    // been walked.
    Transaction t(*session.db);
    Dataset del(*session.db, QStringLiteral("archivedelete"));
    // The earlier copy is matched by khmc and the exact start and end of the first shown row, not
    // by khbh as OwnRows does.
    for (const char *table : {"x_cwmxb_bak", "x_cwhzb_bak"}) {
        del.sql({QStringLiteral("delete from ") + QLatin1String(table) +
                 QStringLiteral(" where khmc= :khmc and ksrq= :ksrq and jsrq= :jsrq ")});
        del.param("khmc").setString(view.field(QStringLiteral("khmc")).asString());
        del.param("ksrq").setDateTime(view.field(QStringLiteral("ksrq")).asDateTime());
        del.param("jsrq").setDateTime(view.field(QStringLiteral("jsrq")).asDateTime());
        del.exec();
    }

    // Position rises before each insert, so the last row reports count, and after the commit the
    // bar goes back to 0.
    const int count = view.recordCount();
    int position = 0;
    if (progress)
        progress(0, count, 0);
    Dataset ins(*session.db, QStringLiteral("archiveinsert"));
    for (view.first(); !view.eof(); view.next()) {
        if (progress)
            progress(0, count, ++position);
        // The column lists leave out iid and zdjh, so archived rows get their number only from
        // assignArchivedStatementNumber.
        ins.sql({QStringLiteral("insert into x_cwmxb_bak(khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,"
                                "dj,je,yfkje,qkje,bzsm,ksrq,jsrq)"),
                 QStringLiteral(" values(:khbh,:khmc,:drq,:strdrq,:djh,:spmc,:xhgg,:dw,:sl,:dj,:je,"
                                ":yfkje,:qkje,:bzsm,:ksrq,:jsrq)")});
        bindRow(view, ins, {"khbh", "khmc", "strdrq", "djh", "spmc", "xhgg", "dw", "bzsm"},
                {"sl", "dj", "je", "yfkje", "qkje"}, {"drq", "ksrq", "jsrq"});
        ins.exec();
    }
    view.first();

    Dataset head(*session.db, QStringLiteral("archivehead"));
    // Only the current head after open is copied, which is the one with the lowest iid.
    head.sql({QStringLiteral("select * from x_cwhzb order by iid ")});
    head.open();
    if (!head.isEmpty()) {
        ins.sql({QStringLiteral("insert into x_cwhzb_bak(khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,"
                                "bqxsje,bqfkje,bqjyje,dzrq,zdr,zdjh,bzsm)"),
                 QStringLiteral(" values(:khbh,:khmc,:lxr,:lxdh,:czhm,:ksrq,:jsrq,:sqje,:bqxsje,"
                                ":bqfkje,:bqjyje,:dzrq,:zdr,:zdjh,:bzsm)")});
        bindRow(head, ins, {"khbh", "khmc", "lxr", "lxdh", "czhm", "zdr", "bzsm"}, {},
                {"ksrq", "jsrq", "dzrq"});
        // The amounts are bound with setFloat as they come, unlike bindRow's numbers, which pass
        // Null through.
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

// Backslash (char(92)) escapes the contains pattern. Only the start is tested, so a head starting
// within start..end is listed even when it ends later.
BoundQuery archivedHeadsList(const QString &partyText, const QDate &start, const QDate &end)
{
    BoundQuery heads(
        {QStringLiteral("select * from x_cwhzb_bak where khmc like :khmc escape char(92) "),
         QStringLiteral(" and ksrq>= :rq0 "), QStringLiteral(" and ksrq<= :rq1 "),
         QStringLiteral(" order by iid ")});
    heads.param("khmc").setString(likeContains(partyText));
    heads.param("rq0").setDate(start);
    heads.param("rq1").setDate(end);
    return heads;
}

BoundQuery archivedRowsList(const Dataset &heads)
{
    BoundQuery rows({QStringLiteral("select * from x_cwmxb_bak where") + OwnRows +
                     QStringLiteral("order by iid ")});
    bindHeadPeriod(rows, heads);
    return rows;
}

// Only this row changes, outside any transaction, and the opening and total rows and the head are
// not recomputed.
void updateArchivedRow(Session &session, qint64 iid, double je, double yfkje, double qkje,
                       const QString &bzsm)
{
    Dataset q(*session.db, QStringLiteral("archivedrow"));
    q.sql({QStringLiteral("update x_cwmxb_bak set je= :je,yfkje= :yfkje,qkje= :qkje,bzsm= :bzsm "
                          "where iid= :iid ")});
    q.param("je").setFloat(je);
    q.param("yfkje").setFloat(yfkje);
    q.param("qkje").setFloat(qkje);
    q.param("bzsm").setString(bzsm);
    q.param("iid").setInt(iid);
    q.exec();
}

// Both deletes run before the single commit. The rows go by party and period, and the head goes by
// its iid.
void deleteArchivedStatement(Session &session, const Dataset &heads)
{
    Transaction t(*session.db);
    Dataset q(*session.db, QStringLiteral("archivedelete"));
    q.sql({QStringLiteral("delete from x_cwmxb_bak where") + OwnRows});
    bindHeadPeriod(q, heads);
    q.exec();
    q.sql({QStringLiteral("delete from x_cwhzb_bak where iid= :iid  ")});
    q.param("iid").setInt(heads.field(QStringLiteral("iid")).asInt());
    q.exec();
    t.commit();
}

void assignArchivedStatementNumber(Session &session, const Dataset &heads)
{
    // The selected statement's rows, the ones shown and printed.
    Transaction t(*session.db);
    Dataset up(*session.db, QStringLiteral("archivenumber"));
    // This update clears the rows' number, and the second update in the same transaction writes
    // the final one.
    up.sql({QStringLiteral("update x_cwmxb_bak set zdjh= :zdjh where") + OwnRows});
    up.param("zdjh").setString(QString());
    bindHeadPeriod(up, heads);
    up.exec();

    Dataset q(*session.db, QStringLiteral("firstdocument"));
    // Rows with an empty djh fail the test, and in SQL a Null djh fails it too. In iid order, the
    // open query's current row is the earliest numbered one.
    q.sql({QStringLiteral("select * from x_cwmxb_bak where djh<> :t0  and") + OwnRows +
           QStringLiteral("order by iid ")});
    q.param("t0").setString(QString());
    bindHeadPeriod(q, heads);
    q.open();
    // For example, an earliest djh of A001 gives A001_1, and with no such row the number is _1.
    const QString number = q.field(QStringLiteral("djh")).asString() + QStringLiteral("_1");
    q.close();

    up.sql({QStringLiteral("update x_cwmxb_bak set zdjh= :zdjh  where") + OwnRows});
    up.param("zdjh").setString(number);
    bindHeadPeriod(up, heads);
    up.exec();
    t.commit();
}

void fillArchivedPrintTables(Session &session, const Dataset &heads, Dataset &rows)
{
    // The head's party is passed to every line, overriding the rows' own khbh and khmc.
    const QString khbh = heads.field(QStringLiteral("khbh")).asString();
    const QString khmc = heads.field(QStringLiteral("khmc")).asString();
    Transaction t(*session.db);
    emptyPrintBuffers(session);
    // Archived rows keep no credit column: a balance below zero, shown as 0 owed, prints its
    // credit again, worked out from the amounts of the opening and total rows.
    Dataset credit(*session.db, QStringLiteral("archivecredit"));
    int ixh = 0;
    double balance = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        insertPeriodPrintLine(session, rows, ++ixh, false, &khbh, &khmc);
        const QString label = rows.field(QStringLiteral("strdrq")).asString();
        if (label != openingBalanceLabel() && label != totalLabel())
            continue;
        // The opening row starts from 0, and the total row adds its own je − yfkje to that, while
        // other rows skip this step. For example, opening je 100 and yfkje 150 give −50, and a
        // total row of je 200 and yfkje 100 then gives 50.
        balance = roundToDecimals(2, (label == totalLabel() ? balance : 0) +
                                         rows.field(QStringLiteral("je")).asFloat() -
                                         rows.field(QStringLiteral("yfkje")).asFloat());
        // Only a negative balance on a row that owes nothing (qkje 0) is written, as a positive ye
        // on the line just inserted, so the −50 above puts 50 on the opening line.
        if (balance < 0 && rows.field(QStringLiteral("qkje")).asFloat() == 0) {
            credit.sql({QStringLiteral("update tb_mxb set ye= :ye where ixh= :ixh ")});
            credit.param("ye").setFloat(-balance);
            credit.param("ixh").setInt(ixh);
            credit.exec();
        }
    }
    // The heads' ddbh below is the djh of this first row.
    rows.first();

    Dataset numbers(*session.db, QStringLiteral("archivenumbers"));
    numbers.sql({QStringLiteral("select distinct zdjh from x_cwmxb_bak where") + OwnRows +
                 QStringLiteral("order by zdjh ")});
    bindHeadPeriod(numbers, heads);
    numbers.open();
    insertPeriodPrintHeads(session, numbers,
                           {.ddbh = rows.field(QStringLiteral("djh")).asString(),
                            .khbh = khbh,
                            .khmc = khmc,
                            .lxr = heads.field(QStringLiteral("lxr")).asString(),
                            .lxdh = heads.field(QStringLiteral("lxdh")).asString(),
                            .bzsm = periodPrintText(heads.field(QStringLiteral("ksrq")).asDate(),
                                                    heads.field(QStringLiteral("jsrq")).asDate())});
    t.commit();
}
