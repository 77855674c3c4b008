/*
 * Checks that the program's windows keep still when the focus moves: places snapshots the
 * rectangle of each shown widget, and checkStillUnderFocus waits for these to settle, then focuses
 * each enabled, focusable line edit or combo box and compares a new snapshot, counting the ">>>"
 * buttons that appear inside the boxes. eachPage walks nested tab widgets so that the main-window
 * test reaches inner pages, and the dialog test expects fixed button counts for each form. A last
 * test checks that the windows share one installed Simplified Chinese font family, with set pixel
 * sizes and no bold.
 */
#include "accounts/reconciliationform.h"
#include "admin/clearingdialog.h"
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "fixture.h"
#include "stock/stocktakingform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMap>
#include <QTabWidget>
#include <QTest>

namespace
{

// The place of every shown widget of a window, in window coordinates. The focus buttons
// themselves come and go; they are looked at separately.
QMap<QWidget *, QRect> places(QWidget *window)
{
    QMap<QWidget *, QRect> m;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Hidden widgets and widgets that belong to another top-level window, such as a popup, are
        // left out.
        if (!w->isVisible() || w->window() != window)
            continue;
        // A button whose parent is a line edit is one of the focus buttons, which are left out
        // because they appear and vanish with the focus.
        if (qobject_cast<QAbstractButton *>(w) && qobject_cast<QLineEdit *>(w->parentWidget()))
            continue;
        m.insert(w, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    }
    return m;
}

// Focuses every shown box of the window in turn and checks that nothing moves, and that a
// ">>>" button that shows appears inside the right end of its box. Returns how many focus
// buttons were seen.
int checkStillUnderFocus(QWidget *window, const QString &where)
{
    // The page settles its own layout first: its places stay the same over a turn of events.
    QMap<QWidget *, QRect> before;
    // The loop ends only when two snapshots in a row are equal; the first pass compares against an
    // empty map, so at least two turns are needed.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QApplication::processEvents();
        QMap<QWidget *, QRect> now = places(window);
        const bool same = now == before;
        before = std::move(now);
        return same;
    })) << where.toStdString();
    int buttons = 0;
    for (QWidget *box : before.keys()) {
        if (!qobject_cast<QLineEdit *>(box) && !qobject_cast<QComboBox *>(box))
            continue;
        // Disabled boxes and boxes that cannot take focus are skipped, because setFocus would do
        // nothing there.
        if (!box->isEnabled() || box->focusPolicy() == Qt::NoFocus)
            continue;
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        for (auto *b :
             box->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!b->isVisible() || !b->text().contains(">>>"))
                continue;
            ++buttons;
            const QRect r = b->geometry();
            // The button's geometry is in the box's coordinates; it has to lie inside the box and
            // end within 4 pixels of its right edge.
            EXPECT_TRUE(box->rect().contains(r))
                << where.toStdString() << ' ' << b->objectName().toStdString();
            EXPECT_GE(r.right(), box->width() - 4) << b->objectName().toStdString();
        }
        const QMap<QWidget *, QRect> now = places(window);
        // Only widgets that are still shown are compared; a widget hidden by the focus change is
        // not counted as a move.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (now.contains(it.key())) {
                EXPECT_EQ(now.value(it.key()), it.value())
                    << where.toStdString() << ": " << it.key()->objectName().toStdString()
                    << " moved when " << box->objectName().toStdString() << " took the focus "
                    << QString("%1,%2 %3x%4 -> %5,%6 %7x%8")
                           .arg(it.value().x())
                           .arg(it.value().y())
                           .arg(it.value().width())
                           .arg(it.value().height())
                           .arg(now.value(it.key()).x())
                           .arg(now.value(it.key()).y())
                           .arg(now.value(it.key()).width())
                           .arg(now.value(it.key()).height())
                           .toStdString();
            }
    }
    // Focus goes back to the window so that the last box's button hides before the next page is
    // snapshotted.
    window->setFocus();
    QApplication::processEvents();
    return buttons;
}

// Every page and inner page of a page control, one after the other.
template <typename F> void eachPage(QWidget *root, F f)
{
    // findChildren searches recursively, so inner tab widgets are visited too; a tab widget on a
    // page that is not current is not visible and is skipped.
    for (QTabWidget *tabs : root->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            // Hidden or disabled tabs are skipped because they cannot be made current by the user.
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            // The callback runs after the switch, so it checks the page that is now current.
            f(tabs->tabText(i));
        }
    }
}

class StillWindowTest : public ::testing::Test
{
protected:
    TestProgram p;
};

} // namespace

TEST_F(StillWindowTest, FocusMovesNothingOnAnyPageOfTheMainWindow)
{
    LoginDialog login(p.session);
    MainWindow main(p.session, login);
    p.answerLoginAs005();
    ASSERT_TRUE(main.onShow());
    main.show();
    // The window maximises itself once after the first show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isMaximized(); }));
    // After the automatic maximise, the window is set to a fixed size, so every run lays out the
    // same way.
    main.showNormal();
    main.resize(1366, 740);
    QApplication::setActiveWindow(&main);
    auto *pages = main.findChild<QTabWidget *>("pg1");
    int buttons = 0;
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        pages->setCurrentIndex(i);
        buttons += checkStillUnderFocus(&main, pages->tabText(i));
        eachPage(pages->widget(i),
                 [&](const QString &inner) { buttons += checkStillUnderFocus(&main, inner); });
    }
    // The entry tabs, the line queries, the summary, the finance tab ... all have them.
    EXPECT_GE(buttons, 30);
}

TEST_F(StillWindowTest, FocusMovesNothingOnTheDialogsWithFocusButtons)
{
    for (ReconciliationSide side : {ReconciliationSide::Customer, ReconciliationSide::Supplier}) {
        ReconciliationForm form(p.session, side, nullptr);
        // The window state is cleared so that the resize takes effect.
        form.setWindowState(Qt::WindowNoState);
        form.resize(1366, 740);
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_EQ(checkStillUnderFocus(&form, form.windowTitle()), 3);
    }
    StocktakingForm count(p.session, nullptr);
    count.show();
    QApplication::setActiveWindow(&count);
    EXPECT_EQ(checkStillUnderFocus(&count, "TFormckpd"), 2);
    ClearingDialog clearing(p.session);
    clearing.show();
    QApplication::setActiveWindow(&clearing);
    EXPECT_EQ(checkStillUnderFocus(&clearing, "TFormqcsj"), 2);
}

TEST_F(StillWindowTest, EveryWindowUsesTheOneInstalledChineseFont)
{
    LoginDialog login(p.session);
    MainWindow main(p.session, login);
    ReconciliationForm form(p.session, ReconciliationSide::Customer, &main);
    StocktakingForm count(p.session, &main);
    // The main window's family is the reference, and it has to be one of the installed Simplified
    // Chinese families.
    const QString family = main.font().family();
    EXPECT_TRUE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(family))
        << family.toStdString();
    const struct {
        QWidget *window;
        int pixels;
        bool bold;
    } windows[] = {
        {&main, 12, false}, {&form, 12, false}, {&count, 12, false}, {&login, 14, false}};
    for (const auto &w : windows) {
        EXPECT_EQ(w.window->font().family(), family) << w.window->objectName().toStdString();
        // QFontInfo gives the family actually resolved, so a substituted font would fail here even
        // when the requested name matches.
        EXPECT_EQ(QFontInfo(w.window->font()).family(), family);
        EXPECT_EQ(w.window->font().pixelSize(), w.pixels) << w.window->objectName().toStdString();
        EXPECT_EQ(w.window->font().bold(), w.bold);
    }
}
