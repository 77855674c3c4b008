#pragma once
// Fixture rows for the stock and analysis tests, and a main window to drive the tabs in.
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "data/dataset.h"
#include "data/gbk.h"
#include "fixture.h"
#include "platform/datagrid.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace stocktest
{

// One goods batch: its goods row (x_spmcb) and its stock row (x_jxcb).
struct Batch {
    QString spmc;
    QString xhgg = QStringLiteral("10g");
    QString ph = QStringLiteral("P1");
    QString yxrq = QStringLiteral("2026-01-01");
    double sl = 0;
    double jhdj = 0;
    QString pzwj = QStringLiteral("国药准字H1");
    QString sccj = QStringLiteral("甲厂");
    QString scrq = QStringLiteral("2024-01-01");
    QString dw = QStringLiteral("盒");
    QString jx = QStringLiteral("许可1");
};

inline void bindKey(Dataset &q, const Batch &b)
{
    q.param("spmc").setString(b.spmc);
    q.param("xhgg").setString(b.xhgg);
    q.param("ph").setString(b.ph);
    q.param("yxrq").setString(b.yxrq);
    q.param("pzwj").setString(b.pzwj);
    q.param("sccj").setString(b.sccj);
    q.param("scrq").setString(b.scrq);
    q.param("dw").setString(b.dw);
    q.param("jx").setString(b.jx);
}

inline void addGoodsRow(TestProgram &p, const Batch &b)
{
    Dataset q(p.db, "fixture");
    // With its pinyin order, as the program writes every goods row.
    q.sql({"insert into x_spmcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,dw,jx,jhdj,dj,pxm) "
           "values(:spmc,:xhgg,:ph,:yxrq,:pzwj,:sccj,:scrq,:dw,:jx,:jhdj,:dj,:pxm)"});
    bindKey(q, b);
    q.param("pxm").setString(goodsSortKey(b.spmc, b.xhgg));
    q.param("jhdj").setFloat(b.jhdj);
    q.param("dj").setFloat(b.jhdj * 2);
    q.exec();
}

// A stock row valued at the purchase price, or at `value` when given.
inline void addStockRow(TestProgram &p, const Batch &b, double value = -1)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_jxcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,dw,jx,sl,je) "
           "values(:spmc,:xhgg,:ph,:yxrq,:pzwj,:sccj,:scrq,:dw,:jx,:sl,:je)"});
    bindKey(q, b);
    q.param("sl").setFloat(b.sl);
    q.param("je").setFloat(value < 0 ? b.sl * b.jhdj : value);
    q.exec();
}

inline void addBatch(TestProgram &p, const Batch &b)
{
    addGoodsRow(p, b);
    addStockRow(p, b);
}

// One saved document line.
struct Line {
    QString djlx = QStringLiteral("出库单");
    QString khmc;
    QString spmc;
    QString xhgg = QStringLiteral("10g");
    QString dw = QStringLiteral("盒");
    double sl = 0;
    double dj = 0;
    double jhdj = 0;
    QDate drq = QDate(2025, 1, 5);
    QString ywy{};
    QString spzjh{};
};

inline void addLine(TestProgram &p, const Line &l)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_djmxb(djh,djlx,khmc,spmc,xhgg,dw,sl,dj,je,jhdj,drq,ywy,spzjh) "
           "values(:djh,:djlx,:khmc,:spmc,:xhgg,:dw,:sl,:dj,:je,:jhdj,:drq,:ywy,:spzjh)"});
    q.param("djh").setString(QStringLiteral("XS250105000001"));
    q.param("djlx").setString(l.djlx);
    q.param("khmc").setString(l.khmc);
    q.param("spmc").setString(l.spmc);
    q.param("xhgg").setString(l.xhgg);
    q.param("dw").setString(l.dw);
    q.param("sl").setFloat(l.sl);
    q.param("dj").setFloat(l.dj);
    q.param("je").setFloat(l.sl * l.dj);
    q.param("jhdj").setFloat(l.jhdj);
    q.param("drq").setDate(l.drq);
    q.param("ywy").setString(l.ywy);
    q.param("spzjh").setString(l.spzjh);
    q.exec();
}

// The values of one field over every row of an open dataset, as the program reads them.
inline QStringList columnOf(const Dataset &q, const QString &field)
{
    QStringList out;
    const int c = q.fieldIndex(field);
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.value(r, c).asString();
    return out;
}

// The cells of one grid column as the grid shows them.
inline QStringList shownColumn(DataGrid &grid, const QString &field)
{
    QStringList out;
    const int c = grid.columnOfField(field);
    for (int r = 0; r < grid.gridModel().rowCount(); ++r)
        out << grid.cellText(r, c);
    return out;
}

inline void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// A button and a line edit of a form, by name.
inline void click(const QObject &form, const char *button)
{
    click(named<QAbstractButton>(&form, button));
}
inline QLineEdit *edit(const QObject &form, const char *box)
{
    return named<QLineEdit>(&form, box);
}

// A dialog run scripted as the operator would meet it: shown (its show step runs), worked on,
// and its result handed back.
template <typename Form> std::function<int(QDialog &)> script(std::function<void(Form &)> work)
{
    return [work](QDialog &d) {
        auto &form = dynamic_cast<Form &>(d);
        form.show();
        work(form);
        const int result = form.result();
        form.hide();
        return result;
    };
}

// The main window with every tab, not logged in; tests enter tabs as the operator does.
class MainWindowTest : public ::testing::Test
{
protected:
    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};

    void enter(QWidget *page) { named<QTabWidget>(&main, "pg1")->setCurrentWidget(page); }
    // "sl je" of every stock row of a goods name, in row order.
    QStringList stockOf(const QString &spmc)
    {
        Dataset q(p.db, QStringLiteral("check"));
        q.sql({"select sl,je from x_jxcb where spmc= :spmc order by iid"});
        q.param("spmc").setString(spmc);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field("sl").asString() + ' ' + q.field("je").asString();
        return out;
    }
};

} // namespace stocktest
