#include "platform/focusbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Keeps the button at the box's right end as the box changes size.
class InsidePlacement : public QObject
{
public:
    InsidePlacement(QLineEdit *box, QAbstractButton *button)
        : QObject(box), box_(box), button_(button)
    {
        box->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == box_ && event->type() == QEvent::Resize)
            place();
        return false;
    }

    void place()
    {
        if (!button_)
            return;
        const int h = qMax(box_->height() - 2, 1);
        const int w = button_->fontMetrics().horizontalAdvance(button_->text()) + 10;
        button_->setGeometry(box_->width() - w - 1, 1, w, h);
    }

private:
    QLineEdit *box_;
    QPointer<QAbstractButton> button_;
};

} // namespace

void placeInsideBox(QLineEdit *box, QAbstractButton *button)
{
    static const char *const Placed = "placedInsideBox";
    if (button->property(Placed).toBool())
        return;
    button->setProperty(Placed, true);
    const bool shown = !button->isHidden();
    // Leaving its old parent takes the button out of that parent's layout too.
    if (button->parentWidget() != box)
        button->setParent(box);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setMinimumSize(0, 0);
    button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setAutoDefault(false);
    new InsidePlacement(box, button);
    // The room is kept whether the button shows or not, so the box's size hint never changes.
    const QMargins m = box->textMargins();
    box->setTextMargins(m.left(), m.top(), button->geometry().width() + 2, m.bottom());
    button->setVisible(shown);
}

FocusButton::FocusButton(QLineEdit *box, QAbstractButton *button)
    : QObject(box), box_(box), button_(button)
{
    placeInsideBox(box, button);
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
