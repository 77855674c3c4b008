#pragma once
#include "documentcontrols.h"
#include "documentlines.h"
#include "documents/purchaseentrytab.h"
#include "documents/salesentrytab.h"
#include "platform/pickdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Both entry tabs over one test program, the sales tab started as the program starts it.
class EntryTabTest : public ProgramTest
{
protected:
    EntryTabTest()
    {
        s.Edit1->setText("2025-01-05");
        sales.onNewDocument();
    }

    SalesEntryTab sales{p.session};
    PurchaseEntryTab purchase{p.session};
    SalesEntryControls s{&sales};
    PurchaseEntryControls r{&purchase};

    // Shows a tab as the active window, so the focus moves as it does for a user.
    void show(QWidget &tab)
    {
        tab.show();
        QApplication::setActiveWindow(&tab);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tab));
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static void enter(QWidget *box) { QTest::keyClick(box, Qt::Key_Return); }

    // The next pick list ends with "确定" on that row of its list, or with "取消" for row -1;
    // look sees the dialog first.
    void pickRow(int row, std::function<void(QDialog &)> look = {})
    {
        p.prompter.dialogs.push_back([row, look](QDialog &d) {
            if (look)
                look(d);
            if (row >= 0)
                static_cast<PickDialog &>(d).dataset().setRecNo(row);
            click(d, row >= 0 ? "BitBtn1" : "BitBtn2");
            return d.result();
        });
    }
    int dialogsShown() const
    {
        int n = 0;
        for (const auto &rec : p.prompter.records)
            n += rec.kind == "dialog";
        return n;
    }

    void addParty(const QString &name, const QString &kind, const QString &phone = {},
                  const QString &address = {})
    {
        Dataset q(p.db, "fixture");
        q.sql({"insert into x_khmcb(khmc,khdh,khdz,bz) values(:khmc,:khdh,:khdz,:bz)"});
        q.param("khmc").setString(name);
        q.param("khdh").setString(phone);
        q.param("khdz").setString(address);
        q.param("bz").setString(kind);
        q.exec();
    }
    void addStaff(const QString &name)
    {
        Dataset q(p.db, "fixture");
        q.sql({"insert into zgxxb(py,zgxm) values(:py,:zgxm)"});
        q.param("py").setString(name);
        q.param("zgxm").setString(name);
        q.exec();
    }

    // Every row of a query, its columns joined by "|".
    QStringList rows(const QString &sql)
    {
        Dataset q(p.db, "check");
        q.sql({sql});
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cols;
            for (const QString &f : q.fieldNames())
                cols << q.field(f).asString();
            out << cols.join('|');
        }
        return out;
    }

    // A line typed into the sales editors, the party and the goods by hand.
    void typeSales(const DocLine &l, const QString &price, const QString &quantity)
    {
        s.Edit3->setText(l.khmc);
        s.Edit6->setText(l.xhgg);
        s.Edit7->setText(l.spmc);
        s.ComboBox1->setEditText(l.dw);
        s.Edit8->setText(price);
        s.Edit9->setText(quantity);
        s.Edit32->setText(l.sccj);
        s.Edit36->setText(l.ph);
        s.Edit37->setText(l.yxrq);
        s.Edit73->setText(l.scrq);
        s.Edit33->setText(l.jx);
        s.ComboBox6->setEditText(l.zl);
    }
    void typePurchase(const DocLine &l, const QString &price, const QString &quantity)
    {
        r.Edit83->setText(l.khmc);
        r.Edit87->setText(l.xhgg);
        r.Edit89->setText(l.spmc);
        r.ComboBox13->setEditText(l.dw);
        r.Edit90->setText(price);
        r.Edit91->setText(quantity);
        r.Edit93->setText(l.sccj);
        r.Edit95->setText(l.ph);
        r.Edit96->setText(l.yxrq);
        r.Edit97->setText(l.scrq);
        r.Edit94->setText(l.jx);
        r.ComboBox14->setEditText(l.zl);
    }
};
