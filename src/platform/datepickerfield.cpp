#include "platform/datepickerfield.h"

#include "data/session.h"
#include "data/values.h"
#include "platform/calendardialog.h"
#include "platform/focusbutton.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace
{

// The date fields of each form: button, date box, the box that gets the focus after a date is
// chosen (none: the focus stays), and whether the button is always shown.
struct Member {
    const char *form;
    const char *button;
    const char *box;
    const char *next;
    bool alwaysVisible = false;
};

const Member Members[] = {
    {"TFormmain", "BitBtn6", "Edit1", "Edit3"},
    {"TFormmain", "BitBtn37", "Edit37", "Edit33"},
    {"TFormmain", "BitBtn71", "Edit73", "ComboBox6"},
    {"TFormmain", "BitBtn78", "Edit81", "Edit83"},
    {"TFormmain", "BitBtn109", "Edit97", "Edit96"},
    {"TFormmain", "BitBtn108", "Edit96", "Edit94"},
    {"TFormmain", "BitBtn18", "Edit14", "Edit15"},
    {"TFormmain", "BitBtn19", "Edit15", nullptr},
    {"TFormmain", "BitBtn120", "Edit101", "Edit102"},
    {"TFormmain", "BitBtn121", "Edit102", nullptr},
    {"TFormmain", "BitBtn24", "Edit19", "Edit20"},
    {"TFormmain", "BitBtn25", "Edit20", nullptr},
    {"TFormmain", "BitBtn34", "Edit34", "Edit35"},
    {"TFormmain", "BitBtn35", "Edit35", nullptr},
    {"TFormmain", "BitBtn49", "Edit55", "Edit56"},
    {"TFormmain", "BitBtn50", "Edit56", nullptr},
    {"TFormmain", "BitBtn40", "Edit39", "Edit40"},
    {"TFormmain", "BitBtn41", "Edit40", nullptr},
    {"TFormmain", "BitBtn54", "Edit60", "Edit61"},
    {"TFormmain", "BitBtn57", "Edit61", nullptr},
    {"TFormmain", "BitBtn62", "Edit64", "Edit65"},
    {"TFormmain", "BitBtn63", "Edit65", nullptr},
    {"TFormmain", "BitBtn87", "erq1", "erq2"},
    {"TFormmain", "BitBtn88", "erq2", "cbywy"},
    {"TFormmain", "BitBtn75", "Edit76", "Edit77"},
    {"TFormmain", "BitBtn91", "Edit77", nullptr},
    {"TFormmain", "BitBtn99", "Edit79", "Edit80"},
    {"TFormmain", "BitBtn100", "Edit80", nullptr},
    {"TFormcwskgl", "BitBtn7", "Edit2", "Edit3"},
    {"TFormcwskgl", "BitBtn8", "Edit3", nullptr},
    {"TFormcwskgl", "BitBtn14", "Edit6", "Edit7"},
    {"TFormcwskgl", "BitBtn15", "Edit7", nullptr},
    {"TFormcwskgl_fk", "BitBtn7", "Edit2", "Edit3"},
    {"TFormcwskgl_fk", "BitBtn8", "Edit3", nullptr},
    {"TFormcwskgl_fk", "BitBtn14", "Edit6", "Edit7"},
    {"TFormcwskgl_fk", "BitBtn15", "Edit7", nullptr},
    {"TFormckpd", "BitBtn5", "Edit2", "Edit3"},
    {"TFormckpd", "BitBtn6", "Edit3", nullptr},
    {"TFormqcsj", "BitBtn3", "Edit1", "Edit2"},
    {"TFormqcsj", "BitBtn4", "Edit2", nullptr},
    {"TFormxzhk", "BitBtn1", "Edit10", nullptr, true},
    {"TFormxzsr", "BitBtn3", "Edit3", nullptr, true},
    {"TFormxzzc", "BitBtn3", "Edit3", nullptr, true},
};

// A widget of that name in root's window (a dialog that happens to be a child stays out).
template <typename T> T *findNamed(QWidget *root, const char *name)
{
    if (!name)
        return nullptr;
    for (T *w : root->findChildren<T *>(QLatin1String(name)))
        if (w->window() == root->window())
            return w;
    return nullptr;
}

// Focus that moves between windows (the calendar opening, another program) is no leaving of the
// box, and its return no entering.
bool windowChange(QEvent *event)
{
    const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

} // namespace

DatePickerField::DatePickerField(QLineEdit *box, Session &session, const DatePickerOptions &options)
    : QObject(box), box_(box), session_(session), button_(options.button), next_(options.nextFocus),
      always_(options.alwaysVisible)
{
    if (!button_) {
        auto *b = new QToolButton(box);
        b->setObjectName(options.buttonName.isEmpty() ? box->objectName() + QStringLiteral("Picker")
                                                      : options.buttonName);
        button_ = b;
    }
    if (button_->text().isEmpty())
        button_->setText(QStringLiteral(">>>"));
    box->installEventFilter(this);
    button_->installEventFilter(this);
    connect(button_, &QAbstractButton::clicked, this,
            [this] { guarded(*session_.prompter, [this] { pick(); }); });
    // A button that comes and goes sits inside the box, so that nothing moves as it does; one
    // always shown keeps its place in the form.
    if (!always_ || button_->parentWidget() == box)
        placeInsideBox(box, button_);
    setButtonShown(always_ || box->hasFocus());
}

void DatePickerField::pick()
{
    // The button hides again however the calendar ends, an error included.
    auto hideAgain = qScopeGuard([this] {
        if (always_)
            return;
        // A button that took the focus hands it back to its box without entering it anew,
        // also when its window becomes active again only later.
        if (button_ && box_->window()->focusWidget() == button_) {
            restoring_ = true;
            box_->setFocus(Qt::OtherFocusReason);
            restoring_ = false;
            held_ = !box_->hasFocus();
        }
        setButtonShown(false);
    });
    CalendarDialog dialog(session_.today(), box_->window());
    if (session_.prompter->execDialog(dialog) != QDialog::Accepted)
        return;
    box_->setText(dateText(dialog.getPickedDate()));
    if (next_)
        next_->setFocus(Qt::OtherFocusReason);
}

void DatePickerField::setButtonShown(bool shown)
{
    if (button_)
        button_->setVisible(shown || always_);
}

bool DatePickerField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Coming back to a window whose focus the box held is no entering of the box.
            if (!restoring_ && !(windowChange(event) && held_))
                setButtonShown(true);
            held_ = false;
            break;
        case QEvent::FocusOut:
            if (windowChange(event))
                held_ = true;
            else if (QApplication::focusWidget() != button_)
                setButtonShown(false);
            break;
        default:
            break;
        }
    } else if (watched == button_ && event->type() == QEvent::FocusOut) {
        // Leaving the button for anything but its box is leaving the field.
        if (!windowChange(event) && QApplication::focusWidget() != box_)
            setButtonShown(false);
    }
    return false;
}

DatePickerField *attachDatePicker(QLineEdit *box, Session &session,
                                  const DatePickerOptions &options)
{
    if (auto *existing = box->findChild<DatePickerField *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new DatePickerField(box, session, options);
}

int attachDatePickers(QWidget *root, Session &session, const QString &form)
{
    int attached = 0;
    for (const Member &m : Members) {
        if (form != QLatin1String(m.form))
            continue;
        QLineEdit *box = findNamed<QLineEdit>(root, m.box);
        if (!box)
            continue; // that tab or dialog is not built
        DatePickerOptions options;
        options.nextFocus = findNamed<QWidget>(root, m.next);
        options.button = findNamed<QAbstractButton>(root, m.button);
        options.buttonName = QLatin1String(m.button);
        options.alwaysVisible = m.alwaysVisible;
        attachDatePicker(box, session, options);
        ++attached;
    }
    return attached;
}
