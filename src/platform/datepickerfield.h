#pragma once
#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;
class Session;

struct DatePickerOptions {
    QWidget *nextFocus = nullptr;      // gets the focus after a date is chosen
    QAbstractButton *button = nullptr; // the ">>>" button of the form; made inside the box if none
    QString buttonName{};              // object name of a button made here
    bool alwaysVisible = false;        // the money-entry dialogs show the button all the time
};

// A date box with its ">>>" button: the button shows while the box has the focus (and stays
// while the focus moves onto it), opens the month calendar, writes the chosen date into the
// box as "YYYY-MM-DD", passes the focus on and hides again. Owned by the box.
class DatePickerField : public QObject
{
    Q_OBJECT
public:
    DatePickerField(QLineEdit *box, Session &session, const DatePickerOptions &options);

    QLineEdit *box() const { return box_; }
    QAbstractButton *button() const { return button_; }
    // The button's click: runs the calendar and takes its date.
    void pick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setButtonShown(bool shown);

    QLineEdit *box_;
    Session &session_;
    QPointer<QAbstractButton> button_;
    QPointer<QWidget> next_;
    bool always_ = false;
    bool restoring_ = false; // focus handed back to the box after the calendar
    bool held_ = false;      // the box holds its window's focus while another window is active
};

// Makes box a date field; a box that already is one is returned as it is.
DatePickerField *attachDatePicker(QLineEdit *box, Session &session,
                                  const DatePickerOptions &options = {});

// Attaches every date box of a form that exists under root, by the object names of that form's
// date fields ("MainWindow" for the main window; "CustomerReconciliationForm", "StocktakingForm",
// "DocumentPaymentDialog" ...). Boxes not found are skipped. Returns the number of boxes attached.
int attachDatePickers(QWidget *root, Session &session,
                      const QString &form = QStringLiteral("TFormmain"));
