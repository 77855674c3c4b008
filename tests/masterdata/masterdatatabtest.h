#pragma once
#include "domain/admin/operators.h"
#include "fixture.h"
#include "masterdata/masterdatatab.h"
#include "platform/datagrid.h"
#include "ui_masterdatatab.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QTest>

// The master-data tab in a window of its own, entered as the main window enters it, with the
// sales tab's biller list it refills, and operator "005" logged in.
class MasterDataTabTest : public ProgramTest
{
protected:
    MasterDataTabTest()
    {
        biller = new QComboBox(&window);
        biller->setEditable(true);
        tab = new MasterDataTab(p.session, &window);
        tab->setBillerList(biller);
        p.session.CurrentOperatorCode = "005";
        p.session.CurrentOperatorName = "系统管理员";
        enter();
    }

    // The lists the main window opens when the tab is entered.
    void enter()
    {
        u().rbkh1->isChecked() ? tab->rbkh1Click() : tab->rbkh2Click();
        tab->BitBtn126Click();
        listStaff(*p.dm);
    }

    Ui::MasterDataTab &u() { return *tab->ui; }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void leave(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    // A column of a dataset's rows, in list order.
    static QStringList column(const Dataset &q, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.value(r, q.fieldIndex(field)).asString();
        return out;
    }
    // The rows of a query as "a|b|c" texts.
    QStringList rows(const QString &query)
    {
        Dataset q(p.db, "check");
        q.sql({query});
        q.open();
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < q.fieldNames().size(); ++c)
                cells << q.value(r, c).asString();
            out << cells.join('|');
        }
        return out;
    }
    // Scripts the next modal dialog: fill it, then end it with result.
    template <class D> void scriptDialog(std::function<void(D &)> fill, int result)
    {
        p.prompter.dialogs.push_back([fill, result](QDialog &d) {
            fill(static_cast<D &>(d));
            return result;
        });
    }

    QWidget window;
    QComboBox *biller;
    MasterDataTab *tab;
};
