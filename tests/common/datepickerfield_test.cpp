#include "common/datepickerfield.h"
#include "common/tbrdateform.h"
#include "data/errors.h"
#include "fixture.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A window of line edits with these names, shown and active so focus moves as for a user.
std::vector<QLineEdit *> showForm(QWidget &form, std::initializer_list<const char *> names)
{
    auto *layout = new QHBoxLayout(&form);
    std::vector<QLineEdit *> boxes;
    for (const char *name : names) {
        boxes.push_back(new QLineEdit(&form));
        boxes.back()->setObjectName(name);
        layout->addWidget(boxes.back());
    }
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return boxes;
}

// A few boxes of the main window, laid out as a tab would, with the fields attached.
class DateFields : public ProgramTest {
protected:
    DateFields()
    {
        existing = new QPushButton(QStringLiteral(">>>"), &root);
        existing->setObjectName("BitBtn6");
        showForm(root, {"Edit14", "Edit15", "Edit1", "Edit3", "Edit2"});
        root.layout()->addWidget(existing);
        box("Edit2")->setFocus();
        attached = attachDatePickers(&root, p.session);
    }

    QLineEdit *box(const char *name) { return root.findChild<QLineEdit *>(name); }
    QAbstractButton *button(const char *name) { return root.findChild<QAbstractButton *>(name); }
    QWidget *focused() { return QApplication::focusWidget(); }

    // The next calendar run: moves it with its own buttons, then ends with result.
    void answer(int result, std::initializer_list<const char *> clicks = {})
    {
        std::vector<const char *> names(clicks);
        p.prompter.dialogs.push_back([this, result, names](QDialog &d) {
            auto &form = dynamic_cast<TBrDateForm &>(d);
            opened = form.GetPickedDate();
            for (const char *name : names)
                form.findChild<QAbstractButton *>(name)->click();
            return result;
        });
    }

    QWidget root;
    QPushButton *existing = nullptr;
    int attached = 0;
    QDate opened;
};

} // namespace

TEST_F(DateFields, AttachesTheBoxesOfTheFormThatExist)
{
    EXPECT_EQ(attached, 3); // Edit14, Edit15, Edit1; Edit3 and Edit2 are no date boxes here
    ASSERT_TRUE(button("BitBtn18") && button("BitBtn19"));
    EXPECT_EQ(button("BitBtn18")->text(), ">>>");
    EXPECT_EQ(button("BitBtn6"), existing); // the form's own button is used, not doubled
    for (const char *name : {"BitBtn18", "BitBtn19", "BitBtn6"})
        EXPECT_FALSE(button(name)->isVisible()) << name;
    EXPECT_EQ(box("Edit3")->findChildren<QToolButton *>().size(), 0);
    EXPECT_EQ(box("Edit2")->findChildren<QToolButton *>().size(), 0);

    // Attaching again changes nothing.
    auto *field = box("Edit14")->findChild<DatePickerField *>();
    EXPECT_EQ(attachDatePicker(box("Edit14"), p.session), field);
    attachDatePickers(&root, p.session);
    EXPECT_EQ(box("Edit14")->findChildren<QToolButton *>().size(), 1);
}

TEST_F(DateFields, ButtonShowsWhileItsBoxHasTheFocus)
{
    box("Edit14")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(button("BitBtn18")->isVisible());
    EXPECT_FALSE(button("BitBtn19")->isVisible());

    QTest::keyClick(box("Edit14"), Qt::Key_Tab);
    EXPECT_EQ(focused(), box("Edit15"));
    EXPECT_FALSE(button("BitBtn18")->isVisible());
    EXPECT_TRUE(button("BitBtn19")->isVisible());

    box("Edit1")->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(button("BitBtn19")->isVisible());
    EXPECT_TRUE(existing->isVisible());
}

TEST_F(DateFields, ChosenDateGoesIntoTheBoxAndTheFocusToTheToBox)
{
    box("Edit14")->setText("2020-06-01");
    box("Edit14")->setFocus(Qt::MouseFocusReason);
    answer(QDialog::Accepted, {"PrevMonthBtn"});
    QTest::mouseClick(button("BitBtn18"), Qt::LeftButton);

    EXPECT_EQ(opened, QDate(2025, 1, 5)); // the calendar opens on today, not on the box's date
    EXPECT_EQ(box("Edit14")->text(), "2024-12-05");
    EXPECT_EQ(focused(), box("Edit15"));
    EXPECT_FALSE(button("BitBtn18")->isVisible());
    EXPECT_TRUE(button("BitBtn19")->isVisible());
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
    EXPECT_FALSE(existing->isVisible());
}

TEST_F(DateFields, CancelOrAnErrorLeavesTheBoxAsItWas)
{
    box("Edit14")->setText("2024-2-30");
    box("Edit14")->setFocus(Qt::MouseFocusReason);
    answer(QDialog::Rejected, {"NextMonthBtn"});
    QTest::mouseClick(button("BitBtn18"), Qt::LeftButton);
    EXPECT_EQ(box("Edit14")->text(), "2024-2-30");
    EXPECT_EQ(focused(), box("Edit14"));
    EXPECT_FALSE(button("BitBtn18")->isVisible());

    box("Edit15")->setFocus(Qt::MouseFocusReason);
    p.prompter.dialogs.push_back([](QDialog &) -> int { throw AppError("日期控件出错"); });
    QTest::mouseClick(button("BitBtn19"), Qt::LeftButton);
    EXPECT_EQ(p.prompter.errors(), QStringList{"日期控件出错"});
    EXPECT_EQ(box("Edit15")->text(), "");
    EXPECT_FALSE(button("BitBtn19")->isVisible());
}

TEST_F(ProgramTest, MoneyEntryDialogsShowTheirButtonAllTheTime)
{
    QWidget dialog;
    const auto boxes = showForm(dialog, {"Edit10", "Edit11"});
    QLineEdit *edit10 = boxes[0], *other = boxes[1];

    EXPECT_EQ(attachDatePickers(&dialog, p.session, "TFormxzhk"), 1);
    auto *b = dialog.findChild<QAbstractButton *>("BitBtn1");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isVisible());
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(b->isVisible());
    p.prompter.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(edit10->text(), "2025-01-05");
    EXPECT_TRUE(b->isVisible());
}

TEST_F(ProgramTest, OneBoxAttachedOnItsOwn)
{
    QWidget form;
    const auto boxes = showForm(form, {"dateFrom", "dateTo"});
    QLineEdit *from = boxes[0], *to = boxes[1];

    from->setFocus(Qt::TabFocusReason);
    DatePickerField *field = attachDatePicker(from, p.session, {.nextFocus = to});
    ASSERT_TRUE(field->button()->isVisible()); // the box has the focus already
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
    WidgetPrompter real;
    p.session.prompter = &real;
    box("Edit15")->setFocus(Qt::MouseFocusReason);
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TBrDateForm *>(QApplication::activeModalWidget());
        if (form)
            form->findChild<QAbstractButton *>("OKBtn")->click();
    });
    QTest::mouseClick(button("BitBtn19"), Qt::LeftButton);
    QApplication::setActiveWindow(&root);
    QTest::qWait(50);
    EXPECT_EQ(box("Edit15")->text(), "2025-01-05");
    EXPECT_FALSE(button("BitBtn19")->isVisible());
    EXPECT_EQ(root.focusWidget(), box("Edit15"));
}
