/*
 * Drives the stocktaking dialogs from the stock tab with a scripted prompter, then checks the rows
 * in x_ckpdb, the stock and amount in x_jxcb (read through stockOf as "quantity amount"), and the
 * messages shown. Each dialog the form opens runs the next function in p.prompter.dialogs, in the
 * order the dialogs open. So a test queues the records dialog's script before clicking the tab
 * button, and queues the entry dialog's script inside it before clicking its new button. Nested
 * pick lists are queued the same way, just before the click that opens them.
 */
#include "stockfixture.h"

#include "masterdata/stockpickdialog.h"
#include "platform/gridexport.h"
#include "stock/stocktakingentrydialog.h"
#include "stock/stocktakingform.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace stocktest;

namespace
{

// Each test starts with two batches: 阿莫西林 10 at 1.5 and 布洛芬 5 at 2, so stockOf starts at "10 15"
// and "5 10".
class StocktakingTest : public MainWindowTest
{
protected:
    // The stock tab whose BitBtn51 opens the records dialog.
    QWidget &tab = *main.stockReportTab;
    // The dataset the records dialog lists; it is read while the dialog is open because closing
    // the dialog closes it.
    Dataset &records = p.dm->qpdcx;

    void SetUp() override
    {
        addBatch(p, {.spmc = "阿莫西林", .xhgg = "0.25g", .sl = 10, .jhdj = 1.5});
        addBatch(p, {.spmc = "布洛芬", .xhgg = "0.2g", .sl = 5, .jhdj = 2});
    }

    // Opens the records dialog from the stock tab and works in it, then leaves by 返回.
    void inRecords(const std::function<void(StocktakingForm &)> &work)
    {
        // Queued before the click so the dialog opened by BitBtn51 takes this script; work runs
        // synchronously inside that click, so callers may capture locals by reference.
        p.prompter.dialogs.push_back(script<StocktakingForm>([work](StocktakingForm &d) {
            work(d);
            click(d, "BitBtn4");
        }));
        click(tab, "BitBtn51");
    }

    // Scripts one new-count dialog: the name typed, the pick (row index in the stock-row list,
    // or -1 for none), the count and remark typed, then 保存. `before` runs after the pick.
    void scriptCount(const QString &name, int pickRow, const QString &counted,
                     const QString &remark = {},
                     const std::function<void(StocktakingEntryDialog &)> &before = {})
    {
        // Only queued here; it runs when the records dialog's new button opens the entry dialog,
        // so callers must click BitBtn2 after calling this.
        p.prompter.dialogs.push_back(
            script<StocktakingEntryDialog>([=, this](StocktakingEntryDialog &d) {
                edit(d, "Edit1")->setText(name);
                if (pickRow >= 0) {
                    // The pick list opens inside this script, so its answer is queued just before
                    // BitBtn1. Result 6 makes the entry dialog copy the chosen row, as the first
                    // test's checks of Edit4 to Edit12 show; 7 copies nothing.
                    p.prompter.dialogs.push_back([pickRow](QDialog &list) {
                        dynamic_cast<StockPickDialog &>(list).dataset().setRecNo(pickRow);
                        return 6;
                    });
                    click(d, "BitBtn1");
                }
                if (before)
                    before(d);
                edit(d, "Edit6")->setText(counted);
                edit(d, "Edit7")->setText(remark);
                // BitBtn2 saves but leaves the dialog open for another count, so BitBtn3 is needed
                // to return to the records dialog.
                click(d, "BitBtn2");
                click(d, "BitBtn3");
            }));
    }

    // Enters counts through the records dialog.
    void count(const QString &name, int pickRow, const QString &counted, const QString &remark = {})
    {
        inRecords([&](StocktakingForm &d) {
            scriptCount(name, pickRow, counted, remark);
            click(d, "BitBtn2");
        });
    }

    QStringList recordRows()
    {
        // One '|'-joined string per record in insertion order, with empty fields kept as empty
        // slots.
        return p.rowsOf("select * from x_ckpdb order by iid",
                        {"spmc", "xhgg", "dw", "jx", "kcsl", "pdsl", "yksl", "bz", "drq", "ph",
                         "yxrq", "pzwj", "scrq", "sccj"});
    }
};

TEST_F(StocktakingTest, CountRecordsTheDifferenceSetsTheStockAndRefreshesBothLists)
{
    // Loads the stock tab's list first, so the last check can show that saving a count queried it
    // again.
    click(tab, "BitBtn38");
    QStringList listed;
    inRecords([&](StocktakingForm &d) {
        EXPECT_EQ(d.windowTitle(), "仓库盘点记录");
        // Both date bounds open on the fixture's day, which is also the drq the saved count gets.
        EXPECT_EQ(edit(d, "Edit2")->text(), "2025-01-05");
        EXPECT_EQ(edit(d, "Edit3")->text(), "2025-01-05");
        EXPECT_TRUE(records.active());
        // "西林" matches only 阿莫西林, so row 0 is that batch; these checks run after the pick and
        // before the count is typed.
        scriptCount("西林", 0, "8", "破损两盒", [&](StocktakingEntryDialog &x) {
            EXPECT_EQ(edit(x, "Edit4")->text(), "0.25g");
            EXPECT_EQ(edit(x, "Edit2")->text(), "盒");
            EXPECT_EQ(edit(x, "Edit3")->text(), "许可1");
            EXPECT_EQ(edit(x, "Edit5")->text(), "10");
            EXPECT_EQ(edit(x, "Edit8")->text(), "P1");
            EXPECT_EQ(edit(x, "Edit12")->text(), "甲厂");
        });
        click(d, "BitBtn2");
        // Read here because the records dataset is closed once the dialog leaves.
        listed = columnOf(records, "pdsl");
    });

    EXPECT_EQ(p.prompter.messages(), QStringList{"新增成功！"});
    // Counting 8 against a book quantity of 10 gives yksl 8 − 10 = −2; every other field is copied
    // from the picked batch.
    EXPECT_EQ(recordRows(), QStringList{"阿莫西林|0.25g|盒|许可1|10|8|-2|破损两盒|2025-01-05|P1|"
                                        "2026-01-01|国药准字H1|2024-01-01|甲厂"});
    EXPECT_EQ(p.scalar("select drq from x_ckpdb"), "2025-01-05 00:00:00");
    // The stock becomes the counted 8, and the amount becomes 8 × 1.5 = 12; the other batch is
    // untouched.
    EXPECT_EQ(stockOf("阿莫西林"), QStringList{"8 12"});
    EXPECT_EQ(stockOf("布洛芬"), QStringList{"5 10"});
    EXPECT_EQ(listed, QStringList{"8"}); // the record list behind the dialog shows it at once
    EXPECT_FALSE(records.active());      // closed with the dialog
    EXPECT_EQ(columnOf(p.dm->qtj, "sl"), (QStringList{"8", "5"})); // stock tab queried again
}

TEST_F(StocktakingTest, NewCountDialogClearsItsBoxesOnShowAndAfterEachSave)
{
    QStringList afterSave;
    inRecords([&](StocktakingForm &d) {
        // Scripted by hand rather than through scriptCount, so the dialog can be inspected between
        // two saves in one opening.
        p.prompter.dialogs.push_back(script<StocktakingEntryDialog>([&](StocktakingEntryDialog &x) {
            EXPECT_EQ(x.windowTitle(), "新增盘点记录");
            EXPECT_TRUE(edit(x, "Edit1")->text().isEmpty());
            edit(x, "Edit1")->setText("布洛芬");
            // Answers the pick with 6 and keeps the list's current row, which is the only row
            // matching 布洛芬.
            p.prompter.dialogs.push_back([](QDialog &) { return 6; });
            click(x, "BitBtn1");
            EXPECT_EQ(x.focusWidget(), edit(x, "Edit6"));
            edit(x, "Edit6")->setText("6");
            click(x, "BitBtn2");
            for (QLineEdit *e : x.findChildren<QLineEdit *>())
                afterSave << e->text();
            EXPECT_EQ(x.focusWidget(), edit(x, "Edit1"));
            // A second count of another batch in the same run.
            edit(x, "Edit1")->setText("阿莫");
            p.prompter.dialogs.push_back([](QDialog &) { return 6; });
            click(x, "BitBtn1");
            edit(x, "Edit6")->setText("10");
            click(x, "BitBtn2");
        }));
        click(d, "BitBtn2");
    });
    EXPECT_EQ(afterSave.join(""), "");
    EXPECT_EQ(p.prompter.messages(), (QStringList{"新增成功！", "新增成功！"}));
    // 6 counted × 2 per unit = 12.
    EXPECT_EQ(stockOf("布洛芬"), QStringList{"6 12"});
    // Counted at the book quantity: no difference, and the value is rewritten.
    EXPECT_EQ(p.scalar("select yksl from x_ckpdb where spmc='阿莫西林'"), "0.0");
    EXPECT_EQ(stockOf("阿莫西林"), QStringList{"10 15"});
}

TEST_F(StocktakingTest, CountAtTheBookQuantityRewritesAWrongValue)
{
    // Spoils the amount only; counting at the book quantity still writes 10 × 1.5 = 15.
    p.sql("update x_jxcb set je=999 where spmc='阿莫西林'");
    count("阿莫西林", 0, "10");
    EXPECT_EQ(stockOf("阿莫西林"), QStringList{"10 15"});
}

TEST_F(StocktakingTest, StockRowPick)
{
    // A third stock row whose model, not name, contains 阿莫, so matching by model can be seen.
    addStockRow(p, {.spmc = "复方甘草片", .xhgg = "阿莫规格", .sl = 3});
    // Anywhere in the name or the model; the list shows even for one row.
    struct Case {
        const char *typed;
        QStringList listed;
    } cases[] = {
        {"莫西", {"阿莫西林"}},
        {"阿莫", {"复方甘草片", "阿莫西林"}}, // by name, then model
        {"0.2", {"阿莫西林", "布洛芬"}},
    };
    // Each case uses a fresh, unshown dialog and answers the pick list with 7, so the typed name
    // stays and Edit5 stays empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        StocktakingEntryDialog d(p.session, nullptr);
        edit(d, "Edit1")->setText(c.typed);
        QStringList listed;
        QString title;
        p.prompter.dialogs.push_back([&](QDialog &list) {
            title = list.windowTitle();
            listed = columnOf(p.dm->qdcsp, "spmc");
            return 7; // 取消: nothing copied
        });
        click(d, "BitBtn1");
        EXPECT_EQ(title, "商品信息");
        // Compared as sets, so the order within the list is not checked here.
        EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()),
                  QSet<QString>(c.listed.begin(), c.listed.end()));
        EXPECT_EQ(edit(d, "Edit1")->text(), c.typed);
        EXPECT_EQ(edit(d, "Edit5")->text(), "");
    }

    // Shown so that focus can be checked: with no matching row, a message appears, qdcsp is left
    // closed, and focus goes to Edit5.
    StocktakingEntryDialog d(p.session, nullptr);
    d.show();
    edit(d, "Edit1")->setText("没有");
    click(d, "BitBtn1");
    EXPECT_EQ(p.prompter.messages(), QStringList{"没有查询到您需要的数据！"});
    EXPECT_FALSE(p.dm->qdcsp.active());
    EXPECT_EQ(d.focusWidget(), edit(d, "Edit5"));
}

TEST_F(StocktakingTest, RefusedCountsWriteNothing)
{
    struct Case {
        const char *name;
        bool pick;
        const char *counted;
        const char *message, *error;
        std::function<void(StocktakingEntryDialog &)> before;
    } cases[] = {
        {"", false, "5", "名称不能为空！", nullptr, {}},
        {"阿莫西林", true, "", "盘点库存数量不能为空！", nullptr, {}},
        // Typed without a pick: no book quantity to convert.
        {"阿莫西林", false, "5", nullptr, "“”不是有效的数字", {}},
        // The name changed after the pick matches no stock row: the count is refused whole.
        {"阿莫西林", true, "5", nullptr, "库存中没有这个批次，未保存！",
         [](StocktakingEntryDialog &x) { edit(x, "Edit1")->setText("阿莫西林片"); }},
    };
    // Every refusal must leave x_ckpdb empty and the stock at "10 15"; the prompter is cleared so
    // each case sees only its own prompts.
    for (const Case &c : cases) {
        SCOPED_TRACE((c.name + QString("|") + c.counted).toStdString());
        p.prompter.clear();
        inRecords([&](StocktakingForm &d) {
            // A pick row of -1 skips the pick list, so no book quantity is filled in.
            scriptCount(c.name, c.pick ? 0 : -1, c.counted, {}, c.before);
            click(d, "BitBtn2");
        });
        // Some refusals are messages and some are errors; the other kind must stay empty in each
        // case.
        EXPECT_EQ(p.prompter.messages(), c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(p.prompter.errors(), c.error ? QStringList{c.error} : QStringList{});
        EXPECT_EQ(p.count("x_ckpdb"), 0);
        EXPECT_EQ(stockOf("阿莫西林"), QStringList{"10 15"});
    }
}

TEST_F(StocktakingTest, CountedQuantityTakesDigitsAndPointOnly)
{
    StocktakingEntryDialog d(p.session, nullptr);
    d.show();
    // Keys other than digits and '.' are dropped as they are typed: "-12a.5-" leaves "12.5".
    QTest::keyClicks(edit(d, "Edit6"), "-12a.5-");
    EXPECT_EQ(edit(d, "Edit6")->text(), "12.5");
    QTest::keyClick(edit(d, "Edit6"), Qt::Key_Backspace);
    EXPECT_EQ(edit(d, "Edit6")->text(), "12.");
    // The remark is capped at 255 characters, and Edit3 stays hidden even though a pick fills it.
    EXPECT_EQ(edit(d, "Edit7")->maxLength(), 255);
    EXPECT_FALSE(edit(d, "Edit3")->isVisibleTo(&d));
}

TEST_F(StocktakingTest, DeletingARecordGivesItsDifferenceBack)
{
    count("阿莫西林", 0, "8");  // −2
    // The book quantity is now the 8 left by the first count, so the difference is 11 − 8; the
    // stock ends at 11 × 1.5 = 16.5.
    count("阿莫西林", 0, "11"); // +3
    EXPECT_EQ(stockOf("阿莫西林"), QStringList{"11 16.5"});

    p.prompter.clear();
    inRecords([&](StocktakingForm &d) {
        ASSERT_EQ(records.recordCount(), 2);
        // Deleting works on the current row, so the cursor is moved to the +3 record.
        ASSERT_TRUE(records.locate("yksl", "3"));
        p.prompter.answers = {false};
        click(d, "BitBtn3"); // No: nothing
        EXPECT_EQ(records.recordCount(), 2);
        p.prompter.answers = {true};
        click(d, "BitBtn3");
        EXPECT_EQ(columnOf(records, "yksl"), QStringList{"-2"});
    });
    // Index 0 is the records dialog itself, then the two delete questions; after the delete the
    // stock is 11 − 3 = 8 and the amount 8 × 1.5 = 12.
    ASSERT_EQ(p.prompter.records.size(), 3u);
    EXPECT_EQ(p.prompter.records[1].text, "您确定删除此条盘点记录吗？");
    EXPECT_EQ(p.prompter.records[1].caption, "询问");
    // Back by the later difference only.
    EXPECT_EQ(stockOf("阿莫西林"), QStringList{"8 12"});

    inRecords([&](StocktakingForm &d) {
        p.prompter.answers = {true};
        click(d, "BitBtn3");
        EXPECT_TRUE(records.isEmpty());
        click(d, "BitBtn3"); // empty list: no question
    });
    // Removing the −2 record adds 2 back: 10, with amount 10 × 1.5 = 15.
    EXPECT_EQ(stockOf("阿莫西林"), QStringList{"10 15"});
    EXPECT_EQ(p.count("x_ckpdb"), 0);
    EXPECT_EQ(p.prompter.questions().size(), 3);
}

TEST_F(StocktakingTest, DeletingARecordWithoutDifferenceLeavesTheStock)
{
    count("阿莫西林", 0, "10");
    // Changed after the count; since this record's difference is zero, deleting it leaves sl and
    // je exactly as set here.
    p.sql("update x_jxcb set sl=4, je=99 where spmc='阿莫西林'");
    inRecords([&](StocktakingForm &d) {
        p.prompter.answers = {true};
        click(d, "BitBtn3");
    });
    EXPECT_EQ(stockOf("阿莫西林"), QStringList{"4 99"});
    EXPECT_EQ(p.count("x_ckpdb"), 0);
}

TEST_F(StocktakingTest, RecordListFilters)
{
    // Inserts bare records with only name, model and date, so the filter is tested apart from
    // counting.
    const auto record = [this](const char *spmc, const char *xhgg, const char *drq) {
        p.sql(QString("insert into x_ckpdb(spmc,xhgg,drq) values('%1','%2','%3 00:00:00')")
                  .arg(spmc, xhgg, drq));
    };
    record("阿莫西林", "0.25g", "2025-01-05");
    record("布洛芬", "阿莫规格", "2025-01-05");
    record("复方阿莫西林", "1g", "2025-01-05");
    record("阿莫西林", "0.25g", "2024-12-20");
    record("维生素C", "100mg", "2025-01-06");
    // 布洛芬 matches "阿莫" by its model 阿莫规格, while 复方阿莫西林 does not, because only prefixes count; an
    // empty bound leaves that side open.
    struct Case {
        const char *name, *from, *to;
        QStringList listed; // spmc|drq
    } cases[] = {
        // Opened: today's records; a prefix of the name or of the model.
        {"",
         "2025-01-05",
         "2025-01-05",
         {"阿莫西林|2025-01-05", "布洛芬|2025-01-05", "复方阿莫西林|2025-01-05"}},
        {"阿莫", "2025-01-05", "2025-01-05", {"阿莫西林|2025-01-05", "布洛芬|2025-01-05"}},
        {"阿莫", "", "", {"阿莫西林|2024-12-20", "阿莫西林|2025-01-05", "布洛芬|2025-01-05"}},
        {"", "2025-01-06", "", {"维生素C|2025-01-06"}},
        {"", "", "2024-12-31", {"阿莫西林|2024-12-20"}},
    };
    QStringList opened;
    inRecords([&](StocktakingForm &d) {
        const auto listed = [this] {
            QStringList out;
            const QStringList names = columnOf(records, "spmc"), days = columnOf(records, "drq");
            for (int i = 0; i < names.size(); ++i)
                out << names[i] + '|' + days[i];
            return out;
        };
        // Captured before any search, to check the list shown when the dialog opens.
        opened = listed();
        for (const Case &c : cases) {
            SCOPED_TRACE(QString("%1|%2|%3").arg(c.name, c.from, c.to).toStdString());
            edit(d, "Edit1")->setText(c.name);
            edit(d, "Edit2")->setText(c.from);
            edit(d, "Edit3")->setText(c.to);
            click(d, "BitBtn1");
            EXPECT_EQ(listed(), c.listed);
        }
        // Month 13 is refused with an error that quotes the typed text.
        edit(d, "Edit2")->setText("2025-13-01");
        click(d, "BitBtn1");
    });
    EXPECT_EQ(opened, cases[0].listed);
    EXPECT_EQ(p.prompter.errors(), QStringList{"“2025-13-01”不是有效的日期"});
}

TEST_F(StocktakingTest, ExportWritesAWorkbookOfTheListedRecords)
{
    count("阿莫西林", 0, "8");
    // Given without an extension; the check below shows that ".xlsx" is appended.
    const QString chosen = QDir(p.dir()).filePath("counts");
    p.prompter.clear();
    inRecords([&](StocktakingForm &d) {
        p.prompter.paths.push_back(chosen);
        click(d, "BitBtn7");
        edit(d, "Edit1")->setText("没有");
        click(d, "BitBtn1");
        // After the empty search nothing is exported and no path is asked for, so exactly one save
        // chooser is recorded.
        click(d, "BitBtn7"); // empty list: nothing
    });
    EXPECT_TRUE(QFile::exists(chosen + ".xlsx"));
    int saves = 0;
    for (const auto &r : p.prompter.records)
        saves += r.kind == "save";
    EXPECT_EQ(saves, 1);
}

} // namespace
