// The window on the screens clerks have: every page usable at 1024×768, the lists taking the
// height the window gives.
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "fixture.h"
#include "platform/datagrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

namespace
{

class SmallScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        p.answerLoginAs005();
        ASSERT_TRUE(main.onShow());
        pages = main.findChild<QTabWidget *>("pg1");
    }
    // The window at a size (a maximised window: the screen less title and task bars) on a page.
    void showAt(int width, int height, int page)
    {
        p.prompter.answers = {true};
        pages->setCurrentIndex(page);
        main.showNormal();
        main.resize(width, height);
        QApplication::processEvents();
    }

    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
    QTabWidget *pages = nullptr;
};

} // namespace

TEST_F(SmallScreen, EveryPageIsUsableAt1024By768)
{
    EXPECT_LE(main.minimumSizeHint().width(), 1024);
    EXPECT_LE(main.minimumSizeHint().height(), 700);
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        showAt(1024, 700, i);
        QWidget *page = pages->widget(i);
        SCOPED_TRACE(page->objectName().toStdString());
        EXPECT_EQ(main.size(), QSize(1024, 700));
        // The whole width shows; what is lower than the window scrolls into view.
        auto *scroll = page->findChild<QScrollArea *>();
        ASSERT_TRUE(scroll);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        const int below = scroll->widget()->height() - scroll->viewport()->height();
        EXPECT_TRUE(below <= 0 || scroll->verticalScrollBar()->maximum() >= below);
    }
    // The document buttons beside the sales lines are in sight.
    showAt(1024, 700, pages->indexOf(main.findChild<QWidget *>("TabSheet1")));
    for (const char *name : {"BitBtn9", "BitBtn2", "BitBtn76"}) {
        auto *button = main.findChild<QAbstractButton *>(name);
        const QRect shown(button->mapTo(&main, QPoint(0, 0)), button->size());
        EXPECT_TRUE(main.rect().contains(shown)) << name;
    }
}

TEST_F(SmallScreen, MasterDataListsShowSixRowsOnAWideLowScreen)
{
    showAt(1366, 700, pages->indexOf(main.findChild<QWidget *>("TabSheet4")));
    for (const char *name : {"DBGrid5", "DBGrid7", "dbgrid6"}) {
        auto *grid = main.findChild<DataGrid *>(name);
        EXPECT_GE(grid->viewport()->height(), 6 * grid->verticalHeader()->defaultSectionSize())
            << name;
    }
}

TEST(ProgramLook, WindowsCarryTheIconAndTheLoginPasswordShowsStars)
{
    TestProgram p;
    LoginDialog login{p.session};
    MainWindow main{p.session, login};
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(main.windowIcon().isNull());
    auto *password = named<QLineEdit>(&login, "Edit1");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(
        password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
        '*');
}
