#include "platform/focusbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

FocusButton::FocusButton(QLineEdit *box, QAbstractButton *button)
    : QObject(box), box_(box), button_(button)
{
    button->setVisible(box->hasFocus());
    box->installEventFilter(this);
    button->installEventFilter(this);
}

bool FocusButton::eventFilter(QObject *watched, QEvent *event)
{
    if (!box_ || !button_ || (watched != box_ && watched != button_))
        return false;
    if (event->type() == QEvent::FocusIn && watched == box_) {
        button_->show();
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // The focus has already moved on: the box and its button keep the button shown.
        QWidget *now = QApplication::focusWidget();
        if (now != box_ && now != button_)
            button_->hide();
    }
    return false;
}
