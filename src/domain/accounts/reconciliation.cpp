/*
 * Builds a period reconciliation statement for one customer or supplier into the buffer tables
 * x_cwmxb (rows) and x_cwhzb (head), then opens the rows in the shared view. buildPeriodStatement
 * checks the request and runs a StatementBuilder in one transaction. The builder empties both
 * tables and writes the opening-balance row. It then walks the period's lines, closing each month
 * with its money records and a subtotal, places the remaining records, and writes the total row
 * and the head. Rows are found again by their strdrq label and ordered in the view by pxdrq.
 */
#include "domain/accounts/reconciliation.h"
#include "data/exactsum.h"

#include "data/database.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/rounding.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/prompter.h"

#include <QDateTime>
#include <QSet>
#include <optional>

// Both kinds are built on the first call and returned by reference, so a builder can keep the
// reference for its whole run.
const ReconciliationKind &reconciliationKind(ReconciliationSide side)
{
    static const ReconciliationKind customer{.missingParty = QStringLiteral("客户名称不能为空！"),
                                             .documentKind = QStringLiteral("出库单"),
                                             .moneyKind = QStringLiteral("应收款"),
                                             .paymentWord = QStringLiteral("客户付款"),
                                             .dottedWord = QStringLiteral("客户付款."),
                                             .partyKind = QStringLiteral("客户"),
                                             .templateName =
                                                 QStringLiteral("report/sdgck2w_dz.rmf")};
    static const ReconciliationKind supplier{.missingParty = QStringLiteral("供应商名称不能为空！"),
                                             .documentKind = QStringLiteral("入库单"),
                                             .moneyKind = QStringLiteral("应付款"),
                                             .paymentWord = QStringLiteral("购货付款"),
                                             .dottedWord = QStringLiteral("购货付款."),
                                             .partyKind = QStringLiteral("供应商"),
                                             .templateName =
                                                 QStringLiteral("report/sdgck2w_dzf.rmf")};
    return side == ReconciliationSide::Customer ? customer : supplier;
}

// These labels go into strdrq, and later queries find the opening, subtotal and total rows again
// by them.
QString openingBalanceLabel()
{
    return QStringLiteral("上期余额(欠款)");
}
QString subtotalLabel()
{
    return QStringLiteral("小计");
}
QString totalLabel()
{
    return QStringLiteral("总计");
}

namespace
{

double rounded(double x)
{
    return roundToDecimals(2, x);
}

// One row of x_cwmxb as the build writes it; an empty optional or an invalid date is Null.
struct StatementRow {
    // drq stays invalid, and so Null, on the opening, subtotal and total rows, so date-range sums
    // over x_cwmxb skip those rows.
    QDateTime drq;
    QString strdrq;
    QString djh, spmc, xhgg, dw;
    std::optional<double> sl, dj, je, yfkje, qkje;
    QString bzsm;
    // pxdrq alone orders the view: lines and in-month records by their own date, subtotals by
    // their month's clipped end, and the other rows by offsets from today.
    QDateTime pxdrq;
};

void bindAmount(Dataset &q, const char *name, const std::optional<double> &v)
{
    if (v)
        q.param(QLatin1String(name)).setFloat(*v);
    else
        q.param(QLatin1String(name)).setNull();
}

// For 2024-02-10 these give 2024-02-01 and 2024-02-29.
QDate firstOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}
QDate lastOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// Where a money record goes in the statement.
enum class Placement {
    InMonth,      // among the lines of its month, by its own date
    MonthNoLines, // a month without lines: dotted word and note, after all months
    AfterLines    // after the last month with lines
};

// Holds the party, period and side of one build and the datasets it writes through; placed_ keeps
// the iid of each money record already written, so a record lands in the statement once.
class StatementBuilder
{
public:
    StatementBuilder(Session &session, const ReconciliationKind &kind, const QString &party,
                     const QDate &start, const QDate &end, const ReconciliationProgress &progress)
        : session_(session), kind_(kind), party_(party), start_(start), end_(end),
          today_(session.today()), progress_(progress)
    {
    }

    void run()
    {
        show(0, 100, 10);
        // The placed marks live here, for the length of this build: the money records keep
        // the operator code they carry in czy.
        placed_.clear();
        // Both buffers are emptied whole, not just for this party, so they hold one statement at a
        // time.
        execPlain({QStringLiteral("delete from x_cwmxb ")});
        execPlain({QStringLiteral("delete from x_cwhzb ")});
        show(0, 100, 20);

        // The order matters: the opening row must exist before total reads it back, and the lines
        // must be walked before the leftover records are placed, since placed_ fills as months
        // close.
        const double y0 = openingBalance();
        const std::optional<QDate> lastLineDate = documentLines();
        show(0, 100, 0);

        // With no line the last row is the opening balance, whose Null date is day 0.
        const QDate last = lastLineDate.value_or(QDate(1899, 12, 30));
        // The last month with lines, clipped to the period: for a period from 2024-01-10 to
        // 2024-03-15 with the last line on 2024-03-05, ms is 2024-03-01 and me is 2024-03-15.
        QDate ms = firstOfMonth(last);
        if (start_ >= ms)
            ms = start_;
        QDate me = lastOfMonth(last);
        if (end_ < me)
            me = end_;
        // Records before the last line month that no closed month took belong to months without
        // lines; they are placed first, in date order.
        placeRecords(start_, ms, true, QStringLiteral("djrq"), Placement::MonthNoLines);
        // The walk never closes the last month with lines, so its records and its subtotal are
        // written here.
        placeRecords(ms, me, false, QStringLiteral("zddh"), Placement::InMonth);
        // What is left, the records after the last line month up to end_, goes after all months;
        // placed_ keeps the earlier records out.
        placeRecords(start_, end_, false, QStringLiteral("zddh"), Placement::AfterLines);

        const double monthSales = salesBetween(ms, me);
        show(0, 100, 30);
        const double monthMoney = moneyBetween(ms, me);
        // This last subtotal sorts at end_ rather than at me.
        insertRow(subtotal(monthSales, monthMoney, end_));
        show(0, 100, 70);

        total(y0);
        show(0, 100, 0);
    }

private:
    // progress_ may be empty; then nothing is reported.
    void show(int min, int max, int pos)
    {
        if (progress_)
            progress_(min, max, pos);
    }

    void execPlain(const QStringList &sql)
    {
        Dataset &q = writes_;
        q.sql(sql);
        q.exec();
    }

    void insertRow(const StatementRow &r)
    {
        Dataset &q = inserts_;
        q.sql({QStringLiteral("insert into x_cwmxb(khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,dj,je,"
                              "yfkje,qkje,bzsm,ksrq,jsrq,pxdrq)"),
               QStringLiteral(" values(:khbh,:khmc,:drq,:strdrq,:djh,:spmc,:xhgg,:dw,:sl,:dj,:je,"
                              ":yfkje,:qkje,:bzsm,:ksrq,:jsrq,:pxdrq)")});
        // khbh and khmc both get the party name, and every row carries the period bounds in ksrq
        // and jsrq.
        q.param("khbh").setString(party_);
        q.param("khmc").setString(party_);
        if (r.drq.isValid())
            q.param("drq").setDateTime(r.drq);
        else
            q.param("drq").setNull();
        q.param("strdrq").setString(r.strdrq);
        q.param("djh").setString(r.djh);
        q.param("spmc").setString(r.spmc);
        q.param("xhgg").setString(r.xhgg);
        q.param("dw").setString(r.dw);
        bindAmount(q, "sl", r.sl);
        bindAmount(q, "dj", r.dj);
        bindAmount(q, "je", r.je);
        bindAmount(q, "yfkje", r.yfkje);
        bindAmount(q, "qkje", r.qkje);
        q.param("bzsm").setString(r.bzsm);
        q.param("ksrq").setDate(start_);
        q.param("jsrq").setDate(end_);
        q.param("pxdrq").setDateTime(r.pxdrq);
        q.exec();
    }

    // A negative balance of a labelled row becomes a credit in ye, its qkje 0.
    void swapBalance(const QString &label)
    {
        Dataset &q = writes_;
        q.sql({QStringLiteral(
            "update x_cwmxb set ye=-qkje,qkje=0 where strdrq= :t0 and qkje< :t1 ")});
        q.param("t0").setString(label);
        q.param("t1").setInt(0);
        q.exec();
    }

    double sumOf(Dataset &q, const QString &column)
    {
        q.open();
        // Each sum is rounded to cents as it is read.
        const double v = rounded(q.field(column).asFloat());
        q.close();
        return v;
    }

    // Sales (purchases) of the statement's line rows, and money of the side's kind, from ms to
    // me (both midnight, so a record on me with a time of day falls outside).
    double salesBetween(const QDate &ms, const QDate &me)
    {
        Dataset &q = sums_;
        // Only line rows count: label rows have a Null drq, and money rows have no je.
        q.sql({QStringLiteral("select %1 as expr1001 from x_cwmxb where drq>= :rq0 and "
                              "drq<= :rq1   and khmc= :khmc")
                   .arg(amountSum(QStringLiteral("je")))});
        q.param("rq0").setDate(ms);
        q.param("rq1").setDate(me);
        q.param("khmc").setString(party_);
        return sumOf(q, QStringLiteral("expr1001"));
    }

    double moneyBetween(const QDate &ms, const QDate &me)
    {
        Dataset &q = sums_;
        // Sums x_hkb directly, so it agrees with the records placed for the same ms to me.
        q.sql({QStringLiteral("select %1 as expr1001 from x_hkb where djrq>= :rq0 and "
                              "djrq<= :rq1 and bz= :bz and khmc= :khmc ")
                   .arg(amountSum(QStringLiteral("hkje")))});
        q.param("rq0").setDate(ms);
        q.param("rq1").setDate(me);
        q.param("bz").setString(kind_.moneyKind);
        q.param("khmc").setString(party_);
        return sumOf(q, QStringLiteral("expr1001"));
    }

    StatementRow subtotal(double sales, double money, const QDate &sortDate) const
    {
        StatementRow r;
        r.strdrq = subtotalLabel();
        r.je = sales;
        r.yfkje = money;
        r.pxdrq = sortDate.startOfDay();
        return r;
    }

    // The opening-balance row; answers the credit brought forward (0 without one).
    double openingBalance()
    {
        // Opening balance: document totals (zje) before start_ minus the side's money before
        // start_. For example, 800 sold and 500 paid gives qkje 300 and returns 0, while 500 sold
        // and 800 paid gives qkje -300, which swapBalance turns into ye 300, the value returned.
        Dataset &q = sums_;
        q.sql({QStringLiteral("select %1 as expr1001 from x_djhzb where khmc= :khmc and "
                              "drq< :rq0 and djlx= :djlx ")
                   .arg(amountSum(QStringLiteral("zje")))});
        q.param("khmc").setString(party_);
        q.param("rq0").setDate(start_);
        q.param("djlx").setString(kind_.documentKind);
        const double sales = sumOf(q, QStringLiteral("expr1001"));
        show(0, 100, 70);

        q.sql({QStringLiteral("select %1 as expr1001 from x_hkb where khmc= :khmc and "
                              "djrq< :rq0 and bz= :bz ")
                   .arg(amountSum(QStringLiteral("hkje")))});
        q.param("khmc").setString(party_);
        q.param("rq0").setDate(start_);
        q.param("bz").setString(kind_.moneyKind);
        const double money = sumOf(q, QStringLiteral("expr1001"));
        show(0, 100, 90);

        StatementRow r;
        r.strdrq = openingBalanceLabel();
        r.je = sales;
        r.yfkje = money;
        r.qkje = sales - money;
        // Today minus 3650 days is its sort date, earlier than the lines of any period that starts
        // after it.
        r.pxdrq = today_.addDays(-3650).startOfDay();
        insertRow(r);
        show(0, 100, 100);

        swapBalance(openingBalanceLabel());
        Dataset &back = rows_;
        back.sql({QStringLiteral("select * from x_cwmxb where strdrq= :t0 ")});
        back.param("t0").setString(openingBalanceLabel());
        back.open();
        // ye is read back rather than computed, so the returned credit is what the row holds after
        // the swap.
        const double credit = back.field(QStringLiteral("ye")).asFloat();
        back.close();
        return credit;
    }

    // The lines of the period month by month, each month closed when the next begins. Answers
    // the date of the last line, none when the period has none.
    std::optional<QDate> documentLines()
    {
        Dataset &q = lines_;
        q.sql({QStringLiteral("select * from x_djmxb where khmc= :khmc and drq>= :rq0 and drq<= "
                              ":rq1 and djlx= :djlx order by drq,djh,iid")});
        q.param("khmc").setString(party_);
        q.param("rq0").setDate(start_);
        q.param("rq1").setDate(end_);
        q.param("djlx").setString(kind_.documentKind);
        q.open();
        // recordCount sets the range of the progress shown during the walk.
        const int count = q.recordCount();
        std::optional<QDate> previous;
        int position = 0;
        show(0, count, 0);
        // The month closes below use the other statements, never lines_, which walks the lines.
        for (q.first(); !q.eof(); q.next()) {
            show(0, count, ++position);
            const QDateTime drq = q.field(QStringLiteral("drq")).asDateTime();
            // A new month or year first closes the month of the previous line; the last month is
            // left open for run.
            if (previous &&
                (previous->year() != drq.date().year() || previous->month() != drq.date().month()))
                closeMonth(*previous);
            StatementRow r;
            r.drq = drq;
            r.strdrq = dateText(drq.date());
            r.djh = q.field(QStringLiteral("djh")).asString();
            r.spmc = q.field(QStringLiteral("spmc")).asString();
            r.xhgg = q.field(QStringLiteral("xhgg")).asString();
            r.dw = q.field(QStringLiteral("dw")).asString();
            r.sl = q.field(QStringLiteral("sl")).asFloat();
            r.dj = q.field(QStringLiteral("dj")).asFloat();
            r.je = q.field(QStringLiteral("je")).asFloat();
            r.pxdrq = drq;
            insertRow(r);
            previous = drq.date();
        }
        q.close();
        // previous holds the last line's date, or stays empty when the query returned no row.
        return previous;
    }

    // The money records of the month of d placed among its lines, then its subtotal.
    void closeMonth(const QDate &d)
    {
        // The month is clipped to the period: for d in January of a period starting 2024-01-10, ms
        // is 2024-01-10 and me is 2024-01-31, unless end_ comes first.
        QDate ms = firstOfMonth(d);
        if (start_ >= ms)
            ms = start_;
        QDate me = lastOfMonth(d);
        if (end_ < me)
            me = end_;
        placeRecords(ms, me, false, QStringLiteral("zddh"), Placement::InMonth);
        // Sales and money are summed afresh from the tables for ms to me; they are not carried
        // over from the walk.
        const double sales = salesBetween(ms, me);
        const double money = moneyBetween(ms, me);
        insertRow(subtotal(sales, money, me));
    }

    // Places every record of the side's kind from `from` to `to` (excluded when toExclusive)
    // that is not in the statement yet, in the given order.
    void placeRecords(const QDate &from, const QDate &to, bool toExclusive, const QString &order,
                      Placement placement)
    {
        Dataset &q = sums_;
        // toExclusive makes the upper bound "<"; it is used for the months before the last line
        // month, so that month's records stay for the InMonth pass.
        q.sql({QStringLiteral("select * from x_hkb where djrq>= :rq0 and djrq") +
               (toExclusive ? QStringLiteral("< ") : QStringLiteral("<= ")) +
               QStringLiteral(":rq1 and bz= :bz and khmc= :khmc order by ") + order +
               QStringLiteral(",iid")});
        q.param("rq0").setDate(from);
        q.param("rq1").setDate(to);
        q.param("bz").setString(kind_.moneyKind);
        q.param("khmc").setString(party_);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const qint64 iid = q.field(QStringLiteral("iid")).asInt();
            // A record written by an earlier placement is skipped, so overlapping ranges never
            // write it twice.
            if (placed_.contains(iid))
                continue;
            const QDateTime djrq = q.field(QStringLiteral("djrq")).asDateTime();
            StatementRow r;
            r.drq = djrq;
            r.strdrq = dateText(djrq.date());
            r.spmc = placement == Placement::MonthNoLines ? kind_.dottedWord : kind_.paymentWord;
            // Each amount is rounded to cents as it is placed, so the total's unrounded sum of
            // yfkje adds cent values.
            r.yfkje = rounded(q.field(QStringLiteral("hkje")).asFloat());
            r.bzsm = q.field(QStringLiteral("zy")).asString();
            switch (placement) {
            case Placement::InMonth:
                r.pxdrq = djrq;
                break;
            case Placement::MonthNoLines:
                // MonthNoLines rows sort at today plus 3000 days, AfterLines rows at plus 3635 and
                // the total at plus 3640, so after the lines they come in that order.
                r.bzsm += QStringLiteral("(所在月份没有销售明细记录,财务对账放到最后了)");
                r.pxdrq = today_.addDays(3000).startOfDay();
                break;
            case Placement::AfterLines:
                r.pxdrq = today_.addDays(3635).startOfDay();
                break;
            }
            insertRow(r);
            placed_.insert(iid);
        }
        q.close();
    }

    // The total row and the head row.
    void total(double openingCredit)
    {
        Dataset &q = rows_;
        q.sql({QStringLiteral("select * from x_cwmxb where strdrq= :strdrq order by iid  ")});
        q.param("strdrq").setString(openingBalanceLabel());
        q.open();
        // owed is the opening row's qkje after the swap, which is 0 when that row held a credit.
        const double owed = rounded(q.field(QStringLiteral("qkje")).asFloat());
        q.close();

        Dataset &s = sums_;
        // Only expr1001 of this query is read: sales is the sum of the subtotals' je.
        s.sql({QStringLiteral("select %1 as expr1001,%2 as expr1002 from x_cwmxb   "
                              "where strdrq= :strdrq ")
                   .arg(amountSum(QStringLiteral("je")), unroundedSum(QStringLiteral("yfkje")))});
        s.param("strdrq").setString(subtotalLabel());
        const double sales = sumOf(s, QStringLiteral("expr1001"));
        // Money is every yfkje outside the subtotal and opening rows, which means the placed
        // records, since line rows hold none and the total row is not written yet.
        s.sql({QStringLiteral("select  %1 as expr1002 from x_cwmxb   where strdrq<> :t0  "
                              "and strdrq<> :t1 ")
                   .arg(unroundedSum(QStringLiteral("yfkje")))});
        s.param("t0").setString(subtotalLabel());
        s.param("t1").setString(openingBalanceLabel());
        const double money = sumOf(s, QStringLiteral("expr1002"));

        StatementRow r;
        r.strdrq = totalLabel();
        r.je = sales;
        r.yfkje = money;
        // Example: owed 300, no credit, sales 1000 and money 600 give 700; owed 0 and credit 300
        // with the same sales and money give 100. A negative result is moved to ye by the swap
        // below.
        r.qkje = owed + sales - money - openingCredit;
        r.pxdrq = today_.addDays(3640).startOfDay();
        insertRow(r);
        swapBalance(totalLabel());

        Dataset &party = sums_;
        // The phone comes from the party's catalogue row of the side's kind.
        party.sql({QStringLiteral("select * from x_khmcb where khmc= :khmc and bz= :bz ")});
        party.param("khmc").setString(party_);
        party.param("bz").setString(kind_.partyKind);
        party.open();
        const QString phone = party.field(QStringLiteral("khdh")).asString();
        party.close();

        Dataset &h = inserts_;
        h.sql({QStringLiteral("insert into x_cwhzb(khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,bqxsje,"
                              "bqfkje,bqjyje,dzrq,zdr,zdjh,bzsm)"),
               QStringLiteral(" values(:khbh,:khmc,:lxr,:lxdh,:czhm,:ksrq,:jsrq,:sqje,:bqxsje,"
                              ":bqfkje,:bqjyje,:dzrq,:zdr,:zdjh,:bzsm)")});
        h.param("khbh").setString(party_);
        h.param("khmc").setString(party_);
        h.param("lxr").setString(QString());
        h.param("lxdh").setString(phone);
        h.param("czhm").setString(QString());
        h.param("ksrq").setDate(start_);
        h.param("jsrq").setDate(end_);
        // Signed balances, a credit below zero, so the head agrees with the total row.
        const double broughtForward = rounded(owed - openingCredit);
        h.param("sqje").setFloat(broughtForward);
        h.param("bqxsje").setFloat(sales);
        h.param("bqfkje").setFloat(money);
        // bqjyje is the signed closing balance: -300 brought forward with 1000 sales and 600 money
        // gives 100.
        h.param("bqjyje").setFloat(rounded(broughtForward + sales - money));
        h.param("dzrq").setDate(today_);
        h.param("zdr").setString(session_.CurrentOperatorName);
        h.param("zdjh").setString(QString());
        h.param("bzsm").setString(QString());
        h.exec();
    }

    Session &session_;
    // The build's own statements, one per role, so a walk is never disturbed by a write.
    Dataset writes_{*session_.db, QStringLiteral("statementwrites")};
    Dataset inserts_{*session_.db, QStringLiteral("statementinserts")};
    Dataset sums_{*session_.db, QStringLiteral("statementsums")};
    Dataset rows_{*session_.db, QStringLiteral("statementrows")};
    Dataset lines_{*session_.db, QStringLiteral("statementlines")};
    const ReconciliationKind &kind_;
    QString party_;
    QDate start_;
    QDate end_;
    QDate today_;
    ReconciliationProgress progress_;
    // Cleared at the start of run, so a second run carries no marks over.
    QSet<qint64> placed_;
};

void reopenStatementView(Session &session, const QString &order)
{
    Dataset &view = session.dm->qcwhzbd;
    // order is pasted into the SQL text, so it must be a column list; the shared view qcwhzbd is
    // reopened with it.
    view.sql({QStringLiteral("select * from x_cwmxb order by ") + order + QLatin1Char(' ')});
    view.open();
}

} // namespace

bool buildPeriodStatement(Session &session, ReconciliationSide side,
                          const ReconciliationRequest &request,
                          const ReconciliationProgress &progress)
{
    const ReconciliationKind &kind = reconciliationKind(side);
    Prompter &prompter = *session.prompter;
    // Each missing text gets its own message and returns false with nothing written.
    if (request.party.isEmpty()) {
        prompter.message(kind.missingParty);
        return false;
    }
    if (request.start.isEmpty()) {
        prompter.message(QStringLiteral("账期开始日期不能为空！"));
        return false;
    }
    if (request.end.isEmpty()) {
        prompter.message(QStringLiteral("账期截止日期不能为空！"));
        return false;
    }
    const QDate start = dateFromText(request.start);
    const QDate end = dateFromText(request.end);

    // The builder is made before the transaction, so only run's writes fall inside it; the view is
    // reopened after the commit, by sort date.
    StatementBuilder builder(session, kind, request.party, start, end, progress);
    Transaction t(*session.db);
    builder.run();
    t.commit();
    reopenStatementView(session, QStringLiteral("pxdrq,iid"));
    return true;
}

void assignStatementNumber(Session &session)
{
    {
        Transaction t(*session.db);
        Dataset up(*session.db, QStringLiteral("statementnumber"));
        up.sql({QStringLiteral("update x_cwmxb set zdjh= :zdjh ")});
        up.param("zdjh").setString(QString());
        up.exec();

        Dataset q(*session.db, QStringLiteral("firstdocument"));
        q.sql({QStringLiteral("select * from x_cwmxb where djh<> :t0   order by pxdrq, iid ")});
        q.param("t0").setString(QString());
        q.open();
        // The number is the djh of the first document row in sort order plus "_1": a first line of
        // CK001 gives CK001_1, which is written to every row.
        const QString number = q.field(QStringLiteral("djh")).asString() + QStringLiteral("_1");
        q.close();

        up.sql({QStringLiteral("update x_cwmxb set zdjh= :zdjh  ")});
        up.param("zdjh").setString(number);
        up.exec();
        t.commit();
    }
    Dataset &view = session.dm->qcwhzbd;
    // The view is refreshed only if it has been given SQL, so its rows then show the new number.
    if (!view.sqlText().isEmpty()) {
        view.close();
        view.open();
        view.first();
    }
}

void showStatementRows(Session &session)
{
    // By iid, the rows show in the order they were written rather than by sort date.
    reopenStatementView(session, QStringLiteral("iid"));
}

void deletePeriodStatement(Session &session)
{
    // Both buffers are emptied together or not at all.
    Transaction t(*session.db);
    Dataset q(*session.db, QStringLiteral("statementdelete"));
    q.sql({QStringLiteral("delete from x_cwmxb ")});
    q.exec();
    q.sql({QStringLiteral("delete from x_cwhzb ")});
    q.exec();
    t.commit();
}
