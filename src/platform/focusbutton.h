#pragma once
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLineEdit;

// A ">>>" button beside a box: shown while the box has the focus and kept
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
