/*
 * Gives the reconciliation tests three kinds of saved rows and a way to read results back. Each
 * add overload inserts one record into its own table through a fresh Dataset on the program's
 * database, and fixes the fields a test never varies. rowsOf runs any query and flattens the
 * chosen fields into one string per row; statement and head apply it to the two work tables.
 * FormControls looks up a form's widgets by object name, so tests drive a form by the names its
 * own code uses.
 */
#pragma once
// Documents, money records and read-backs for the period reconciliation tests.
#include "data/dataset.h"
#include "data/values.h"
#include "fixture.h"
#include "incomeexpensedata.h" // addParty
#include "platform/datagrid.h"

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace recon
{

// One saved document line; the amount is quantity × price.
struct DocLine {
    // Tests fill these fields by position in braces, so the order date, djh, spmc, sl, dj, khmc,
    // djlx is part of how they are used. when() reads the date: ten characters give the start of
    // that day, and anything longer goes through dateTimeFromStored.
    QString date; // "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS"
    QString djh;
    QString spmc;
    // sl defaults to 1, so a line that sets only dj stores je equal to dj.
    double sl = 1;
    double dj = 0;
    QString khmc = QStringLiteral("客户甲");
    QString djlx = QStringLiteral("出库单");
};

// A saved document header: only its total counts, for the balance brought forward.
struct DocTotal {
    QString date;
    // zje is written as it is into x_djhzb; no line rows stand behind it.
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

// Decides by length alone. A plain date of ten characters becomes midnight of that day; a longer
// text, such as one with a time, is parsed as stored.
inline QDateTime when(const QString &text)
{
    return text.size() > 10 ? dateTimeFromStored(text) : dateFromText(text).startOfDay();
}

inline void add(TestProgram &p, const DocLine &l)
{
    // Each call opens its own Dataset and executes at once, with no transaction, so a row is in
    // the table as soon as add returns.
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_djmxb(djh,khmc,drq,spmc,xhgg,dw,dj,sl,je,djlx) "
           "values(:djh,:khmc,:drq,:spmc,:xhgg,:dw,:dj,:sl,:je,:djlx)"});
    q.param("djh").setString(l.djh);
    q.param("khmc").setString(l.khmc);
    q.param("drq").setDateTime(when(l.date));
    q.param("spmc").setString(l.spmc);
    // xhgg and dw are the same for every line, "10g" and "盒"; the print test finds them in the
    // printed rows.
    q.param("xhgg").setString("10g");
    q.param("dw").setString("盒");
    q.param("dj").setFloat(l.dj);
    q.param("sl").setFloat(l.sl);
    // je is derived here and not taken from the caller, e.g. sl 10 and dj 5 store 50.
    q.param("je").setFloat(l.sl * l.dj);
    q.param("djlx").setString(l.djlx);
    q.exec();
}

inline void add(TestProgram &p, const DocTotal &h)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_djhzb(djh,khmc,drq,zje,djlx) values(:djh,:khmc,:drq,:zje,:djlx)"});
    // A header's djh is "H" followed by its date text, so two headers on the same date get the
    // same djh.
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
    // sddh, qkdh and lxdh are bound with a default-constructed QString, not left unbound.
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
    // Parameters are bound by name after the SQL is set and before open; every value in texts is
    // bound as a string.
    Dataset q(p.db, "check");
    q.sql({query});
    for (const auto &[name, value] : texts)
        q.param(name).setString(value);
    q.open();
    return fieldRows(q, fields);
}

// The statement: "strdrq|spmc|je|yfkje|qkje|ye|bzsm|pxdrq" in the given order.
inline QStringList statement(TestProgram &p, const QString &order = "pxdrq,iid")
{
    // order is pasted into the SQL as it is, so it must be a column list. The default sorts by
    // pxdrq and breaks ties by iid.
    return rowsOf(p, "select * from x_cwmxb order by " + order,
                  {"strdrq", "spmc", "je", "yfkje", "qkje", "ye", "bzsm", "pxdrq"});
}

// The head: "sqje|bqxsje|bqfkje|bqjyje".
inline QStringList head(TestProgram &p)
{
    return rowsOf(p, "select * from x_cwhzb order by iid", {"sqje", "bqxsje", "bqfkje", "bqjyje"});
}

// The controls of a reconciliation form the tests use, found by name as a user finds them.
struct FormControls {
    // Each pointer is looked up by object name on the form passed in, so it is valid only while
    // that form lives. The tests build a fresh FormControls whenever they need one.
    explicit FormControls(const QObject *form)
        : DBGridEh1(named<DataGrid>(form, "DBGridEh1")),
          DBGridEh2(named<DataGrid>(form, "DBGridEh2")),
          DBGridEh3(named<DataGrid>(form, "DBGridEh3")), Label1(named<QLabel>(form, "Label1")),
          Label4(named<QLabel>(form, "Label4")), Label8(named<QLabel>(form, "Label8")),
          Edit1(named<QLineEdit>(form, "Edit1")), Edit2(named<QLineEdit>(form, "Edit2")),
          Edit3(named<QLineEdit>(form, "Edit3")), Edit5(named<QLineEdit>(form, "Edit5")),
          Edit6(named<QLineEdit>(form, "Edit6")), Edit7(named<QLineEdit>(form, "Edit7")),
          pgg1(named<QProgressBar>(form, "pgg1")), BitBtn1(named<QPushButton>(form, "BitBtn1")),
          BitBtn10(named<QPushButton>(form, "BitBtn10")),
          BitBtn11(named<QPushButton>(form, "BitBtn11")),
          BitBtn13(named<QPushButton>(form, "BitBtn13")),
          BitBtn16(named<QPushButton>(form, "BitBtn16")),
          BitBtn17(named<QPushButton>(form, "BitBtn17")),
          BitBtn2(named<QPushButton>(form, "BitBtn2")),
          BitBtn21(named<QPushButton>(form, "BitBtn21")),
          BitBtn3(named<QPushButton>(form, "BitBtn3")),
          BitBtn4(named<QPushButton>(form, "BitBtn4")),
          BitBtn5(named<QPushButton>(form, "BitBtn5")),
          BitBtn6(named<QPushButton>(form, "BitBtn6")),
          BitBtn7(named<QPushButton>(form, "BitBtn7")),
          BitBtn8(named<QPushButton>(form, "BitBtn8")),
          BitBtn9(named<QPushButton>(form, "BitBtn9")), btnfh(named<QPushButton>(form, "btnfh")),
          pgc(named<QTabWidget>(form, "pgc")), TabSheet1(named<QWidget>(form, "TabSheet1"))
    {
    }
    DataGrid *DBGridEh1, *DBGridEh2, *DBGridEh3;
    QLabel *Label1, *Label4, *Label8;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit5, *Edit6, *Edit7;
    QProgressBar *pgg1;
    QPushButton *BitBtn1, *BitBtn10, *BitBtn11, *BitBtn13, *BitBtn16, *BitBtn17, *BitBtn2,
        *BitBtn21, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9, *btnfh;
    QTabWidget *pgc;
    QWidget *TabSheet1;
};

} // namespace recon
