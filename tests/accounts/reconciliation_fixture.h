#pragma once
// Documents, money records and read-backs for the period reconciliation tests.
#include "data/dataset.h"
#include "data/values.h"
#include "fixture.h"
#include "incomeexpensedata.h" // addParty

#include <QDate>
#include <QDateTime>

namespace recon
{

// One saved document line; the amount is quantity × price.
struct DocLine {
    QString date; // "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS"
    QString djh;
    QString spmc;
    double sl = 1;
    double dj = 0;
    QString khmc = QStringLiteral("客户甲");
    QString djlx = QStringLiteral("出库单");
};

// A saved document header: only its total counts, for the balance brought forward.
struct DocTotal {
    QString date;
    double zje = 0;
    QString khmc = QStringLiteral("客户甲");
    QString djlx = QStringLiteral("出库单");
};

// One money record, entered by operator "007".
struct Money {
    QString date;
    double hkje = 0;
    QString zy;
    QString zddh;
    QString khmc = QStringLiteral("客户甲");
    QString bz = QStringLiteral("应收款");
};

inline QDateTime when(const QString &text)
{
    return text.size() > 10 ? dateTimeFromStored(text) : dateFromText(text).startOfDay();
}

inline void add(TestProgram &p, const DocLine &l)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_djmxb(djh,khmc,drq,spmc,xhgg,dw,dj,sl,je,djlx) "
           "values(:djh,:khmc,:drq,:spmc,:xhgg,:dw,:dj,:sl,:je,:djlx)"});
    q.param("djh").setString(l.djh);
    q.param("khmc").setString(l.khmc);
    q.param("drq").setDateTime(when(l.date));
    q.param("spmc").setString(l.spmc);
    q.param("xhgg").setString("10g");
    q.param("dw").setString("盒");
    q.param("dj").setFloat(l.dj);
    q.param("sl").setFloat(l.sl);
    q.param("je").setFloat(l.sl * l.dj);
    q.param("djlx").setString(l.djlx);
    q.exec();
}

inline void add(TestProgram &p, const DocTotal &h)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_djhzb(djh,khmc,drq,zje,djlx) values(:djh,:khmc,:drq,:zje,:djlx)"});
    q.param("djh").setString("H" + h.date);
    q.param("khmc").setString(h.khmc);
    q.param("drq").setDateTime(when(h.date));
    q.param("zje").setFloat(h.zje);
    q.param("djlx").setString(h.djlx);
    q.exec();
}

inline void add(TestProgram &p, const Money &m)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_hkb(zddh,sddh,qkdh,zy,hkje,djrq,czy,lxdh,khmc,bz) "
           "values(:zddh,:sddh,:qkdh,:zy,:hkje,:djrq,:czy,:lxdh,:khmc,:bz)"});
    q.param("zddh").setString(m.zddh);
    q.param("sddh").setString(QString());
    q.param("qkdh").setString(QString());
    q.param("zy").setString(m.zy);
    q.param("hkje").setFloat(m.hkje);
    q.param("djrq").setDateTime(when(m.date));
    q.param("czy").setString("007");
    q.param("lxdh").setString(QString());
    q.param("khmc").setString(m.khmc);
    q.param("bz").setString(m.bz);
    q.exec();
}

// The given fields of every row of a query, "|"-joined, one string per row; texts bound by name.
inline QStringList rowsOf(TestProgram &p, const QString &query, const QStringList &fields,
                          const QList<QPair<QString, QString>> &texts = {})
{
    Dataset q(p.db, "check");
    q.sql({query});
    for (const auto &[name, value] : texts)
        q.param(name).setString(value);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << q.field(f).asString();
        out << cells.join('|');
    }
    return out;
}

// The statement: "strdrq|spmc|je|yfkje|qkje|ye|bzsm|pxdrq" in the given order.
inline QStringList statement(TestProgram &p, const QString &order = "pxdrq,iid")
{
    return rowsOf(p, "select * from x_cwmxb order by " + order,
                  {"strdrq", "spmc", "je", "yfkje", "qkje", "ye", "bzsm", "pxdrq"});
}

// The head: "sqje|bqxsje|bqfkje|bqjyje".
inline QStringList head(TestProgram &p)
{
    return rowsOf(p, "select * from x_cwhzb order by iid", {"sqje", "bqxsje", "bqfkje", "bqjyje"});
}

} // namespace recon
