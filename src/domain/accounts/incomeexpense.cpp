/*
 * Builds the list and total queries for money records in x_hkb, and writes and deletes single
 * records. moneyRecordsList gives its list and its totals the same conditions through
 * addConditions, so the total covers exactly the listed rows; moneyRecordsTotal runs only the
 * totals. saveMoneyEntry inserts an entry tied to no document and adds new summary phrases to
 * x_zyb. deleteMoneyEntry gives a record's amount back to its document header in the same
 * transaction as the delete.
 */
#include "domain/accounts/incomeexpense.h"
#include "data/exactsum.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/likepatterns.h"

namespace
{

// The conditions after the name condition, with their parameters bound.
void addConditions(BoundQuery &q, const MoneyRecordFilter &f)
{
    // Date lines and their parameters appear only for bounds that are set: a filter with only from
    // gives " and djrq>= :rq0  and bz= :bz " and binds rq0 but no rq1.
    if (f.from)
        q.lines.append(QStringLiteral(" and djrq>= :rq0 "));
    if (f.to)
        q.lines.append(QStringLiteral(" and djrq<= :rq1 "));
    q.lines.append(QStringLiteral(" and bz= :bz "));
    // khmc is bound here for the name condition that the caller's base text already holds.
    q.param(QStringLiteral("khmc")).setString(f.namePattern);
    if (f.from)
        q.param(QStringLiteral("rq0")).setDate(*f.from);
    if (f.to)
        q.param(QStringLiteral("rq1")).setDate(*f.to);
    q.param(QStringLiteral("bz")).setString(f.kind);
}

} // namespace

std::optional<QDate> optionalDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return dateFromText(text);
}

ListQuery moneyRecordsList(const MoneyRecordFilter &filter, const QString &orderBy)
{
    ListQuery s{
        BoundQuery({QStringLiteral("select * from x_hkb where khmc like :khmc escape char(92) ")}),
        BoundQuery({QStringLiteral("select %1 as expr1001 from x_hkb where khmc like :khmc "
                                   "escape char(92) ")
                        .arg(amountSum(QStringLiteral("hkje")))})};
    addConditions(s.list, filter);
    // The order goes on the list alone; the totals return a single row and need none.
    s.list.lines.append(orderBy);
    addConditions(s.totals, filter);
    return s;
}

double moneyRecordsTotal(Database &db, const MoneyRecordFilter &filter)
{
    // An empty order is passed because only the totals are run; the first value read is expr1001.
    return readNumbers(db, moneyRecordsList(filter, QString()).totals, {QStringLiteral("expr1001")})
        .front();
}

BoundQuery summaryPhrasesList(const QString &typed)
{
    BoundQuery q({"select * from x_zyb where zymc like :zymc escape char(92) order by zymc "
                  "collate pinyin "});
    q.param("zymc").setString(likePrefix(typed));
    return q;
}

void saveMoneyEntry(Session &session, const MoneyEntry &e)
{
    Transaction t(*session.db);
    Dataset ins(*session.db, QStringLiteral("insert"));
    ins.sql({"insert into x_hkb(zddh,sddh,qkdh,zy,hkje,djrq,czy,lxdh,khmc,bz )",
             " values(:zddh,:sddh,:qkdh,:zy,:hkje,:djrq,:czy,:lxdh,:khmc,:bz)"});
    ins.param("zddh").setString(e.zddh);
    ins.param("sddh").setString(e.sddh);
    // An empty qkdh ties the entry to no document, so deleteMoneyEntry later skips the header
    // update for it.
    ins.param("qkdh").setString(QString());
    ins.param("zy").setString(e.zy);
    ins.param("hkje").setFloat(e.hkje);
    ins.param("djrq").setDate(e.djrq);
    ins.param("czy").setString(session.CurrentOperatorCode);
    ins.param("lxdh").setString(e.lxdh);
    ins.param("khmc").setString(e.khmc);
    ins.param("bz").setString(e.bz);
    ins.exec();

    if (!e.zy.isEmpty()) {
        Dataset cx(*session.db, QStringLiteral("phrase"));
        cx.sql({"select count(*) as expr1001 from x_zyb where zymc= :zymc "});
        cx.param("zymc").setString(e.zy);
        cx.open();
        // The phrase is added only when no row with exactly that name exists, so saving the same
        // summary twice adds it once.
        const bool known = cx.field(QStringLiteral("expr1001")).asInt() != 0;
        cx.close();
        if (!known) {
            // The phrase catalogue is a convenience: the entry stands without it.
            try {
                ins.sql({"insert into x_zyb(zymc) values(:zymc)"});
                ins.param("zymc").setString(e.zy);
                ins.exec();
            } catch (const AppError &) {
            }
        }
    }
    t.commit();
}

void deleteMoneyEntry(Session &session, qint64 iid, const QString &qkdh, double hkje)
{
    Dataset up(*session.db, QStringLiteral("update"));
    Transaction t(*session.db);
    if (!qkdh.isEmpty()) {
        // The header gets the amount back, unrounded: deleting a 200 record moves yfkje from 500
        // to 300 and wfkje from 100 to 300.
        up.sql({"update x_djhzb set yfkje=yfkje+ :yfkje,wfkje=wfkje+ :wfkje  where djh= :djh "});
        up.param("yfkje").setFloat(-hkje);
        up.param("wfkje").setFloat(hkje);
        up.param("djh").setString(qkdh);
        up.exec();
    }
    up.sql({"delete from x_hkb where iid= :iid "});
    up.param("iid").setInt(iid);
    up.exec();
    t.commit();
}
