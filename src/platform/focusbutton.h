#pragma once
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLineEdit;

// Puts a box's ">>>" button inside the right end of the box, out of any layout, with the box's
// text kept clear of it at all times: showing or hiding the button moves nothing on the form.
// The button is reached by the mouse; the keyboard runs the same pick with Enter in the box.
void placeInsideBox(QLineEdit *box, QAbstractButton *button);

// A ">>>" button inside its box: shown while the box has the focus and kept
// while the focus moves from the box onto it, so it can be clicked; hidden otherwise. Focus that
// moves to another window (the pick list opening) changes nothing. Owned by the box.
class FocusButton : public QObject
{
    Q_OBJECT
public:
    FocusButton(QLineEdit *box, QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> box_;
    QPointer<QAbstractButton> button_;
};
