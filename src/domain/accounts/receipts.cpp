/*
 * Books money against one saved document and reports how much has been booked against it.
 * postRepayment reads the header's paid and owed amounts, inserts the x_hkb record, writes the
 * header's new amounts and adds an unknown summary phrase. All of this happens inside one
 * transaction that is committed only at the end. amountBookedAgainst sums the records whose qkdh
 * names a document.
 */
#include "domain/accounts/receipts.h"
#include "data/exactsum.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/rounding.h"
#include "data/session.h"

void postRepayment(Session &session, const Repayment &r)
{
    Transaction t(*session.db);

    Dataset cx(*session.db, QStringLiteral("document"));
    cx.sql({QStringLiteral("select yfkje,wfkje from x_djhzb where djh= :djh ")});
    cx.param(QStringLiteral("djh")).setString(r.qkdh);
    cx.open();
    // The check runs inside the transaction and before anything is written, so a missing document
    // throws with nothing to undo.
    if (cx.isEmpty()) {
        cx.close();
        throw AppError(QStringLiteral("单据%1已不存在，不能登记款项！").arg(r.qkdh));
    }
    const double paid = cx.field(QStringLiteral("yfkje")).asFloat();
    const double owed = cx.field(QStringLiteral("wfkje")).asFloat();
    cx.close();

    Dataset ins(*session.db, QStringLiteral("insert"));
    ins.sql({QStringLiteral("insert into x_hkb(zddh,sddh,qkdh,zy,hkje,djrq,czy,lxdh,khmc,bz )"),
             QStringLiteral(" values(:zddh,:sddh,:qkdh,:zy,:hkje,:djrq,:czy,:lxdh,:khmc,:bz)")});
    ins.param(QStringLiteral("zddh")).setString(r.zddh);
    ins.param(QStringLiteral("sddh")).setString(r.sddh);
    ins.param(QStringLiteral("qkdh")).setString(r.qkdh);
    ins.param(QStringLiteral("zy")).setString(r.zy);
    ins.param(QStringLiteral("hkje")).setFloat(r.hkje);
    ins.param(QStringLiteral("djrq")).setDate(r.djrq);
    ins.param(QStringLiteral("czy")).setString(session.CurrentOperatorCode);
    ins.param(QStringLiteral("lxdh")).setString(r.lxdh);
    ins.param(QStringLiteral("khmc")).setString(r.khmc);
    ins.param(QStringLiteral("bz"))
        .setString(r.receipt ? QStringLiteral("应收款") : QStringLiteral("应付款"));
    ins.exec();

    Dataset up(*session.db, QStringLiteral("update"));
    up.sql({QStringLiteral("update x_djhzb set yfkje= :yfkje,wfkje= :wfkje  where djh= :djh ")});
    // The new amounts come from the values just read: paid 300 and owed 700 with a 200 payment
    // become 500 and 500, each rounded to two decimals.
    up.param(QStringLiteral("yfkje")).setFloat(roundToDecimals(2, paid + r.hkje));
    up.param(QStringLiteral("wfkje")).setFloat(roundToDecimals(2, owed - r.hkje));
    up.param(QStringLiteral("djh")).setString(r.qkdh);
    up.exec();

    if (!r.zy.isEmpty()) {
        cx.sql({QStringLiteral("select count(*) as expr1001 from x_zyb where zymc= :zymc ")});
        cx.param(QStringLiteral("zymc")).setString(r.zy);
        cx.open();
        const bool known = cx.field(QStringLiteral("expr1001")).asInt() != 0;
        cx.close();
        if (!known) {
            // Unlike in saveMoneyEntry, an error from this phrase insert is not caught, so it
            // leaves before t.commit() together with the record and header changes.
            ins.sql({QStringLiteral("insert into x_zyb(zymc) values(:zymc)")});
            ins.param(QStringLiteral("zymc")).setString(r.zy);
            ins.exec();
        }
    }
    t.commit();
}

double amountBookedAgainst(Session &session, const QString &djh)
{
    Dataset q(*session.db, QStringLiteral("booked"));
    // Records of both kinds count, since only qkdh is matched.
    q.sql({QStringLiteral("select %1 as expr1001 from x_hkb where qkdh= :qkdh ")
               .arg(amountSum(QStringLiteral("hkje")))});
    q.param(QStringLiteral("qkdh")).setString(djh);
    q.open();
    // No record sums to Null, which reads as 0.
    const double amount = q.field(QStringLiteral("expr1001")).asFloat();
    q.close();
    return roundToDecimals(2, amount);
}
