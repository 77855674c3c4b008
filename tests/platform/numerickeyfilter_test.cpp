/*
 * Checks that numeric filtering keeps only ASCII digits, minus, dot and backspace: on single
 * characters through filterNumericKey, and on a QLineEdit with NumericKeyFilter installed, where
 * refused typed or input-method text never arrives but editing keys, shortcuts and Enter still
 * work.
 */
#include "platform/numerickeyfilter.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(filterNumericKey, KeepsOnlyTheCharactersOfANumber)
{
    for (QChar c : QStringLiteral("0123456789-.\b")) {
        QChar k = c;
        filterNumericKey(k);
        EXPECT_EQ(k, c) << int(c.unicode());
    }
    // Full-width digits and punctuation are refused too; a refused character is set to null.
    for (QChar c : QStringLiteral("a e+, \r\n\t\x1b\x7f中１．／")) {
        QChar k = c;
        filterNumericKey(k);
        EXPECT_TRUE(k.isNull()) << int(c.unicode());
    }
}

class NumericBox : public ::testing::Test
{
protected:
    // The filter is installed in the fixture's constructor, so each test's box already filters
    // before any key is typed.
    NumericBox() { NumericKeyFilter::install(&box); }
    QLineEdit box;
};

TEST_F(NumericBox, TypedCharactersOutsideANumberAreRefused)
{
    // "-" and "." pass anywhere and any number of times; the number is checked on conversion.
    QTest::keyClicks(&box, "-12.5a b+,-.e3");
    EXPECT_EQ(box.text(), "-12.5-.3");
}

TEST_F(NumericBox, EditingKeysKeepWorking)
{
    QTest::keyClicks(&box, "1234");
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClick(&box, Qt::Key_Right);
    QTest::keyClicks(&box, "9");
    // 1234, then Backspace gives 123; Home then Delete drops the 1 to give 23; Right moves past
    // the 2, so the 9 lands between 2 and 3.
    EXPECT_EQ(box.text(), "293");

    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "293");
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "293");

    QApplication::clipboard()->setText("0.5");
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "2930.5");
}

TEST_F(NumericBox, EnterStillReachesTheBox)
{
    QSignalSpy returns(&box, &QLineEdit::returnPressed);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Enter);
    EXPECT_EQ(returns.count(), 2);
    EXPECT_EQ(box.text(), "");
}

TEST_F(NumericBox, InputMethodTextIsFilteredToo)
{
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("１2中3.元"));
    QApplication::sendEvent(&box, &commit);
    // The full-width 1 and both Chinese characters are dropped from the commit, leaving 23.
    EXPECT_EQ(box.text(), "23.");
}
