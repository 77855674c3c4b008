/*
 * Test helpers that write document lines, goods rows and stock rows straight into the tables
 * through "fixture" Datasets, and read them back by batch key. DocLine holds the defaults for one
 * sales line. bindKey binds the seven batch-key columns and is shared by every insert and select,
 * so a line, its goods row and its stock row always match. child and click find and press buttons
 * in a dialog by object name.
 */
#pragma once
#include "data/database.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "fixture.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

// Document lines and batches written straight into the tables, as the entry tabs leave them.
struct DocLine {
    QString djh = "XS250105000001";
    QString khmc = "华东医院";
    QString khzjh = "hdyy";
    QString spmc = "阿莫西林";
    QString xhgg = "0.25g";
    QString dw = "盒";
    // The defaults keep je equal to dj times sl (10 × 2 = 20). The helpers copy je as given, so a
    // test that changes one of these must change the others too.
    double dj = 10, sl = 2, je = 20;
    QString sccj = "华北制药";
    QString jx = "许1";
    QString ph = "B1";
    QString zl = "国药准字1";
    QString yxrq = "2026-01";
    QString djlx = "出库单";
    QString scrq = "2024-01";
    // These are bound as empty strings unless a test sets them.
    QString ylk, ywy, sgdh;
    double jhdj = 0;
};

// Binds the batch key of a line (its zl as pzwj).
inline void bindKey(Dataset &q, const DocLine &l)
{
    q.param("spmc").setString(l.spmc);
    q.param("xhgg").setString(l.xhgg);
    q.param("ph").setString(l.ph);
    q.param("yxrq").setString(l.yxrq);
    // The line's zl fills pzwj. In addLine the SQL puts :pzwj into the zl column, so one bindKey
    // serves both the line and the batch tables.
    q.param("pzwj").setString(l.zl);
    q.param("sccj").setString(l.sccj);
    q.param("scrq").setString(l.scrq);
}

inline void bindUnitAndLicence(Dataset &q, const DocLine &l)
{
    q.param("dw").setString(l.dw);
    q.param("jx").setString(l.jx);
}

// Inserts a line into x_djmxlsb or x_djmxb; returns its iid.
inline qint64 addLine(TestProgram &p, const DocLine &l, const QString &table = "x_djmxlsb")
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into " + table +
           "(djh,khmc,khzjh,drq,spmc,xhgg,dw,dj,sl,je,ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,jhdj,scrq,"
           "sgdh) values(:djh,:khmc,:khzjh,:drq,:spmc,:xhgg,:dw,:dj,:sl,:je,:ylk,:ywy,:sccj,:jx,"
           ":ph,:pzwj,:yxrq,:djlx,:jhdj,:scrq,:sgdh)"});
    q.param("djh").setString(l.djh);
    q.param("khmc").setString(l.khmc);
    q.param("khzjh").setString(l.khzjh);
    // drq is fixed at 2025-01-04, the day before the sales tab's date of 2025-01-05 in the
    // fixture. The purchase double-click test reads this date back as the header date.
    q.param("drq").setDate(QDate(2025, 1, 4));
    bindUnitAndLicence(q, l);
    q.param("dj").setFloat(l.dj);
    q.param("sl").setFloat(l.sl);
    q.param("je").setFloat(l.je);
    q.param("ylk").setString(l.ylk);
    q.param("ywy").setString(l.ywy);
    q.param("djlx").setString(l.djlx);
    q.param("jhdj").setFloat(l.jhdj);
    q.param("sgdh").setString(l.sgdh);
    bindKey(q, l);
    q.exec();
    // lastInsertId is read right after exec, so it is this insert's iid.
    return p.db.lastInsertId();
}

// A goods row for the line's batch and, with withStock, its stock row.
inline void addBatch(TestProgram &p, const DocLine &l, double dj, double jhdj, double sl = 0,
                     double je = 0, bool withStock = true)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_spmcb(spmc,xhgg,dw,dj,jhdj,jx,ph,yxrq,pzwj,sccj,scrq,pyzjh) "
           "values(:spmc,:xhgg,:dw,:dj,:jhdj,:jx,:ph,:yxrq,:pzwj,:sccj,:scrq,:pyzjh)"});
    bindKey(q, l);
    bindUnitAndLicence(q, l);
    q.param("dj").setFloat(dj);
    q.param("jhdj").setFloat(jhdj);
    // Every goods row gets the same pyzjh, whatever its spmc.
    q.param("pyzjh").setString("amxl");
    q.exec();
    // With withStock false, the goods row exists without a stock row in x_jxcb.
    if (!withStock)
        return;
    // The same Dataset is reused with new SQL, so every parameter is bound again below.
    q.sql({"insert into x_jxcb(spmc,xhgg,dw,jx,sl,je,ph,yxrq,pzwj,sccj,scrq) "
           "values(:spmc,:xhgg,:dw,:jx,:sl,:je,:ph,:yxrq,:pzwj,:sccj,:scrq)"});
    bindKey(q, l);
    bindUnitAndLicence(q, l);
    q.param("sl").setFloat(sl);
    q.param("je").setFloat(je);
    q.exec();
}

// One row of a table by the line's batch key; empty strings when there is none.
inline QStringList batchRow(TestProgram &p, const QString &table, const DocLine &l,
                            const QStringList &columns)
{
    Dataset q(p.db, "fixture");
    q.sql({"select * from " + table +
           " where spmc= :spmc and xhgg= :xhgg and ph= :ph and yxrq= :yxrq and pzwj= :pzwj and "
           "sccj= :sccj and scrq= :scrq"});
    bindKey(q, l);
    q.open();
    QStringList out;
    for (const QString &c : columns)
        out << (q.isEmpty() ? QString() : q.field(c).asString());
    return out;
}

// {sl, je} of the batch's stock row.
inline QStringList stockOf(TestProgram &p, const DocLine &l)
{
    return batchRow(p, "x_jxcb", l, {"sl", "je"});
}

inline void openWorkingLines(TestProgram &p)
{
    // Ordering by iid lists the working lines in the order they were inserted.
    p.dm->qsplsb.sql({"select * from x_djmxlsb order by iid "});
    p.dm->qsplsb.open();
}

template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    // A missing child is reported with its name, but the test goes on and the null pointer is
    // still returned.
    EXPECT_NE(c, nullptr) << name;
    return c;
}

inline void click(QWidget &w, const char *button)
{
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}
