#include "data/errors.h"
#include "data/values.h"
#include "fixture.h"
#include "platform/datagrid.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <map>
#include <sqlite3.h>

namespace
{

class DataGridTest : public ProgramTest
{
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

namespace
{

// A list longer than what open() reads at once: 5 000 rows of x_cytjb, "c1" .. "c5000".
class LongListTest : public ProgramTest
{
protected:
    LongListTest()
    {
        p.sql("with recursive n(i) as (select 1 union all select i+1 from n where i<5000) "
              "insert into x_cytjb(cytj) select 'c' || i from n");
        q.sql({"select iid,cytj from x_cytjb order by iid"});
        grid.setDataset(&q);
    }
    // Lets the idle slices run until the list is read to its end.
    void readToTheEnd()
    {
        for (int i = 0; i < 10000 && q.loading(); ++i)
            QCoreApplication::processEvents();
    }
    Dataset &q = p.qcx;
    DataGrid grid;
};

} // namespace

TEST_F(LongListTest, TheGridShowsTheFirstRowsAtOnceAndGainsTheRestWhileIdle)
{
    q.open();
    ASSERT_TRUE(q.loading());
    EXPECT_GT(q.loadedCount(), 50);
    EXPECT_LT(q.loadedCount(), 5000);
    EXPECT_EQ(grid.model()->rowCount(), q.loadedCount());
    EXPECT_EQ(grid.cellText(0, 1), "c1");
    readToTheEnd();
    EXPECT_FALSE(q.loading());
    EXPECT_EQ(grid.model()->rowCount(), 5000);
    EXPECT_EQ(grid.cellText(4999, 1), "c5000");
}

namespace
{
// Counts the paint events of some widgets.
struct PaintCount : QObject {
    explicit PaintCount(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *w : widgets)
            w->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[o];
        return false;
    }
    std::map<QObject *, int> paints;
};
} // namespace

TEST_F(LongListTest, ARelayoutRepaintsOnlyWhatChanged)
{
    // Wider than the grid and longer than a screen: both scroll bars show.
    q.sql({"select iid,cytj,cytj as c2 from x_cytjb order by iid"});
    grid.setColumns({{"iid", "序号", 200}, {"cytj", "储运条件", 200}, {"c2", "条件", 200}});
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    q.open();
    readToTheEnd();
    QScrollBar *across = grid.horizontalScrollBar(), *down = grid.verticalScrollBar();
    ASSERT_TRUE(across->isVisible() && down->isVisible());
    const int acrossMax = across->maximum();
    QCoreApplication::processEvents();

    // Searched again, the list is laid out anew on every slice: only the rows and the bar
    // whose range changed on the way are painted.
    PaintCount count{grid.viewport(), across, down};
    q.close();
    q.open();
    readToTheEnd();
    QCoreApplication::processEvents();
    EXPECT_EQ(q.recordCount(), 5000);
    EXPECT_EQ(across->maximum(), acrossMax);
    EXPECT_GE(count.paints[grid.viewport()], 1);
    EXPECT_GE(count.paints[down], 1);
    EXPECT_EQ(count.paints[across], 0);
    for (QScrollBar *bar : {across, down})
        EXPECT_TRUE(bar->updatesEnabled() && bar->parentWidget()->updatesEnabled());

    // A column hidden changes the horizontal bar's range, and the bar shows it.
    count.paints.clear();
    grid.setFieldHidden("c2", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count.paints[across] > 0; }));
    EXPECT_NE(across->maximum(), acrossMax);
}

TEST_F(LongListTest, WhatNeedsEveryRowReadsTheRestAtOnce)
{
    const std::vector<std::function<void()>> asks = {
        [&] { EXPECT_EQ(q.recordCount(), 5000); },
        [&] {
            q.last();
            EXPECT_EQ(q.field("cytj").asString(), "c5000");
        },
        [&] {
            EXPECT_TRUE(q.locate("cytj", "c4321"));
            EXPECT_EQ(q.recNo(), 4320);
        },
        [&] {
            EXPECT_EQ(q.value(4999, 1).asString(), "c5000");
            EXPECT_TRUE(q.value(5000, 1).isNull());
        },
        [&] {
            // A title click sorts every row; the current row stays the same row.
            q.setRecNo(10);
            q.sortRows({{0, false}});
            EXPECT_EQ(q.value(0, 1).asString(), "c5000");
            EXPECT_EQ(q.field("cytj").asString(), "c11");
        },
    };
    for (size_t i = 0; i < asks.size(); ++i) {
        SCOPED_TRACE(i);
        q.open();
        ASSERT_TRUE(q.loading());
        asks[i]();
        EXPECT_FALSE(q.loading());
        // The grid has every row read, with the dataset's current row.
        EXPECT_EQ(grid.model()->rowCount(), 5000);
        EXPECT_EQ(grid.currentIndex().row(), q.recNo());
    }
    // A row not read yet is read up to it when it is asked for.
    q.open();
    q.setRecNo(3000);
    EXPECT_EQ(q.field("cytj").asString(), "c3001");
    EXPECT_EQ(grid.currentIndex().row(), 3000);
    // Walking the rows one by one reaches every one of them.
    q.open();
    int n = 0;
    for (q.first(); !q.eof(); q.next())
        ++n;
    EXPECT_EQ(n, 5000);
}

TEST_F(LongListTest, TheIdleSlicesReadOneListAtATimeTheLastOpenedFirst)
{
    // Lists long enough to need several turns of the event loop each.
    const QString numbers = "with recursive n(i) as (select 1 union all select i+1 from n "
                            "where i<300000) select i, i * 2 as t from n";
    Dataset &other = p.qy;
    other.sql({numbers});
    other.open();
    q.sql({numbers});
    q.open();
    ASSERT_TRUE(other.loading());
    const int otherFirst = other.loadedCount();
    // A turn of the event loop reads the list opened last; the other waits for its end.
    int turns = 0;
    for (; turns < 100000 && q.loading(); ++turns) {
        QCoreApplication::processEvents();
        if (q.loading()) {
            ASSERT_EQ(other.loadedCount(), otherFirst);
        }
    }
    EXPECT_GT(turns, 1);
    EXPECT_EQ(grid.model()->rowCount(), 300000);
    for (int i = 0; i < 100000 && other.loading(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(other.loading());
    EXPECT_EQ(other.recordCount(), 300000);
    EXPECT_EQ(other.value(299999, 1).asString(), "600000");
}

// The rows of a long list come in slices between which the window answers: a key pressed while
// it loads moves the current row before the list is read to its end.
TEST_F(LongListTest, AKeyIsAnsweredBetweenTheSlicesOfALongList)
{
    q.sql({"with recursive n(i) as (select 1 union all select i+1 from n where i<300000) "
           "select i, i * 2 as t from n"});
    q.open();
    const int firstScreen = q.loadedCount();
    for (int i = 0; i < 100000 && q.loadedCount() == firstScreen; ++i)
        QCoreApplication::processEvents();
    // A slice read, and more to come.
    ASSERT_TRUE(q.loading());
    ASSERT_EQ(q.recNo(), 0);
    QCoreApplication::postEvent(&grid,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    for (int i = 0; i < 100000 && q.recNo() == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_TRUE(q.loading());
    readToTheEnd();
    EXPECT_EQ(grid.model()->rowCount(), 300000);
    EXPECT_EQ(q.recNo(), 1);
}

TEST_F(LongListTest, AWriteOrTheCloseFirstReadsTheListAsItWasOpened)
{
    q.open();
    ASSERT_TRUE(q.loading());
    Dataset write(p.db, "write");
    write.sql({"update x_cytjb set cytj= :c"});
    write.param("c").setString("changed");
    write.exec();
    EXPECT_FALSE(q.loading());
    EXPECT_EQ(q.recordCount(), 5000);
    EXPECT_EQ(q.value(4999, 1).asString(), "c5000");

    q.open();
    p.db.execScript("delete from x_cytjb where iid>10");
    EXPECT_EQ(q.recordCount(), 5000);
    EXPECT_EQ(q.value(4999, 1).asString(), "changed");

    // A list still being read when the file closes keeps its rows, and no statement is left.
    q.sql({"with recursive n(i) as (select 1 union all select i+1 from n where i<1000) "
           "select i from n"});
    q.open();
    ASSERT_TRUE(q.loading());
    p.db.close();
    EXPECT_FALSE(q.loading());
    EXPECT_EQ(q.recordCount(), 1000);
}

TEST_F(DataGridTest, CellsKeepEveryKindOfValueAndAnEditedOne)
{
    const QString longText = QString(20000, QChar(u'药'));
    Dataset &v = p.qcx;
    v.sql({"select 7 as i, -2.5 as f, null as n, :e as e, :t as t, 9007199254740993 as big"});
    v.param("e").setString("");
    v.param("t").setString(longText);
    v.open();
    EXPECT_EQ(v.field("i").value(), QVariant(qint64(7)));
    EXPECT_EQ(v.field("f").value(), QVariant(-2.5));
    EXPECT_TRUE(v.field("n").isNull());
    EXPECT_FALSE(v.field("e").isNull());
    EXPECT_EQ(v.field("e").asString(), "");
    EXPECT_EQ(v.field("t").asString(), longText);
    EXPECT_EQ(v.field("big").asInt(), 9007199254740993LL);
    v.setCachedValue(0, 3, QString("改"));
    v.setCachedValue(0, 0, 1.25);
    EXPECT_EQ(v.field("e").asString(), "改");
    EXPECT_EQ(v.field("i").value(), QVariant(1.25));
    EXPECT_EQ(v.field("t").asString(), longText);
    EXPECT_EQ(v.field("big").asInt(), 9007199254740993LL);
}

// A list read again in place tells the grid only of the values it shows; a list whose rows come
// back in another number or order is read again whole, as a reopen would.
TEST_F(DataGridTest, AListReadAgainInPlaceRepaintsOnlyTheValuesItShows)
{
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
    const auto spmc = [&](int row) { return q.value(row, q.fieldIndex("spmc")).asString(); };
    q.setRecNo(2);

    p.sql("update x_spmcb set xhgg='10片'");
    q.reopenInPlace();
    EXPECT_EQ(resets.count() + changes.count(), 0);
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(q.value(2, q.fieldIndex("xhgg")).asString(), "10片");

    p.sql("update x_spmcb set dj=2.5 where spmc='乙'");
    q.reopenInPlace();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(grid.cellText(1, grid.columnOfField("dj")), "2.5");

    q.sortRows({{q.fieldIndex("dj"), false}});
    ASSERT_EQ(spmc(0), "丙");
    resets.clear();
    q.reopenInPlace();
    EXPECT_EQ((QStringList{spmc(0), spmc(1), spmc(2)}), (QStringList{"甲", "乙", "丙"}));

    p.sql("insert into x_spmcb(spmc,dj) values('丁',4)");
    q.reopenInPlace();
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.cellText(3, grid.columnOfField("spmc")), "丁");
}

TEST_F(DataGridTest, NumbersAreAlignedRightTextsAndEmptyCellsLeft)
{
    Dataset &v = p.qcx;
    v.sql({"select 7 as i, -2.5 as f, :t as t, null as n"});
    v.param("t").setString("12");
    v.open();
    DataGrid g;
    g.setDataset(&v);
    const auto right = [&](int column) {
        return g.model()->index(0, column).data(Qt::TextAlignmentRole) ==
               QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    };
    EXPECT_TRUE(right(0));
    EXPECT_TRUE(right(1));
    EXPECT_FALSE(right(2)); // digits stored as text
    EXPECT_FALSE(right(3));
    v.setCachedValue(0, 0, QString("改")); // an edit to text
    EXPECT_FALSE(right(0));
}

// A certificate number's column is never narrower than its longest value, also when that value
// arrives after the first screen while the list loads.
TEST_F(DataGridTest, WholeValueColumnsWidenAsTheirRowsArrive)
{
    p.sql("with recursive n(i) as (select 1 union all select i+1 from n where i<400) "
          "insert into x_spmcb(spmc,pzwj) select '药'||i, case i when 380 then "
          "'国食药监械(进)字2014第3220456号(更)' else 'H1' end from n");
    grid.setColumns({{"pzwj", "注册证号", 60, false}});
    q.sql({"select * from x_spmcb order by iid"});
    q.open();
    const int pzwj = grid.columnOfField("pzwj");
    EXPECT_LT(q.loadedCount(), 380);
    EXPECT_EQ(grid.columnWidth(pzwj), 60);
    q.fetchAll();
    EXPECT_GT(
        grid.columnWidth(pzwj),
        QFontMetrics(grid.font()).horizontalAdvance(q.value(382, q.fieldIndex("pzwj")).asString()));
    // Set narrower, hidden and shown again: still as wide as its longest value.
    const int wide = grid.columnWidth(pzwj);
    grid.setFieldWidth("pzwj", 60);
    EXPECT_EQ(grid.columnWidth(pzwj), wide);
    grid.setFieldHidden("pzwj", true);
    EXPECT_TRUE(grid.isColumnHidden(pzwj));
    grid.setFieldHidden("pzwj", false);
    EXPECT_FALSE(grid.isColumnHidden(pzwj));
    EXPECT_EQ(grid.columnWidth(pzwj), wide);
}

// Amounts, quantities and numbers (batch, contract, document numbers) are never narrower than
// their longest value; free text keeps its width.
TEST_F(DataGridTest, MoneyAndNumberColumnsWidenToTheirLongestValue)
{
    p.sql("insert into x_spmcb(spmc,ph,dj) values('一个很长很长的商品名称','B2025A0123456789',"
          "-1234567.89)");
    grid.setColumns({{"spmc", "商品名称", 40}, {"ph", "批号", 40}, {"dj", "单价", 40}});
    q.close();
    q.open();
    const QFontMetrics fm(grid.font());
    EXPECT_EQ(grid.columnWidth(grid.columnOfField("spmc")), 40);
    for (const char *whole : {"B2025A0123456789", "-1234567.89"}) {
        const int column = grid.columnOfField(QString(whole).startsWith('B') ? "ph" : "dj");
        EXPECT_GT(grid.columnWidth(column), fm.horizontalAdvance(whole)) << whole;
    }
}

// An amount's column is exactly as wide as the text it shows, measured beside the same text in a
// number column: whole, one or two decimals, negative, below one, and values that are none of
// these (more decimals, 1e13 and beyond, what is left of a sum that cancels out).
TEST_F(DataGridTest, AnAmountColumnIsAsWideAsTheTextItShows)
{
    grid.setColumns({{"dj", "单价", 10}, {"ph", "批号", 10}});
    const int dj = grid.columnOfField("dj"), ph = grid.columnOfField("ph");
    for (double d : {5.0, -5.0, 0.5, -0.07, 12.3, 1234567.89, -9999999999999.99, 1e13, 0.1 + 0.2,
                     5.55e-17, 1.005, 2.675, -1e-5, 123456789012345678.0}) {
        q.sql({"select :d as dj, :t as ph"});
        q.param("d").setFloat(d);
        q.param("t").setString(generalFormat(d));
        q.open();
        EXPECT_GT(grid.columnWidth(ph), 10) << d;
        EXPECT_EQ(grid.columnWidth(dj), grid.columnWidth(ph)) << d;
    }
}

// A list closed and searched again sizes its columns for the rows it finds then: back to the
// designed width without the long number, as wide as before with it.
TEST_F(DataGridTest, ASearchAgainSizesTheColumnsForTheRowsItFinds)
{
    p.sql("insert into x_spmcb(spmc,ph) values('长批号','B2025A0123456789')");
    grid.setColumns({{"spmc", "商品名称", 40}, {"ph", "批号", 40}});
    const int ph = grid.columnOfField("ph");
    const auto search = [&](const char *name) {
        q.sql({"select * from x_spmcb where spmc like :n order by iid"});
        q.param("n").setString(QString::fromUtf8(name));
        q.open();
    };
    search("长%");
    const int wide = grid.columnWidth(ph);
    EXPECT_GT(wide, QFontMetrics(grid.font()).horizontalAdvance("B2025A0123456789"));
    search("甲");
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(grid.columnWidth(ph), 40);
    search("长%");
    EXPECT_EQ(grid.columnWidth(ph), wide);
}
