/*
 * Gives tests typed pointers to the controls of each document form. Each struct keeps the form it
 * was given, and each NAMED_CONTROL entry becomes a field filled by named<Type>(form_, "name")
 * when the struct is built. The field name and the string it looks up come from the same token, so
 * they cannot drift apart. The structs do not own the form; it must exist, with its children, when
 * a struct is built and for as long as its pointers are used.
 */
#pragma once
#include "fixture.h"
#include "platform/datagrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The named controls of the document forms that tests drive, each found by its object name on
// the form given, as a user finds it on screen.

#define NAMED_CONTROL(Type, name) Type *name = named<Type>(form_, #name);

// The sales entry tab (TabSheet1).
struct SalesEntryControls {
    // The constructor only stores the form. The lookups happen in the default member initialisers,
    // which run after form_ is set.
    explicit SalesEntryControls(const QObject *form) : form_(form) {}
    // form_ must stay declared before every NAMED_CONTROL field: members are initialised in
    // declaration order, and each control's initialiser reads form_.
    const QObject *form_;
    // For example, this entry expands to QPushButton *BitBtn1 = named<QPushButton>(form_,
    // "BitBtn1"); so renaming the field also changes the object name that is looked up.
    NAMED_CONTROL(QPushButton, BitBtn1)
    NAMED_CONTROL(QPushButton, BitBtn2)
    NAMED_CONTROL(QPushButton, BitBtn3)
    NAMED_CONTROL(QPushButton, BitBtn4)
    NAMED_CONTROL(QPushButton, BitBtn5)
    NAMED_CONTROL(QPushButton, BitBtn6)
    NAMED_CONTROL(QPushButton, BitBtn7)
    NAMED_CONTROL(QPushButton, BitBtn8)
    NAMED_CONTROL(QPushButton, BitBtn9)
    NAMED_CONTROL(QPushButton, BitBtn10)
    NAMED_CONTROL(QPushButton, BitBtn11)
    NAMED_CONTROL(QPushButton, BitBtn36)
    NAMED_CONTROL(QPushButton, BitBtn37)
    NAMED_CONTROL(QPushButton, BitBtn71)
    NAMED_CONTROL(QComboBox, ComboBox1)
    NAMED_CONTROL(QComboBox, ComboBox2)
    NAMED_CONTROL(QComboBox, ComboBox4)
    NAMED_CONTROL(QComboBox, ComboBox5)
    NAMED_CONTROL(QComboBox, ComboBox6)
    NAMED_CONTROL(DataGrid, DBGrid1)
    NAMED_CONTROL(QLineEdit, Edit1)
    NAMED_CONTROL(QLineEdit, Edit2)
    NAMED_CONTROL(QLineEdit, Edit3)
    NAMED_CONTROL(QLineEdit, Edit4)
    NAMED_CONTROL(QLineEdit, Edit5)
    NAMED_CONTROL(QLineEdit, Edit6)
    NAMED_CONTROL(QLineEdit, Edit7)
    NAMED_CONTROL(QLineEdit, Edit8)
    NAMED_CONTROL(QLineEdit, Edit9)
    NAMED_CONTROL(QLineEdit, Edit10)
    NAMED_CONTROL(QLineEdit, Edit32)
    NAMED_CONTROL(QLineEdit, Edit33)
    NAMED_CONTROL(QLineEdit, Edit36)
    NAMED_CONTROL(QLineEdit, Edit37)
    NAMED_CONTROL(QLineEdit, Edit51)
    NAMED_CONTROL(QLineEdit, Edit57)
    NAMED_CONTROL(QLineEdit, Edit73)
    NAMED_CONTROL(QLineEdit, Edit74)
    NAMED_CONTROL(QGroupBox, GroupBox15)
    NAMED_CONTROL(QLabel, Label3)
    NAMED_CONTROL(QLabel, Label75)
    NAMED_CONTROL(QRadioButton, rrb7)
    NAMED_CONTROL(QRadioButton, rrb8)
    NAMED_CONTROL(QLabel, sb1p0)
    NAMED_CONTROL(QLabel, sb1p1)
    NAMED_CONTROL(QLabel, sb1p2)
    NAMED_CONTROL(QLabel, sb1p3)
};

// The purchase entry tab (TabSheet24).
struct PurchaseEntryControls {
    // Used on the purchase tab object itself. The entry tab fixture builds it from &purchase.
    explicit PurchaseEntryControls(const QObject *form) : form_(form) {}
    // Must stay above the fields for the same reason as in SalesEntryControls: the lookups below
    // read it during initialisation.
    const QObject *form_;
    // Apart from form_ coming first, the order of the entries does not matter: each lookup stands
    // alone, so BitBtn106 may come before BitBtn83.
    NAMED_CONTROL(QPushButton, BitBtn80)
    NAMED_CONTROL(QPushButton, BitBtn81)
    NAMED_CONTROL(QPushButton, BitBtn106)
    NAMED_CONTROL(QPushButton, BitBtn83)
    NAMED_CONTROL(QPushButton, BitBtn112)
    NAMED_CONTROL(QPushButton, BitBtn113)
    NAMED_CONTROL(QPushButton, BitBtn114)
    NAMED_CONTROL(QComboBox, ComboBox10)
    NAMED_CONTROL(QComboBox, ComboBox11)
    NAMED_CONTROL(QComboBox, ComboBox12)
    NAMED_CONTROL(QComboBox, ComboBox13)
    NAMED_CONTROL(QComboBox, ComboBox14)
    NAMED_CONTROL(DataGrid, DBGrid21)
    NAMED_CONTROL(QLineEdit, Edit81)
    NAMED_CONTROL(QLineEdit, Edit82)
    NAMED_CONTROL(QLineEdit, Edit83)
    NAMED_CONTROL(QLineEdit, Edit84)
    NAMED_CONTROL(QLineEdit, Edit85)
    NAMED_CONTROL(QLineEdit, Edit86)
    NAMED_CONTROL(QLineEdit, Edit87)
    NAMED_CONTROL(QLineEdit, Edit88)
    NAMED_CONTROL(QLineEdit, Edit89)
    NAMED_CONTROL(QLineEdit, Edit90)
    NAMED_CONTROL(QLineEdit, Edit91)
    NAMED_CONTROL(QLineEdit, Edit92)
    NAMED_CONTROL(QLineEdit, Edit93)
    NAMED_CONTROL(QLineEdit, Edit94)
    NAMED_CONTROL(QLineEdit, Edit95)
    NAMED_CONTROL(QLineEdit, Edit96)
    NAMED_CONTROL(QLineEdit, Edit97)
    NAMED_CONTROL(QLabel, sb1rp1)
    NAMED_CONTROL(QLabel, sb1rp2)
    NAMED_CONTROL(QLabel, sb1rp3)
};

// The document summary tab (TabSheet3).
struct SummaryControls {
    // The type given in each entry is the type the lookup is asked for: the TabSheet pages are
    // taken as plain QWidget, and pgg2 as QTabWidget.
    explicit SummaryControls(const QObject *form) : form_(form) {}
    const QObject *form_;
    // Summary controls are declared but no shown test builds this struct; they are listed so tests
    // can reach them by the form's names.
    NAMED_CONTROL(QPushButton, BitBtn20)
    NAMED_CONTROL(QPushButton, BitBtn23)
    NAMED_CONTROL(DataGrid, DBGrid4)
    NAMED_CONTROL(DataGrid, DBGrid13)
    NAMED_CONTROL(QLineEdit, Edit16)
    NAMED_CONTROL(QLineEdit, Edit17)
    NAMED_CONTROL(QLineEdit, Edit19)
    NAMED_CONTROL(QLineEdit, Edit20)
    NAMED_CONTROL(QGroupBox, GroupBox22)
    NAMED_CONTROL(QWidget, TabSheet9)
    NAMED_CONTROL(QWidget, TabSheet10)
    NAMED_CONTROL(QWidget, TabSheet11)
    NAMED_CONTROL(DataGrid, dbgrid3)
    NAMED_CONTROL(QTabWidget, pgg2)
    NAMED_CONTROL(QRadioButton, rbb1)
    NAMED_CONTROL(QRadioButton, rbb2)
    NAMED_CONTROL(QRadioButton, rbb3)
    NAMED_CONTROL(QRadioButton, rrb1)
    NAMED_CONTROL(QRadioButton, rrb2)
    NAMED_CONTROL(QLabel, sb3_0)
    NAMED_CONTROL(QLabel, sb3_1)
    NAMED_CONTROL(QLabel, sb3_2)
    NAMED_CONTROL(QLabel, sb3_3)
    NAMED_CONTROL(QPushButton, spSkinButton1)
    NAMED_CONTROL(QPushButton, spSkinButton7)
    NAMED_CONTROL(QPushButton, spSkinButton8)
    NAMED_CONTROL(QPushButton, spSkinButton9)
};

// The dialog "还款管理" (DocumentPaymentDialog).
struct RepaymentControls {
    // Names such as BitBtn1 and Edit1 also appear in SalesEntryControls. Each struct passes only
    // its own form, so which object is found depends on the form given here.
    explicit RepaymentControls(const QObject *form) : form_(form) {}
    const QObject *form_;
    // Field names are identifiers, so only object names that are valid C++ identifiers can be
    // listed this way.
    NAMED_CONTROL(QPushButton, BitBtn1)
    NAMED_CONTROL(QPushButton, BitBtn4)
    NAMED_CONTROL(QLineEdit, Edit1)
    NAMED_CONTROL(QLineEdit, Edit2)
    NAMED_CONTROL(QLineEdit, Edit3)
    NAMED_CONTROL(QLineEdit, Edit4)
    NAMED_CONTROL(QLineEdit, Edit5)
    NAMED_CONTROL(QLineEdit, Edit6)
    NAMED_CONTROL(QLineEdit, Edit7)
    NAMED_CONTROL(QLineEdit, Edit8)
    NAMED_CONTROL(QLineEdit, Edit9)
    NAMED_CONTROL(QLineEdit, Edit10)
    NAMED_CONTROL(QLineEdit, Edit11)
    NAMED_CONTROL(QLineEdit, Edit12)
    NAMED_CONTROL(QLabel, Label1)
    NAMED_CONTROL(QLabel, Label2)
    NAMED_CONTROL(QLabel, Label5)
    NAMED_CONTROL(QLabel, Label8)
    NAMED_CONTROL(QLabel, Label9)
    NAMED_CONTROL(QLabel, Label12)
    NAMED_CONTROL(QPushButton, spSkinButton1)
    NAMED_CONTROL(QPushButton, spSkinButton2)
};

// The line edit "数据修改" (WorkingLineEditDialog).
struct LineEditControls {
    // form_ points to a const object, but the fields point to non-const controls, so tests can
    // type into and click them.
    explicit LineEditControls(const QObject *form) : form_(form) {}
    const QObject *form_;
    // The macro is undefined at the end of the file, so it cannot clash with other headers that
    // include this one.
    NAMED_CONTROL(QPushButton, BitBtn1)
    NAMED_CONTROL(QPushButton, BitBtn2)
    NAMED_CONTROL(QLineEdit, Edit1)
    NAMED_CONTROL(QLineEdit, Edit2)
    NAMED_CONTROL(QLineEdit, Edit5)
    NAMED_CONTROL(QLineEdit, Edit9)
};

#undef NAMED_CONTROL
