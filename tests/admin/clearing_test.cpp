/*
 * Tests clearing dated records through the catalogue tab's clearing dialog. The fixture fills
 * three tables with the same five timestamps and adds one stock row. clear() queues a handler that
 * fills the two date boxes and presses the confirm button, then presses the tab button that shows
 * the dialog. left() reads back which timestamps survived. The tests cover the default range,
 * cancel, refusals that delete nothing, a rollback when one table's delete fails, and
 * clearingBound's parsing of a date with or without a time.
 */
#include "fixture.h"

#include "admin/clearingdialog.h"
#include "data/errors.h"
#include "domain/admin/clearing.h"
#include "masterdata/cataloguetab.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace
{

// The clearing dialog opened from its tab button over money records, headers and lines dated
// around a range, and one stock row.
class ClearingTest : public ProgramTest
{
protected:
    ClearingTest()
    {
        tab = new CatalogueTab(p.session, &window);
        // Each timestamp goes into the money table, the header table and the line table alike, so
        // left() can show that one range clears all three; the stock row in x_jxcb is a control
        // that no clearing may touch.
        for (const char *when :
             {"2024-12-05 00:00:00", "2024-12-06 00:00:00", "2025-01-05 00:00:00",
              "2025-01-05 09:00:00", "2025-01-06 00:00:00"}) {
            const QString w = QString::fromLatin1(when);
            p.sql("insert into x_hkb(zddh,djrq,bz) values('" + w + "','" + w + "','应收款')");
            p.sql("insert into x_djhzb(djh,drq) values('" + w + "','" + w + "')");
            p.sql("insert into x_djmxb(djh,drq) values('" + w + "','" + w + "')");
        }
        p.sql("insert into x_jxcb(spmc,sl) values('维生素C',7)");
    }

    // Opens the dialog from "清除单据数据", sets the range (unless null) and clicks "确定".
    int clear(const char *from, const char *to)
    {
        // Stays -1 if no dialog is shown; the handler runs while the tab button's click is
        // handled, so result is already set when clear returns.
        int result = -1;
        p.prompter.dialogs.push_back([&](QDialog &d) {
            // A null bound leaves the box holding the default the dialog filled in, which is how
            // the default-range test runs.
            if (from)
                named<QLineEdit>(&d, "Edit1")->setText(QString::fromUtf8(from));
            if (to)
                named<QLineEdit>(&d, "Edit2")->setText(QString::fromUtf8(to));
            QTest::mouseClick(named<QPushButton>(&d, "BitBtn1"), Qt::LeftButton);
            // Read right after the click: a refused input keeps the dialog open, so the result
            // stays Rejected, while a finished clearing gives Accepted.
            result = d.result();
            return result;
        });
        QTest::mouseClick(named<QToolButton>(tab, "SpeedButton1"), Qt::LeftButton);
        return result;
    }
    // The dates of the rows left in each table, "|" between tables.
    QString left()
    {
        return p.scalar("select (select group_concat(zddh,',') from x_hkb) || '|' || "
                        "(select group_concat(djh,',') from x_djhzb) || '|' || "
                        "(select group_concat(djh,',') from x_djmxb)");
    }

    QWidget window;
    CatalogueTab *tab;
};

// Every timestamp the fixture inserts, which is what each table should hold when nothing is
// cleared.
const char *const All = "2024-12-05 00:00:00,2024-12-06 00:00:00,2025-01-05 00:00:00,"
                        "2025-01-05 09:00:00,2025-01-06 00:00:00";

} // namespace

TEST_F(ClearingTest, DefaultRangeIsTheLastThirtyDaysAndClearsDocumentsAndMoneyOnly)
{
    p.prompter.answers = {true};
    // Both bounds keep their defaults, which CaptionsAndCancel shows as 2024-12-06 and 2025-01-05,
    // thirty days apart.
    EXPECT_EQ(clear(nullptr, nullptr), QDialog::Accepted);
    // The prompter records every prompt in order: first the dialog itself, then the confirmation
    // question, then the success message.
    const auto &dialogRecord = p.prompter.records.front();
    EXPECT_EQ(dialogRecord.caption, "清除数据");
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要清除本日期段的数据吗？"});
    EXPECT_EQ(p.prompter.records[1].caption, "询问");
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据清除成功！"});
    // 2024-12-06 .. 2025-01-05 at midnight: a later time on the last day stays.
    const QString kept = "2024-12-05 00:00:00,2025-01-05 09:00:00,2025-01-06 00:00:00";
    // Both bounds are inclusive: the 12-06 00:00 and 01-05 00:00 rows go, leaving three of the
    // five in each table.
    EXPECT_EQ(left(), kept + "|" + kept + "|" + kept);
    EXPECT_EQ(p.scalar("select sl from x_jxcb"), "7.0"); // stock stays as the documents left it
}

TEST_F(ClearingTest, CaptionsAndCancel)
{
    // Counts rejected signals, so a cancel that closed the dialog twice or not at all fails the
    // check below.
    int closed = 0;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        const std::pair<QAbstractButton *, const char *> buttons[] = {
            {named<QPushButton>(&d, "BitBtn1"), "确定"},
            {named<QPushButton>(&d, "BitBtn2"), "取消"},
            {named<QPushButton>(&d, "BitBtn3"), ">>>"},
            {named<QPushButton>(&d, "BitBtn4"), ">>>"}};
        for (const auto &[button, text] : buttons)
            EXPECT_EQ(button->text(), text);
        // The two ">>>" buttons exist but stay hidden.
        EXPECT_TRUE(named<QPushButton>(&d, "BitBtn3")->isHidden());
        EXPECT_TRUE(named<QPushButton>(&d, "BitBtn4")->isHidden());
        EXPECT_EQ(named<QLabel>(&d, "Label1")->text(), "清除日期从");
        EXPECT_EQ(named<QLabel>(&d, "Label2")->text(), "到");
        EXPECT_EQ(named<QLineEdit>(&d, "Edit1")->text(), "2024-12-06");
        EXPECT_EQ(named<QLineEdit>(&d, "Edit2")->text(), "2025-01-05");
        QObject::connect(&d, &QDialog::rejected, [&] { ++closed; });
        QTest::mouseClick(named<QPushButton>(&d, "BitBtn2"), Qt::LeftButton);
        return d.result();
    });
    // No answers are queued because cancelling must close the dialog before any confirmation
    // question is asked.
    QTest::mouseClick(named<QToolButton>(tab, "SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(p.prompter.questions().isEmpty());
    EXPECT_EQ(left(), QString(All) + "|" + All + "|" + All);
}

TEST_F(ClearingTest, TimeOfDayWidensTheLastDay)
{
    p.prompter.answers = {true};
    // "2025-1-5" reads as 2025-01-05 00:00, and the upper bound 23:59:59 takes both the 00:00 and
    // 09:00 rows of that day, while 12-05, 12-06 and 01-06 stay.
    clear("2025-1-5", "2025-01-05 23:59:59");
    const QString kept = "2024-12-05 00:00:00,2024-12-06 00:00:00,2025-01-06 00:00:00";
    EXPECT_EQ(left(), kept + "|" + kept + "|" + kept);
}

TEST_F(ClearingTest, RefusalsDeleteNothingAndKeepTheDialogOpen)
{
    struct Case {
        const char *name, *from, *to;
        bool answer;
        QStringList messages, errors;
        int questions;
    };
    // Empty boxes give a message and bad dates an error, both before any question; only a valid
    // range answered No reaches the question.
    const Case cases[] = {
        {"empty from", "", "2025-01-05", true, {"日期不能为空！"}, {}, 0},
        {"empty to", "2024-12-01", "", true, {"日期不能为空！"}, {}, 0},
        {"answered No", "2024-12-01", "2025-01-31", false, {}, {}, 1},
        {"not a date", "2024-13-01", "2025-01-31", true, {}, {"“2024-13-01”不是有效的日期"}, 0},
        {"not a date either", "2024-12-01", "tomorrow", true, {}, {"“tomorrow”不是有效的日期"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case so that messages, errors and questions belong to that case alone; the
        // tables need no reset because no case deletes anything.
        p.prompter.clear();
        p.prompter.answers = {c.answer};
        EXPECT_EQ(clear(c.from, c.to), QDialog::Rejected);
        EXPECT_EQ(p.prompter.messages(), c.messages);
        EXPECT_EQ(p.prompter.errors(), c.errors);
        EXPECT_EQ(p.prompter.questions().size(), c.questions);
        EXPECT_EQ(left(), QString(All) + "|" + All + "|" + All);
    }
}

TEST_F(ClearingTest, AFailingDeleteUndoesTheWholeClearing)
{
    // Aborts every delete on x_djmxb; since all three tables still hold All afterwards, any
    // deletes done before it were undone with it.
    p.sql("create trigger keep_lines before delete on x_djmxb begin select raise(abort, 'locked'); "
          "end");
    p.prompter.answers = {true};
    EXPECT_EQ(clear("2024-01-01", "2025-12-31"), QDialog::Rejected);
    // No success message follows the failure, and the dialog result is Rejected.
    EXPECT_EQ(p.prompter.messages(), QStringList());
    ASSERT_EQ(p.prompter.errors().size(), 1);
    EXPECT_TRUE(p.prompter.errors()[0].contains("locked"));
    EXPECT_EQ(left(), QString(All) + "|" + All + "|" + All);
}

TEST(ClearingBound, ReadsADateWithOrWithoutATime)
{
    const QDate d(2025, 1, 5);
    EXPECT_EQ(clearingBound("2025-01-05"), QDateTime(d, QTime(0, 0)));
    EXPECT_EQ(clearingBound(" 2025-1-5 "), QDateTime(d, QTime(0, 0)));
    EXPECT_EQ(clearingBound("2025-01-05 7:05"), QDateTime(d, QTime(7, 5)));
    EXPECT_EQ(clearingBound("2025-01-05 23:59:59"), QDateTime(d, QTime(23, 59, 59)));
    // Refused inputs are empty text, a day the month lacks, hour 24, a day-first format, and
    // trailing characters after a valid date.
    for (const char *bad : {"", "2025-02-30", "2025-01-05 24:00", "05.01.2025", "2025-01-05x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(clearingBound(QString::fromLatin1(bad)), AppError);
    }
}
