/*
 * Drives a CalendarDialog through child widgets found by object name and simulated clicks and
 * keys, and checks the picked date against the labels nf, yf and rq. The button tests build a
 * fresh dialog for each case and never show it. The ShownDateForm fixture shows and activates the
 * dialog first, so focus, double clicks and keys on the calendar's inner table view act as they
 * would for a user.
 */
#include "platform/calendardialog.h"
#include "platform/keyboard.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

QString shown(CalendarDialog &f)
{
    auto text = [&](const char *name) { return f.findChild<QLabel *>(name)->text(); };
    // Joins year, month and day with dashes and no zero padding, so 5 January 2025 reads
    // "2025-1-5".
    return text("nf") + "-" + text("yf") + "-" + text("rq");
}

void click(CalendarDialog &f, const char *button)
{
    // Looks the button up as QAbstractButton, so both the tool buttons and the push buttons match.
    QTest::mouseClick(f.findChild<QAbstractButton *>(button), Qt::LeftButton);
}

} // namespace

TEST(CalendarDialog, OpensOnTodayWithItsCaptions)
{
    CalendarDialog f(QDate(2025, 1, 5));
    EXPECT_EQ(f.windowTitle(), "选择日期");
    EXPECT_EQ(f.getPickedDate(), QDate(2025, 1, 5));
    EXPECT_EQ(shown(f), "2025-1-5");
    // The captions carry their & mnemonics, and the cancel caption's trailing space must match
    // exactly.
    const std::pair<const char *, const char *> captions[] = {
        {"prioryear", "上年&P"},    {"nextyear", "下年&N"}, {"PrevMonthBtn", "上月&S"},
        {"NextMonthBtn", "下月&X"}, {"OKBtn", "确定&Y"},    {"cancelBtn", "关闭&C "}};
    for (auto [name, caption] : captions)
        EXPECT_EQ(f.findChild<QAbstractButton *>(name)->text(), caption) << name;
    // The year and month buttons are speed buttons: clicked, never tabbed to.
    for (const char *name : {"prioryear", "nextyear", "PrevMonthBtn", "NextMonthBtn"})
        EXPECT_EQ(f.findChild<QAbstractButton *>(name)->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_TRUE(f.findChild<QPushButton *>("OKBtn")->isDefault());
    EXPECT_EQ(f.findChild<QCalendarWidget *>("Calendar")->firstDayOfWeek(), Qt::Sunday);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
}

// Moving by month or year keeps the day, lowered to the month's last day where needed.
TEST(CalendarDialog, YearAndMonthButtons)
{
    // A date without a counterpart is clamped: 2024-02-29 plus one year gives 2025-02-28, because
    // 2025 has no February 29.
    struct Case {
        QDate from;
        const char *button;
        QDate to;
    } cases[] = {
        {QDate(2024, 3, 31), "PrevMonthBtn", QDate(2024, 2, 29)},
        {QDate(2025, 3, 31), "PrevMonthBtn", QDate(2025, 2, 28)},
        {QDate(2025, 1, 31), "NextMonthBtn", QDate(2025, 2, 28)},
        {QDate(2024, 12, 15), "NextMonthBtn", QDate(2025, 1, 15)},
        {QDate(2025, 1, 5), "PrevMonthBtn", QDate(2024, 12, 5)},
        {QDate(2025, 1, 5), "prioryear", QDate(2024, 1, 5)},
        {QDate(2024, 2, 29), "nextyear", QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), "prioryear", QDate(2023, 2, 28)},
    };
    for (const Case &c : cases) {
        CalendarDialog f(c.from);
        click(f, c.button);
        SCOPED_TRACE(c.from.toString().toStdString() + " " + c.button);
        EXPECT_EQ(f.getPickedDate(), c.to);
        EXPECT_EQ(shown(f), QString("%1-%2-%3").arg(c.to.year()).arg(c.to.month()).arg(c.to.day()));
    }
}

class ShownDateForm : public ::testing::Test
{
protected:
    ShownDateForm() : f(QDate(2025, 1, 5))
    {
        f.show();
        // The window must be active before the calendar's view can hold keyboard focus, which the
        // first fixture test checks.
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        view = f.findChild<QCalendarWidget *>("Calendar")->findChild<QTableView *>();
    }
    // The cell of a day of the shown month.
    QModelIndex cellOf(int day)
    {
        auto *model = view->model();
        // For day 20 of January 2025 there is one match, so its cell centre is the point clicked.
        for (int r = 2; r < model->rowCount(); ++r) // the top rows may hold the previous month
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toInt() == day)
                    return model->index(r, c);
        return {};
    }
    CalendarDialog f;
    QTableView *view = nullptr;
};

TEST_F(ShownDateForm, CalendarHasTheFocusAndDoubleClickAcceptsTheDay)
{
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->hasFocus());
    const QPoint at = view->visualRect(cellOf(20)).center();
    // A single click only moves the shown date, and the dialog stays open until the double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(shown(f), "2025-1-20");
    EXPECT_TRUE(f.isVisible());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.getPickedDate(), QDate(2025, 1, 20));
}

TEST_F(ShownDateForm, EnterMovesToOkBeforeItAccepts)
{
    // Also from a button: Enter moves to OK and clicks nothing on the way.
    installKeyboardRules();
    // Starting from a speed button checks that Enter does not activate the focused button: the
    // date stays 2025-1-5.
    f.findChild<QToolButton *>("prioryear")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(f.findChild<QPushButton *>("OKBtn")->hasFocus());
    EXPECT_EQ(f.getPickedDate(), QDate(2025, 1, 5));
    view->setFocus();
    // Right moves the selection one day, from 5 to 6 January, which the final accepted date
    // confirms.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    // The first Return on the calendar only moves focus to OK, and the second Return, on OK,
    // accepts.
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.findChild<QPushButton *>("OKBtn")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.getPickedDate(), QDate(2025, 1, 6));
}

TEST_F(ShownDateForm, EscapeAndCloseGiveNoDate)
{
    // Escape rejects and hides the dialog, and the dialog is then shown again to try the cancel
    // button.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());

    f.show();
    click(f, "cancelBtn");
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_FALSE(f.isVisible());
}
