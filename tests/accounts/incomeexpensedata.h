/*
 * Test helpers that seed the accounts tables. Each add function opens its own Dataset on the
 * program database, binds every named parameter of one insert and runs it: money records go to
 * x_hkb, document headers to x_djhzb and parties to x_khmcb. columnOf reads one field back from
 * every row of a dataset that is already open.
 */
#pragma once
// Rows of money records, document headers and parties for the accounts tests.
#include "data/dataset.h"
#include "fixture.h"

#include <QDate>

// A money record; bz defaults to the receivable kind, and qkdh, the document the record is booked
// against, defaults to empty.
struct RecordRow {
    QString zddh;
    QString khmc;
    QString djrq; // "YYYY-MM-DD"
    double hkje = 0;
    QString bz = QStringLiteral("应收款");
    QString qkdh{};
};

inline void addRecord(TestProgram &p, const RecordRow &r)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_hkb(zddh,sddh,qkdh,zy,hkje,djrq,czy,lxdh,khmc,bz) "
           "values(:zddh,:sddh,:qkdh,:zy,:hkje,:djrq,:czy,:lxdh,:khmc,:bz)"});
    q.param("zddh").setString(r.zddh);
    // sddh, zy and lxdh are always bound empty, and czy is always 005, whatever the session's
    // operator is.
    q.param("sddh").setString(QString());
    q.param("qkdh").setString(r.qkdh);
    q.param("zy").setString(QString());
    q.param("hkje").setFloat(r.hkje);
    // A djrq that is not in yyyy-MM-dd form gives an invalid QDate, which is bound as it is.
    q.param("djrq").setDate(QDate::fromString(r.djrq, "yyyy-MM-dd"));
    q.param("czy").setString("005");
    q.param("lxdh").setString(QString());
    q.param("khmc").setString(r.khmc);
    q.param("bz").setString(r.bz);
    q.exec();
}

struct HeaderRow {
    QString djh;
    QString khmc;
    QString khzjh;
    QString djlx = QStringLiteral("出库单");
    double yfkje = 0;
    double wfkje = 0;
};

inline void addHeader(TestProgram &p, const HeaderRow &h)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_djhzb(djh,khmc,khzjh,djlx,zje,yfkje,wfkje) "
           "values(:djh,:khmc,:khzjh,:djlx,:zje,:yfkje,:wfkje)"});
    q.param("djh").setString(h.djh);
    q.param("khmc").setString(h.khmc);
    q.param("khzjh").setString(h.khzjh);
    q.param("djlx").setString(h.djlx);
    // zje is derived as paid plus unpaid, so 0 and 1.004 store a total of 1.004.
    q.param("zje").setFloat(h.yfkje + h.wfkje);
    q.param("yfkje").setFloat(h.yfkje);
    q.param("wfkje").setFloat(h.wfkje);
    q.exec();
}

inline void addParty(TestProgram &p, const QString &name, const QString &kind,
                     const QString &phone = {}, const QString &code = {})
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_khmcb(khmc,khdh,pyzjh,bz) values(:khmc,:khdh,:pyzjh,:bz)"});
    q.param("khmc").setString(name);
    q.param("khdh").setString(phone);
    q.param("pyzjh").setString(code);
    q.param("bz").setString(kind);
    q.exec();
}

// One field of every row of an open dataset, in order.
inline QStringList columnOf(const Dataset &q, const QString &field)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.value(r, q.fieldIndex(field)).asString();
    return out;
}
