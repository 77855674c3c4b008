/*
 * Tests the stock report tab. It lists each stock row that has a matching goods row, with its
 * quantity, rounded value and batch details. The status panels show total quantity and total value
 * only after the list's first screen is in. Filter boxes and radio groups narrow and order the
 * list. Buttons query, export, open a correction dialog on the current row, and pick a
 * manufacturer into a hidden box. Dialogs run as scripts queued on the prompter, which also
 * records every message and error the tests compare.
 */
#include "stockfixture.h"

#include "data/gbk.h"
#include "diskfaults.h"
#include "domain/masterdata/goods.h"
#include "masterdata/manufacturerpickdialog.h"
#include "stock/openingstockdialog.h"
#include "stock/statuspanels.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

using namespace stocktest;

namespace
{

// The stock tab's controls, found by their object names.
struct StockTabControls {
    // Each control is resolved once, from the tab page, when the fixture is built.
    explicit StockTabControls(QWidget *tab)
        : Edit39(named<QLineEdit>(tab, "Edit39")), Edit41(named<QLineEdit>(tab, "Edit41")),
          Edit42(named<QLineEdit>(tab, "Edit42")), Edit43(named<QLineEdit>(tab, "Edit43")),
          ComboBox7(named<QComboBox>(tab, "ComboBox7")), rbbb1(named<QRadioButton>(tab, "rbbb1")),
          rbbb2(named<QRadioButton>(tab, "rbbb2")), rbbb3(named<QRadioButton>(tab, "rbbb3")),
          px5(named<QRadioButton>(tab, "px5")), px6(named<QRadioButton>(tab, "px6")),
          px7(named<QRadioButton>(tab, "px7")), BitBtn38(named<QAbstractButton>(tab, "BitBtn38")),
          BitBtn39(named<QAbstractButton>(tab, "BitBtn39")),
          BitBtn42(named<QAbstractButton>(tab, "BitBtn42")),
          BitBtn73(named<QAbstractButton>(tab, "BitBtn73")),
          DBGrid10(named<DataGrid>(tab, "DBGrid10")), sbb7(named<StatusPanels>(tab, "sbb7")),
          pgg1(named<QProgressBar>(tab, "pgg1"))
    {
    }
    QLineEdit *Edit39, *Edit41, *Edit42, *Edit43;
    QComboBox *ComboBox7;
    QRadioButton *rbbb1, *rbbb2, *rbbb3, *px5, *px6, *px7;
    QAbstractButton *BitBtn38, *BitBtn39, *BitBtn42, *BitBtn73;
    DataGrid *DBGrid10;
    StatusPanels *sbb7;
    QProgressBar *pgg1;
};

class StockReportTest : public MainWindowTest
{
protected:
    // main belongs to the base fixture and is built before this member, so the tab page already
    // exists here.
    StockTabControls tab{main.stockReportTab};
    Dataset &qtj = p.dm->qtj;

    void SetUp() override
    {
        // Worked: 10 × 1.5 = 15.
        addBatch(p, {.spmc = "阿莫西林",
                     .xhgg = "0.25g",
                     .ph = "P1",
                     .yxrq = "2026-03-01",
                     .sl = 10,
                     .jhdj = 1.5});
        addBatch(p, {.spmc = "阿莫西林胶囊",
                     .xhgg = "0.5g",
                     .ph = "P2",
                     .yxrq = "2025-12-01",
                     .sl = 0,
                     .jhdj = 2});
        // −3 × 4.125 = −12.375 exactly, which is shown rounded half to even as −12.38.
        addBatch(p, {.spmc = "布洛芬",
                     .xhgg = "0.2g",
                     .ph = "P0",
                     .yxrq = "2027-01-01",
                     .sl = -3,
                     .jhdj = 4.125});
        // 7 × 0.333 = 2.331, shown as 2.33.
        addBatch(p, {.spmc = "维生素C",
                     .xhgg = "100mg",
                     .ph = "P3",
                     .yxrq = "2025-06-01",
                     .sl = 7,
                     .jhdj = 0.333});
        // A stock row whose goods row is missing is neither listed nor counted.
        addStockRow(p, {.spmc = "阿莫西林孤行", .sl = 100, .jhdj = 1});
    }

    // The totals follow the list's first screen: read once they have come.
    QString total(int panel) const
    {
        // qWaitFor keeps processing events until the panel fills or its timeout passes. EXPECT is
        // used rather than ASSERT because gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !tab.sbb7->panelText(1).isEmpty(); }));
        return tab.sbb7->panelText(panel);
    }
};

TEST_F(StockReportTest, EnteringTheTabListsEveryBatchWithItsValueAndTotals)
{
    tab.ComboBox7->setEditText("旧文字");
    enter(main.stockReportTab);

    // Entering clears the typed text and refills the list from zgxxb.
    EXPECT_EQ(tab.ComboBox7->currentText(), "");
    EXPECT_EQ(tab.ComboBox7->count(), p.count("zgxxb"));
    EXPECT_EQ(columnOf(qtj, "spmc"),
              (QStringList{"阿莫西林", "阿莫西林胶囊", "布洛芬", "维生素C"}));
    // Quantity × purchase price to two decimals, half to even on the exact product.
    EXPECT_EQ(shownColumn(*tab.DBGrid10, "kcje2"), (QStringList{"15", "0", "-12.38", "2.33"}));
    EXPECT_EQ(shownColumn(*tab.DBGrid10, "sl"), (QStringList{"10", "0", "-3", "7"}));
    // The jx field has no grid column.
    EXPECT_EQ(tab.DBGrid10->columnOfField("jx"), -1);
    EXPECT_EQ(tab.sbb7->panels().value(0), "总库存数量");
    EXPECT_EQ(tab.sbb7->panels().value(2), "总库存金额");
    // 10+0−3+7 = 14; the orphan row's 100 is left out.
    EXPECT_EQ(total(1), "14");
    // The unrounded sum of quantity × price.
    EXPECT_EQ(total(3), "4.956");
    // The progress bar is back at zero once the query is done.
    EXPECT_EQ(tab.pgg1->value(), 0);
    EXPECT_FALSE(tab.Edit39->isVisibleTo(main.stockReportTab));
    EXPECT_FALSE(tab.ComboBox7->isVisibleTo(main.stockReportTab));
}

TEST_F(StockReportTest, FiltersAndOrdersApplyToTheListAndItsTotals)
{
    // Worked: rbbb2 keeps positive quantities (15+2.331 = 17.331), and rbbb3 keeps zero and
    // negative ones (0−12.375). px6 orders by expiry date and px7 by batch number. "莫西" matches
    // inside a name, not only at its start.
    struct Case {
        const char *name, *model;
        QRadioButton *sign, *order;
        QStringList rows;
        const char *quantity, *value;
    } cases[] = {
        {"莫西", "", tab.rbbb1, tab.px5, {"阿莫西林", "阿莫西林胶囊"}, "10", "15"},
        {"", "0.5", tab.rbbb1, tab.px5, {"阿莫西林胶囊"}, "0", "0"},
        {"", "", tab.rbbb2, tab.px5, {"阿莫西林", "维生素C"}, "17", "17.331"},
        {"", "", tab.rbbb3, tab.px5, {"阿莫西林胶囊", "布洛芬"}, "-3", "-12.375"},
        {"",
         "",
         tab.rbbb1,
         tab.px6,
         {"维生素C", "阿莫西林胶囊", "阿莫西林", "布洛芬"},
         "14",
         "4.956"},
        {"",
         "",
         tab.rbbb1,
         tab.px7,
         {"布洛芬", "阿莫西林", "阿莫西林胶囊", "维生素C"},
         "14",
         "4.956"},
        {"阿莫", "g", tab.rbbb2, tab.px7, {"阿莫西林"}, "10", "15"},
        {"没有的药", "", tab.rbbb1, tab.px5, {}, "0", "0"},
        // Wildcards typed by the operator match themselves.
        {"%", "", tab.rbbb1, tab.px5, {}, "0", "0"},
    };
    // Every case sets all four choices, so nothing carries over from the case before.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1|%2|%3|%4")
                         .arg(c.name, c.model, c.sign->objectName(), c.order->objectName())
                         .toStdString());
        tab.Edit41->setText(c.name);
        tab.Edit42->setText(c.model);
        c.sign->setChecked(true);
        c.order->setChecked(true);
        click(tab.BitBtn38);
        EXPECT_EQ(columnOf(qtj, "spmc"), c.rows);
        EXPECT_EQ(total(1), c.quantity);
        EXPECT_EQ(total(3), c.value);
    }
    EXPECT_TRUE(p.prompter.records.empty());
}

// The list shows before its totals; the panels never show the totals of an earlier query beside
// a newer list, even when the newer query comes before the earlier totals were read.
TEST_F(StockReportTest, TheTotalsFollowTheListAndBelongToTheLatestQuery)
{
    click(tab.BitBtn38);
    EXPECT_EQ(qtj.recordCount(), 4);
    // The list is already filled while the panels are still empty, because the totals only arrive
    // through the event loop.
    EXPECT_EQ(tab.sbb7->panelText(1), "");
    EXPECT_EQ(tab.sbb7->panelText(3), "");
    tab.rbbb2->setChecked(true);
    // The second query is made before the first query's totals were ever read.
    click(tab.BitBtn38);
    EXPECT_EQ(columnOf(qtj, "spmc"), (QStringList{"阿莫西林", "维生素C"}));
    EXPECT_EQ(tab.sbb7->panelText(1), "");
    // After waiting, the panels hold only the second query's totals.
    EXPECT_EQ(total(1), "17");
    EXPECT_EQ(total(3), "17.331");
    // Once read, the totals stay until the next query.
    QCoreApplication::processEvents();
    EXPECT_EQ(total(1), "17");
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(StockReportTest, GoodsTheProgramAddsOrRenamesListInPinyinOrderOfNameAndModel)
{
    // Builds a batch whose key starts with the given name and model; the other key fields are
    // fixed.
    auto batch = [](const char *name, const char *model) {
        GoodsBatch b;
        b.key = {name, model, "N1", "2026-01-01", "", "", ""};
        return b;
    };
    saveGoodsBatch(*p.dm, batch("安乃近", "B"));
    saveGoodsBatch(*p.dm, batch("安乃近", "a"));
    saveGoodsBatch(*p.dm, batch("Zinc", "1"));
    saveGoodsBatch(*p.dm, batch("暂名", "x"));
    const qint64 iid = p.scalar("select iid from x_spmcb where spmc='暂名'").toLongLong();
    // Renamed to 阿莫西林 with an empty model, so it must sort beside the seeded 阿莫西林.
    ASSERT_EQ(modifyGoodsBatch(*p.dm, iid, batch("暂名", "x").key, batch("阿莫西林", "")),
              ModifyOutcome::Done);
    tab.px5->setChecked(true);
    click(tab.BitBtn38);
    // As expected here, Latin names come before Chinese ones, an empty model before "0.25g", and
    // "a" before "B".
    EXPECT_EQ(columnOf(qtj, "spmc"), (QStringList{"Zinc", "阿莫西林", "阿莫西林", "阿莫西林胶囊",
                                                  "安乃近", "安乃近", "布洛芬", "维生素C"}));
    EXPECT_EQ(columnOf(qtj, "xhgg"),
              (QStringList{"1", "", "0.25g", "0.5g", "a", "B", "0.2g", "100mg"}));
}

TEST_F(StockReportTest, ExportWritesTheListAndDoesNothingWithoutOne)
{
    const QString file = QDir(p.dir()).filePath("stock.xls");
    p.prompter.paths.push_back(file);
    click(tab.BitBtn39); // not queried yet
    EXPECT_TRUE(p.prompter.records.empty());

    click(tab.BitBtn38);
    click(tab.BitBtn39);
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is GBK-encoded and carries the grid's headings and rows.
    EXPECT_TRUE(bytes.contains(toGbk("库存金额(成本金额)")));
    EXPECT_TRUE(bytes.contains(toGbk("维生素C")));
}

// The operator types "stock.xlsx": a workbook is written, whatever the button's own format.
// Later the disk is full: the workbook there stays as it was and the operator is told why.
TEST_F(StockReportTest, ExportTakesTheTypedFormatAndAFullDiskKeepsTheOldFile)
{
    FullDisk disk(QDir(p.dir()).filePath("full"));
    const QString file = disk.folder() + "/stock.xlsx";
    p.prompter.paths = {file, file};
    click(tab.BitBtn38);
    click(tab.BitBtn39);
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据导出完毕！"});
    const QByteArray written = fileBytes(file);
    // The ZIP local-file signature, which every xlsx workbook starts with.
    EXPECT_TRUE(written.startsWith("PK\x03\x04"));

    p.prompter.clear();
    // The second queued path is the same file, so this export tries to overwrite it on a full
    // disk.
    disk.fill();
    click(tab.BitBtn39);
    EXPECT_TRUE(p.prompter.messages().isEmpty());
    ASSERT_EQ(p.prompter.errors().size(), 1);
    EXPECT_TRUE(p.prompter.errors()[0].startsWith("数据导出失败，文件没有保存：\n" + file))
        << p.prompter.errors()[0].toStdString();
    // The failed export leaves the earlier workbook byte for byte.
    EXPECT_EQ(fileBytes(file), written);
}

// The correction dialog, scripted: the quantity typed, then 保存 or 返回.
std::function<int(QDialog &)> correction(const QString &typed, bool save,
                                         QStringList *shown = nullptr)
{
    // Captures by value, so the shown pointer is copied and must outlive the dialog run. The eight
    // boxes are read before anything is typed, and Edit6 is where the quantity goes.
    return script<OpeningStockDialog>([=](OpeningStockDialog &d) {
        if (shown)
            for (const char *box :
                 {"Edit1", "Edit4", "Edit2", "Edit3", "Edit5", "Edit7", "Edit8", "Edit6"})
                *shown << named<QLineEdit>(&d, box)->text();
        named<QLineEdit>(&d, "Edit6")->setText(typed);
        click(named<QAbstractButton>(&d, save ? "BitBtn2" : "BitBtn3"));
    });
}

TEST_F(StockReportTest, CorrectionOverwritesTheStockRowOfTheBatchAndRequeries)
{
    tab.Edit41->setText("阿莫西林");
    tab.px7->setChecked(true);
    click(tab.BitBtn38);
    // Makes 阿莫西林 the current row, which is the row the correction acts on.
    ASSERT_TRUE(qtj.locate("spmc", "阿莫西林"));
    QStringList shown;
    p.prompter.dialogs.push_back(correction("12.5", true, &shown));
    click(tab.BitBtn73);

    EXPECT_EQ(shown, (QStringList{"阿莫西林", "0.25g", "P1", "2026-03-01", "2024-01-01",
                                  "国药准字H1", "甲厂", "10"}));
    EXPECT_EQ(p.prompter.messages(), QStringList{"保存成功！"});
    // The value is recomputed at the purchase price: 12.5 × 1.5 = 18.75.
    EXPECT_EQ(stockOf("阿莫西林"), (QStringList{"12.5 18.75"}));
    EXPECT_EQ(stockOf("布洛芬"), QStringList{"-3 -12.375"});
    // Queried again with the same filters.
    EXPECT_EQ(columnOf(qtj, "spmc"), (QStringList{"阿莫西林", "阿莫西林胶囊"}));
    EXPECT_EQ(columnOf(qtj, "sl"), (QStringList{"12.5", "0"}));
    EXPECT_EQ(columnOf(qtj, "kcje2"), (QStringList{"18.75", "0"}));
    EXPECT_EQ(total(1), "12.5");
    EXPECT_EQ(p.count("x_ckpdb"), 0); // no stocktaking record
}

TEST_F(StockReportTest, CorrectionInputs)
{
    // For "-2" the value becomes −2 × 1.5 = −3; the other stock lists are the untouched 10 and 15.
    struct Case {
        const char *typed;
        bool save;
        QStringList stock;
        QStringList messages, errors;
    } cases[] = {
        {"0", true, {"0 0"}, {"保存成功！"}, {}},    // the row stays, empty
        {"-2", true, {"-2 -3"}, {"保存成功！"}, {}}, // stored as typed
        {"", true, {"10 15"}, {}, {"“”不是有效的数字"}},
        {"abc", true, {"10 15"}, {}, {"“abc”不是有效的数字"}},
        {"99", false, {"10 15"}, {}, {}}, // 返回 writes nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Resets the row and queries again, so each case starts from 10 and 15.
        p.sql("update x_jxcb set sl=10, je=15 where spmc='阿莫西林'");
        click(tab.BitBtn38);
        p.prompter.clear();
        // −1 is neither Accepted nor Rejected, so a dialog that never ran fails the last check.
        int result = -1;
        auto run = correction(c.typed, c.save);
        p.prompter.dialogs.push_back([&](QDialog &d) { return result = run(d); });
        click(tab.BitBtn73);
        EXPECT_EQ(stockOf("阿莫西林"), c.stock);
        EXPECT_EQ(p.prompter.messages(), c.messages);
        EXPECT_EQ(p.prompter.errors(), c.errors);
        // A refused quantity leaves the dialog open for another try.
        EXPECT_EQ(result, c.messages.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }
}

TEST_F(StockReportTest, CorrectionNeedsAListedRow)
{
    click(tab.BitBtn73); // never queried
    tab.Edit41->setText("没有的药");
    click(tab.BitBtn38);
    click(tab.BitBtn73); // empty list
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(StockReportTest, ManufacturerPickOfTheHiddenBox)
{
    // Three manufacturers, each with a mnemonic code.
    p.sql("insert into x_sccjb(sccj,pyzjh) values('华北制药','hbzy'),('华南制药','hnzy'),"
          "('东北制药','dbzy')");
    struct Case {
        const char *typed;
        int dialogs;
        const char *result;
        const char *message;
    } cases[] = {
        {"西北", 0, "西北", "没有查询到您需要的记录！"},
        {"db", 0, "东北制药", nullptr}, // one match: taken at once
        {"华", 1, "华南制药", nullptr}, // several: the pick list
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        p.prompter.clear();
        tab.Edit43->setText(c.typed);
        // Queued in every case but consumed only when the pick list opens, so whether the queue is
        // empty shows whether a dialog ran.
        p.prompter.dialogs.push_back([](QDialog &d) {
            dynamic_cast<ManufacturerPickDialog &>(d).dataset().setRecNo(1);
            return 6;
        });
        // "db" matches one mnemonic and is taken at once, "华" matches two names and opens the pick
        // list, and "西北" matches none and leaves the typed text.
        click(tab.BitBtn42);
        EXPECT_EQ(tab.Edit43->text(), c.result);
        EXPECT_EQ(int(p.prompter.dialogs.empty()), c.dialogs);
        EXPECT_EQ(p.prompter.messages(), c.message ? QStringList{c.message} : QStringList{});
        // Drops a script left unused so it cannot answer in the next case.
        p.prompter.dialogs.clear();
    }
}

} // namespace
