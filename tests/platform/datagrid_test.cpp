#include "data/errors.h"
#include "fixture.h"
#include "platform/datagrid.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <sqlite3.h>

namespace {

class DataGridTest : public ProgramTest {
protected:
    DataGridTest()
    {
        p.sql("insert into x_spmcb(spmc,dj) values('甲',1),('乙',2),('丙',3)");
        q.sql({"select * from x_spmcb order by iid"});
        q.open();
        grid.setColumns({{"spmc", "商品名称", 100, false}, {"dj", "单价", 60, false}});
        grid.setDataset(&q);
    }
    Dataset &q = p.dm->qsp;
    DataGrid grid;
};

void wheel(DataGrid &g, int dy)
{
    const QPointF at(5, 5);
    QWheelEvent e(at, g.viewport()->mapToGlobal(at), {}, {0, dy}, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.viewport(), &e);
}

} // namespace

TEST_F(DataGridTest, SerialColumnNumbersRowsAndAdjustedColumnsSurviveAReopen)
{
    grid.setSerialColumn(true);
    EXPECT_EQ(grid.titleOf(0), "序号");
    EXPECT_EQ(grid.cellText(2, 0), "3");
    EXPECT_EQ(grid.cellText(2, 1), "丙");
    grid.setFieldHidden("dj", true);
    grid.setFieldWidth("spmc", 88);
    q.close();
    q.open();
    EXPECT_TRUE(grid.isColumnHidden(grid.columnOfField("dj")));
    EXPECT_EQ(grid.columnWidth(grid.columnOfField("spmc")), 88);
    EXPECT_EQ(grid.visibleModelColumns(), (QVector<int>{0, 1}));
}

TEST_F(DataGridTest, EditsAreWrittenByIidWhenTheRowIsLeft)
{
    grid.setWriteBack("x_spmcb", &p.prompter);
    auto *m = grid.model();
    grid.setCurrentIndex(m->index(1, 1));
    m->setData(m->index(1, 1), "2.5");
    m->setData(m->index(1, 0), "乙二");
    EXPECT_EQ(p.scalar("select spmc from x_spmcb where iid=2"), "乙"); // the row is still current
    grid.setCurrentIndex(m->index(2, 1));
    EXPECT_EQ(p.scalar("select spmc || '/' || typeof(dj) || dj from x_spmcb where iid=2"),
              "乙二/real2.5");
    EXPECT_EQ(q.recNo(), 2);

    // Typed into a cell editor: moving to another row commits the editor and writes the row.
    grid.show();
    grid.setCurrentIndex(m->index(0, 0));
    grid.edit(m->index(0, 0));
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText("甲一");
    grid.setCurrentIndex(m->index(1, 1));
    EXPECT_EQ(p.scalar("select spmc from x_spmcb where iid=1"), "甲一");

    // A text that is no number: the error box, and the row shows what the table holds.
    m->setData(m->index(2, 1), "abc");
    grid.postEdits();
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(grid.cellText(2, 1), "3");
    EXPECT_EQ(p.scalar("select dj from x_spmcb where iid=3"), "3.0");
}

TEST_F(DataGridTest, AnEditTheFileRefusesIsReportedOnceAndTheTableKeepsItsRow)
{
    // Another program writing the file: it can be neither written nor read back.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(p.session.databasePath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(p.db.handle(), 50);
    grid.setWriteBack("x_spmcb", &p.prompter);
    auto *m = grid.model();
    grid.setCurrentIndex(m->index(1, 0));
    m->setData(m->index(1, 0), "乙二");
    EXPECT_NO_THROW(grid.setCurrentIndex(m->index(2, 0)));
    sqlite3_close(other);
    EXPECT_EQ(p.prompter.errors(), QStringList{storageFaultMessage(SQLITE_BUSY)});
    EXPECT_EQ(p.scalar("select spmc from x_spmcb where iid=2"), "乙");
}

TEST_F(DataGridTest, EnterAndDoubleClickAcceptWithoutEditingOnlyWithRows)
{
    grid.setEnterAccepts(true);
    QSignalSpy accepted(&grid, &DataGrid::accepted);
    grid.show();
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {},
                       grid.visualRect(grid.model()->index(0, 0)).center());
    EXPECT_EQ(accepted.count(), 2);
    EXPECT_EQ(grid.findChild<QLineEdit *>(), nullptr); // no cell editor was opened

    q.close();
    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 2);
}

TEST_F(DataGridTest, WheelMovesOneRowWhileFocused)
{
    grid.setWheelMovesRow(true);
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.hasFocus(); }));
    wheel(grid, -360); // towards the user, a long turn: still one row
    EXPECT_EQ(q.recNo(), 1);
    wheel(grid, -120);
    wheel(grid, -120);
    EXPECT_EQ(q.recNo(), 2);
    wheel(grid, 120);
    EXPECT_EQ(q.recNo(), 1);
    grid.clearFocus();
    wheel(grid, 120);
    EXPECT_EQ(q.recNo(), 1);
}
