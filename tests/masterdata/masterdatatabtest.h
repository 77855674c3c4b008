/*
 * Test support shared by the master-data tab suites. MasterDataControls looks up each widget of a
 * MasterDataTab by object name once. MasterDataTabTest builds the tab in a plain window with an
 * editable biller combo box, sets the session's operator, and then opens the lists shown on entry.
 * Tests drive the tab with click and leave, read results with column and rows, and queue answers
 * for modal dialogs with scriptDialog, which the fixture's prompter uses in the order they were
 * pushed.
 */
#pragma once
#include "domain/admin/operators.h"
#include "fixture.h"
#include "masterdata/masterdatatab.h"
#include "platform/datagrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// The tab's controls the tests use, found by their names.
struct MasterDataControls {
    // Each pointer is fetched once here, so all of them stay valid only while the tab they came
    // from lives.
    explicit MasterDataControls(const QWidget *tab)
        : DBGrid5(named<DataGrid>(tab, "DBGrid5")), DBGrid7(named<DataGrid>(tab, "DBGrid7")),
          dbgrid6(named<DataGrid>(tab, "dbgrid6")), CheckBox1(named<QCheckBox>(tab, "CheckBox1")),
          cbdy(named<QCheckBox>(tab, "cbdy")), cbjy(named<QCheckBox>(tab, "cbjy")),
          cbkc(named<QCheckBox>(tab, "cbkc")), cbxz(named<QCheckBox>(tab, "cbxz")),
          ccbb2(named<QCheckBox>(tab, "ccbb2")), ComboBox3(named<QComboBox>(tab, "ComboBox3")),
          cbqx(named<QComboBox>(tab, "cbqx")), Label28(named<QLabel>(tab, "Label28")),
          Label32(named<QLabel>(tab, "Label32")), Label33(named<QLabel>(tab, "Label33")),
          Edit18(named<QLineEdit>(tab, "Edit18")), Edit21(named<QLineEdit>(tab, "Edit21")),
          Edit22(named<QLineEdit>(tab, "Edit22")), Edit23(named<QLineEdit>(tab, "Edit23")),
          Edit24(named<QLineEdit>(tab, "Edit24")), Edit25(named<QLineEdit>(tab, "Edit25")),
          Edit26(named<QLineEdit>(tab, "Edit26")), Edit27(named<QLineEdit>(tab, "Edit27")),
          Edit28(named<QLineEdit>(tab, "Edit28")), Edit29(named<QLineEdit>(tab, "Edit29")),
          Edit30(named<QLineEdit>(tab, "Edit30")), Edit31(named<QLineEdit>(tab, "Edit31")),
          Edit38(named<QLineEdit>(tab, "Edit38")), Edit46(named<QLineEdit>(tab, "Edit46")),
          Edit47(named<QLineEdit>(tab, "Edit47")), Edit48(named<QLineEdit>(tab, "Edit48")),
          Edit49(named<QLineEdit>(tab, "Edit49")), Edit52(named<QLineEdit>(tab, "Edit52")),
          Edit66(named<QLineEdit>(tab, "Edit66")), Edit68(named<QLineEdit>(tab, "Edit68")),
          Edit69(named<QLineEdit>(tab, "Edit69")), Edit70(named<QLineEdit>(tab, "Edit70")),
          Edit71(named<QLineEdit>(tab, "Edit71")), Edit72(named<QLineEdit>(tab, "Edit72")),
          BitBtn125(named<QPushButton>(tab, "BitBtn125")),
          BitBtn126(named<QPushButton>(tab, "BitBtn126")),
          BitBtn21(named<QPushButton>(tab, "BitBtn21")),
          BitBtn22(named<QPushButton>(tab, "BitBtn22")),
          BitBtn26(named<QPushButton>(tab, "BitBtn26")),
          BitBtn27(named<QPushButton>(tab, "BitBtn27")),
          BitBtn28(named<QPushButton>(tab, "BitBtn28")),
          BitBtn29(named<QPushButton>(tab, "BitBtn29")),
          BitBtn30(named<QPushButton>(tab, "BitBtn30")),
          BitBtn66(named<QPushButton>(tab, "BitBtn66")),
          BitBtn67(named<QPushButton>(tab, "BitBtn67")),
          BitBtn68(named<QPushButton>(tab, "BitBtn68")),
          BitBtn69(named<QPushButton>(tab, "BitBtn69")),
          BitBtn70(named<QPushButton>(tab, "BitBtn70")),
          BitBtn72(named<QPushButton>(tab, "BitBtn72")),
          BitBtn74(named<QPushButton>(tab, "BitBtn74")), rba2(named<QRadioButton>(tab, "rba2")),
          rba3(named<QRadioButton>(tab, "rba3")), rba4(named<QRadioButton>(tab, "rba4")),
          rbkh1(named<QRadioButton>(tab, "rbkh1")), rbkh2(named<QRadioButton>(tab, "rbkh2")),
          SpeedButton17(named<QToolButton>(tab, "SpeedButton17")),
          SpeedButton18(named<QToolButton>(tab, "SpeedButton18")),
          SpeedButton25(named<QToolButton>(tab, "SpeedButton25")),
          SpeedButton3(named<QToolButton>(tab, "SpeedButton3")),
          SpeedButton5(named<QToolButton>(tab, "SpeedButton5"))
    {
    }
    // Field names match the widgets' object names, so a test reads in the names the tab's design
    // uses.
    DataGrid *DBGrid5, *DBGrid7, *dbgrid6;
    QCheckBox *CheckBox1, *cbdy, *cbjy, *cbkc, *cbxz, *ccbb2;
    QComboBox *ComboBox3, *cbqx;
    QLabel *Label28, *Label32, *Label33;
    QLineEdit *Edit18, *Edit21, *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28,
        *Edit29, *Edit30, *Edit31, *Edit38, *Edit46, *Edit47, *Edit48, *Edit49, *Edit52, *Edit66,
        *Edit68, *Edit69, *Edit70, *Edit71, *Edit72;
    QPushButton *BitBtn125, *BitBtn126, *BitBtn21, *BitBtn22, *BitBtn26, *BitBtn27, *BitBtn28,
        *BitBtn29, *BitBtn30, *BitBtn66, *BitBtn67, *BitBtn68, *BitBtn69, *BitBtn70, *BitBtn72,
        *BitBtn74;
    QRadioButton *rba2, *rba3, *rba4, *rbkh1, *rbkh2;
    QToolButton *SpeedButton17, *SpeedButton18, *SpeedButton25, *SpeedButton3, *SpeedButton5;
};

// The master-data tab in a window of its own, entered as the main window enters it, with the
// sales tab's biller list it refills, and operator "005" logged in.
class MasterDataTabTest : public ProgramTest
{
protected:
    // enter() runs last, after the tab, its biller list, the controls and the operator are in
    // place.
    MasterDataTabTest()
    {
        biller = new QComboBox(&window);
        biller->setEditable(true);
        // Parented to window, so the tab is destroyed together with the fixture's window.
        tab = new MasterDataTab(p.session, &window);
        tab->setBillerList(biller);
        controls = std::make_unique<MasterDataControls>(tab);
        p.session.CurrentOperatorCode = "005";
        p.session.CurrentOperatorName = "系统管理员";
        enter();
    }

    // The lists the main window opens when the tab is entered.
    void enter()
    {
        // The kind listed follows the customer radio rbkh1: checked shows customers, otherwise
        // suppliers.
        u().rbkh1->isChecked() ? tab->onShowCustomers() : tab->onShowSuppliers();
        tab->onListAllGoods();
        // The staff list is opened into the data module's qzg dataset rather than into the tab.
        staffList().openIn(p.dm->qzg);
    }

    MasterDataControls &u() { return *controls; }
    // A real left-button click, so the button's clicked signal and its handlers run as they would
    // for a user.
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Sends a FocusOut event straight to the widget, which runs the handlers tied to leaving a
    // box; the focus itself does not move.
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
    QStringList rows(const QString &query) { return p.rowsOf(query); }
    // Scripts the next modal dialog: fill it, then end it with result.
    template <class D> void scriptDialog(std::function<void(D &)> fill, int result)
    {
        p.prompter.dialogs.push_back([fill, result](QDialog &d) {
            fill(static_cast<D &>(d));
            return result;
        });
    }

    // Declared first, so it is destroyed last: controls goes before window deletes its children
    // biller and tab.
    QWidget window;
    QComboBox *biller;
    MasterDataTab *tab;
    std::unique_ptr<MasterDataControls> controls;
};
