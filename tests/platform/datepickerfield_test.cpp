/*
 * Checks the calendar pickers attached to date line edits: which boxes of a named form get a
 * button, when that button shows, what a chosen date writes into the box, where the focus goes
 * next, and that a cancel or an error leaves the box alone. Each test builds a shown, active
 * window of named line edits, attaches pickers, then drives them with real focus changes and
 * clicks. A calendar run is scripted by queuing a callback on the fixture's prompter before the
 * click. The callback receives the CalendarDialog, may click its buttons, and returns the dialog
 * result.
 */
#include "data/errors.h"
#include "fixture.h"
#include "platform/calendardialog.h"
#include "platform/datepickerfield.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace
{

// A window of line edits with these names, shown and active so focus moves as for a user.
std::vector<QLineEdit *> showForm(QWidget &form, const std::vector<const char *> &names)
{
    // The layout and every box are parented to form, so the returned pointers live exactly as long
    // as form does.
    auto *layout = new QHBoxLayout(&form);
    std::vector<QLineEdit *> boxes;
    for (const char *name : names) {
        boxes.push_back(new QLineEdit(&form));
        boxes.back()->setObjectName(name);
        layout->addWidget(boxes.back());
    }
    form.show();
    // Focus-in and focus-out events, which show and hide the picker buttons, reach the boxes only
    // once the window is active; the wait makes that hold before any test moves the focus.
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return boxes;
}

// A few boxes of the main window, laid out as a tab would, with the fields attached.
class DateFields : public ProgramTest
{
protected:
    // Edit3 and Edit2 have no pickers in this form's table, so they show that attaching skips
    // boxes it does not know.
    DateFields()
    {
        // A BitBtn6 made before attaching stands for a button the form already has, so the tests
        // can check that attaching reuses it instead of adding another.
        existing = new QPushButton(QStringLiteral(">>>"), &root);
        existing->setObjectName("BitBtn6");
        showForm(root, {"Edit14", "Edit15", "Edit1", "Edit3", "Edit2"});
        // Added after showForm, because showForm is what gives root its layout.
        root.layout()->addWidget(existing);
        // The focus starts on a box with no picker, so every picker button begins hidden.
        box("Edit2")->setFocus();
        attached = attachDatePickers(&root, p.session);
    }

    QLineEdit *box(const char *name) { return root.findChild<QLineEdit *>(name); }
    QAbstractButton *button(const char *name) { return root.findChild<QAbstractButton *>(name); }
    // The widget the whole application sends key input to, not only the one inside root.
    QWidget *focused() { return QApplication::focusWidget(); }

    // The next calendar run: moves it with its own buttons, then ends with result.
    void answer(int result, std::initializer_list<const char *> clicks = {})
    {
        // Copied into a vector because an initializer_list's elements end with this call, while
        // the callback runs later, when the button is clicked.
        std::vector<const char *> names(clicks);
        // Must be queued before the click that opens the calendar, or the prompter has no answer
        // for it.
        p.prompter.dialogs.push_back([this, result, names](QDialog &d) {
            // A reference dynamic_cast throws std::bad_cast if the dialog is not a calendar, which
            // fails the test.
            auto &form = dynamic_cast<CalendarDialog &>(d);
            // Read before the clicks, so opened holds the date the calendar first showed, not the
            // one it ends on.
            opened = form.getPickedDate();
            for (const char *name : names)
                form.findChild<QAbstractButton *>(name)->click();
            return result;
        });
    }

    QWidget root;
    QPushButton *existing = nullptr;
    // The count attachDatePickers returned in the constructor.
    int attached = 0;
    QDate opened;
};

} // namespace

TEST_F(DateFields, AttachesTheBoxesOfTheFormThatExist)
{
    EXPECT_EQ(attached, 3); // Edit14, Edit15, Edit1; Edit3 and Edit2 are no date boxes here
    // ASSERT ends the test here, so a missing button is never dereferenced below.
    ASSERT_TRUE(button("BitBtn18") && button("BitBtn19"));
    EXPECT_EQ(button("BitBtn18")->text(), ">>>");
    EXPECT_EQ(button("BitBtn6"), existing); // the form's own button is used, not doubled
    // All hidden because the focus is on Edit2, which has no picker.
    for (const char *name : {"BitBtn18", "BitBtn19", "BitBtn6"})
        EXPECT_FALSE(button(name)->isVisible()) << name;
    // A picker puts one QToolButton inside its box, as Edit14's count below shows; boxes without
    // pickers have none.
    EXPECT_EQ(box("Edit3")->findChildren<QToolButton *>().size(), 0);
    EXPECT_EQ(box("Edit2")->findChildren<QToolButton *>().size(), 0);

    // Attaching again changes nothing.
    auto *field = box("Edit14")->findChild<DatePickerField *>();
    // Attaching a box that already has a field returns that same field instead of making a second
    // one.
    EXPECT_EQ(attachDatePicker(box("Edit14"), p.session), field);
    attachDatePickers(&root, p.session);
    // Still one tool button after both the single and the whole-form attach were repeated.
    EXPECT_EQ(box("Edit14")->findChildren<QToolButton *>().size(), 1);
}

TEST_F(DateFields, ButtonShowsWhileItsBoxHasTheFocus)
{
    // Only the focused box's button is visible; its partner stays hidden.
    box("Edit14")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(button("BitBtn18")->isVisible());
    EXPECT_FALSE(button("BitBtn19")->isVisible());

    // A real Tab key moves the focus along creation order, from Edit14 to Edit15, and the visible
    // button follows it.
    QTest::keyClick(box("Edit14"), Qt::Key_Tab);
    EXPECT_EQ(focused(), box("Edit15"));
    EXPECT_FALSE(button("BitBtn18")->isVisible());
    EXPECT_TRUE(button("BitBtn19")->isVisible());

    box("Edit1")->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(button("BitBtn19")->isVisible());
    // The form's own BitBtn6 shows for Edit1 just as the added buttons do for their boxes.
    EXPECT_TRUE(existing->isVisible());
}

TEST_F(DateFields, ChosenDateGoesIntoTheBoxAndTheFocusToTheToBox)
{
    box("Edit14")->setText("2020-06-01");
    box("Edit14")->setFocus(Qt::MouseFocusReason);
    // One month back from the opening date, then Accepted.
    answer(QDialog::Accepted, {"PrevMonthBtn"});
    QTest::mouseClick(button("BitBtn18"), Qt::LeftButton);

    EXPECT_EQ(opened, QDate(2025, 1, 5)); // the calendar opens on today, not on the box's date
    // The opening date one month earlier, written as yyyy-MM-dd; the box's old text played no
    // part.
    EXPECT_EQ(box("Edit14")->text(), "2024-12-05");
    // Edit14 is a from box, so the focus moves on to its to box, which hides Edit14's button and
    // shows Edit15's.
    EXPECT_EQ(focused(), box("Edit15"));
    EXPECT_FALSE(button("BitBtn18")->isVisible());
    EXPECT_TRUE(button("BitBtn19")->isVisible());
    // Exactly one dialog went through the prompter, carrying the field's caption.
    ASSERT_EQ(p.prompter.records.size(), 1u);
    EXPECT_EQ(p.prompter.records[0].caption, "选择日期");

    // A "to" box keeps the focus itself; its button hides all the same.
    answer(QDialog::Accepted, {"nextyear"});
    QTest::mouseClick(button("BitBtn19"), Qt::LeftButton);
    EXPECT_EQ(box("Edit15")->text(), "2026-01-05");
    EXPECT_EQ(focused(), box("Edit15"));
    EXPECT_FALSE(button("BitBtn19")->isVisible());
}

TEST_F(DateFields, FormButtonBesideTheBoxWorksTheSame)
{
    box("Edit1")->setFocus(Qt::MouseFocusReason);
    answer(QDialog::Accepted);
    QTest::mouseClick(existing, Qt::LeftButton); // takes the focus: the button stays up
    EXPECT_EQ(box("Edit1")->text(), "2025-01-05");
    EXPECT_EQ(focused(), box("Edit3")); // the box after the sales date
    // Hidden once the focus has moved on to Edit3, even though the click had kept the button up.
    EXPECT_FALSE(existing->isVisible());
}

TEST_F(DateFields, CancelOrAnErrorLeavesTheBoxAsItWas)
{
    // Not a valid date; a cancel must leave it unchanged.
    box("Edit14")->setText("2024-2-30");
    box("Edit14")->setFocus(Qt::MouseFocusReason);
    // The month move inside the calendar must not reach the box when the result is Rejected.
    answer(QDialog::Rejected, {"NextMonthBtn"});
    QTest::mouseClick(button("BitBtn18"), Qt::LeftButton);
    EXPECT_EQ(box("Edit14")->text(), "2024-2-30");
    // A cancel leaves the focus in the box instead of moving it on.
    EXPECT_EQ(focused(), box("Edit14"));
    EXPECT_FALSE(button("BitBtn18")->isVisible());

    box("Edit15")->setFocus(Qt::MouseFocusReason);
    // The calendar run throws; the field reports the error through the prompter instead of letting
    // it escape the click.
    p.prompter.dialogs.push_back([](QDialog &) -> int { throw AppError("日期控件出错"); });
    QTest::mouseClick(button("BitBtn19"), Qt::LeftButton);
    EXPECT_EQ(p.prompter.errors(), QStringList{"日期控件出错"});
    // Edit15 was empty before the failed run and stays empty.
    EXPECT_EQ(box("Edit15")->text(), "");
    EXPECT_FALSE(button("BitBtn19")->isVisible());
}

TEST_F(ProgramTest, MoneyEntryDialogsShowTheirButtonAllTheTime)
{
    QWidget dialog;
    const auto boxes = showForm(dialog, {"Edit10", "Edit11"});
    QLineEdit *edit10 = boxes[0], *other = boxes[1];

    // The form name selects a field table; for this dialog only Edit10 gets a picker, so the count
    // is 1.
    EXPECT_EQ(attachDatePickers(&dialog, p.session, "TFormxzhk"), 1);
    auto *b = dialog.findChild<QAbstractButton *>("BitBtn1");
    ASSERT_TRUE(b);
    // Visible even though no box has been focused since attaching.
    EXPECT_TRUE(b->isVisible());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(b->isVisible());
    p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(edit10->text(), "2025-01-05");
    // Still visible after a date is chosen; for these dialogs the focus move is not checked.
    EXPECT_TRUE(b->isVisible());
}

TEST_F(ProgramTest, OneBoxAttachedOnItsOwn)
{
    QWidget form;
    const auto boxes = showForm(form, {"dateFrom", "dateTo"});
    QLineEdit *from = boxes[0], *to = boxes[1];

    from->setFocus(Qt::TabFocusReason);
    // Attached on its own, with an option naming the box that takes the focus after a choice.
    DatePickerField *field = attachDatePicker(from, p.session, {.nextFocus = to});
    ASSERT_TRUE(field->button()->isVisible());                     // the box has the focus already
    EXPECT_LE(field->button()->geometry().right(), from->width()); // inside the box's right end
    p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    QTest::mouseClick(field->button(), Qt::LeftButton);
    EXPECT_EQ(from->text(), "2025-01-05");
    EXPECT_TRUE(to->hasFocus());
}

// With the real modal run the window loses and regains activation around the calendar; that
// must not bring the button back after it has hidden.
TEST_F(DateFields, RealModalRunLeavesTheButtonHiddenAfterwards)
{
    // Runs the CalendarDialog modally for real instead of through queued callbacks.
    WidgetPrompter real;
    p.session.prompter = &real;
    box("Edit15")->setFocus(Qt::MouseFocusReason);
    // A zero timer fires from inside the dialog's own event loop once it is running, and presses
    // OK.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<CalendarDialog *>(QApplication::activeModalWidget());
        // With no modal calendar up nothing is clicked, and the checks below fail instead of
        // hanging here.
        if (form)
            form->findChild<QAbstractButton *>("OKBtn")->click();
    });
    QTest::mouseClick(button("BitBtn19"), Qt::LeftButton);
    // Reactivates root after the dialog closes; this activation change must not bring the button
    // back.
    QApplication::setActiveWindow(&root);
    // Processes events until the focus is back in Edit15, or until qWaitFor times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return root.focusWidget() == box("Edit15"); }));
    EXPECT_EQ(box("Edit15")->text(), "2025-01-05");
    EXPECT_FALSE(button("BitBtn19")->isVisible());
    EXPECT_EQ(root.focusWidget(), box("Edit15"));
}

// Every date field of every form: its button, its box and the box that gets the focus after a
// date is chosen (none: the box keeps it). The money-entry dialogs show their button always.
TEST_F(ProgramTest, EveryDateFieldOfEveryForm)
{
    struct Field {
        const char *button, *box, *next;
    };
    struct Form {
        const char *name;
        bool alwaysVisible;
        std::vector<Field> fields;
    };
    // Shared by both reconciliation forms, which have the same four fields.
    const std::vector<Field> reconciliation = {{"BitBtn7", "Edit2", "Edit3"},
                                               {"BitBtn8", "Edit3", nullptr},
                                               {"BitBtn14", "Edit6", "Edit7"},
                                               {"BitBtn15", "Edit7", nullptr}};
    const Form forms[] = {
        {"TFormmain",
         false,
         {{"BitBtn6", "Edit1", "Edit3"},       {"BitBtn37", "Edit37", "Edit33"},
          {"BitBtn71", "Edit73", "ComboBox6"}, {"BitBtn78", "Edit81", "Edit83"},
          {"BitBtn109", "Edit97", "Edit96"},   {"BitBtn108", "Edit96", "Edit94"},
          {"BitBtn18", "Edit14", "Edit15"},    {"BitBtn19", "Edit15", nullptr},
          {"BitBtn120", "Edit101", "Edit102"}, {"BitBtn121", "Edit102", nullptr},
          {"BitBtn24", "Edit19", "Edit20"},    {"BitBtn25", "Edit20", nullptr},
          {"BitBtn34", "Edit34", "Edit35"},    {"BitBtn35", "Edit35", nullptr},
          {"BitBtn49", "Edit55", "Edit56"},    {"BitBtn50", "Edit56", nullptr},
          {"BitBtn40", "Edit39", "Edit40"},    {"BitBtn41", "Edit40", nullptr},
          {"BitBtn54", "Edit60", "Edit61"},    {"BitBtn57", "Edit61", nullptr},
          {"BitBtn62", "Edit64", "Edit65"},    {"BitBtn63", "Edit65", nullptr},
          {"BitBtn87", "erq1", "erq2"},        {"BitBtn88", "erq2", "cbywy"},
          {"BitBtn75", "Edit76", "Edit77"},    {"BitBtn91", "Edit77", nullptr},
          {"BitBtn99", "Edit79", "Edit80"},    {"BitBtn100", "Edit80", nullptr}}},
        {"TFormcwskgl", false, reconciliation},
        {"TFormcwskgl_fk", false, reconciliation},
        {"TFormckpd", false, {{"BitBtn5", "Edit2", "Edit3"}, {"BitBtn6", "Edit3", nullptr}}},
        {"TFormqcsj", false, {{"BitBtn3", "Edit1", "Edit2"}, {"BitBtn4", "Edit2", nullptr}}},
        {"TFormxzhk", true, {{"BitBtn1", "Edit10", nullptr}}},
        {"TFormxzsr", true, {{"BitBtn3", "Edit3", nullptr}}},
        {"TFormxzzc", true, {{"BitBtn3", "Edit3", nullptr}}},
    };
    // Totals the fields over every form; the total is checked at the end.
    size_t buttons = 0;
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        // A box without a picker, first in the row, used to take the focus away from each date
        // box.
        std::vector<const char *> names{"other"};
        // Collects each box and next box once. A nullptr next is skipped, and qstrcmp compares the
        // text because equal literals need not share an address.
        for (const Field &f : form.fields)
            for (const char *name : {f.box, f.next})
                if (name && std::find_if(names.begin(), names.end(), [&](const char *n) {
                                return qstrcmp(n, name) == 0;
                            }) == names.end())
                    names.push_back(name);
        // A fresh window per form, holding only the boxes its table names plus other.
        QWidget window;
        showForm(window, names);
        ASSERT_EQ(attachDatePickers(&window, p.session, form.name), int(form.fields.size()));
        buttons += form.fields.size();
        auto *other = window.findChild<QLineEdit *>("other");

        for (const Field &f : form.fields) {
            SCOPED_TRACE(f.button);
            auto *box = window.findChild<QLineEdit *>(f.box);
            auto *b = window.findChild<QAbstractButton *>(f.button);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->text(), ">>>");
            // The focus goes elsewhere first, so the button shows here only for the always-visible
            // forms.
            other->setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(b->isVisible(), form.alwaysVisible);
            box->setFocus(Qt::MouseFocusReason);
            EXPECT_TRUE(b->isVisible());

            // Cleared so the accepted date is what the box ends up holding.
            box->clear();
            p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(box->text(), "2025-01-05");
            EXPECT_EQ(b->isVisible(), form.alwaysVisible);
            if (!form.alwaysVisible) {
                // A nullptr next means the box itself keeps the focus.
                QWidget *next = f.next ? window.findChild<QWidget *>(f.next) : box;
                EXPECT_EQ(QApplication::focusWidget(), next);
            }
        }
    }
    // 28 fields of the main window, 4 for each reconciliation form, 2 for each of the next two
    // forms and 1 for each of the last three: 28 + 8 + 4 + 3 = 43.
    EXPECT_EQ(buttons, 43u);
}
