/*
 * Tests the pick dialogs the entry tabs use to choose a party, a goods batch, a stock row, a
 * manufacturer or a phrase. Each case fills the tables through the local insert helpers and opens
 * a caller's lookup in the matching data-module dataset (qdckh, qdcsp, qdccj or qzy). It then
 * calls a pick function; the dialog works on that same dataset, and a lambda pushed to
 * prompter.dialogs drives it and returns its result. Here the copy callback runs for Chosen and
 * TakenDirectly and never for Left or NoMatch. dialogsShown tells a direct take from a shown list.
 */
#include "fixture.h"
#include "masterdata/goodspickdialog.h"
#include "masterdata/manufacturerpickdialog.h"
#include "masterdata/partypickdialog.h"
#include "masterdata/phrasepickdialog.h"
#include "masterdata/pickprotocol.h"
#include "masterdata/stockpickdialog.h"
#include "platform/datagrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

// The seven text fields are the batch key that goods and stock rows share, and sl is the stock
// quantity. pyzjh comes last, so most initialisers can leave it out and get an empty code.
struct Batch {
    QString spmc, xhgg, ph, yxrq, pzwj, sccj, scrq;
    double sl = 0;
    QString pyzjh{};
};

// Binds the seven batch-key columns of b and runs the statement.
void insertBatchRow(TestProgram &p, const Batch &b, const QString &sql,
                    const std::function<void(Dataset &)> &more)
{
    // Binds by name, so sql must use the :spmc to :scrq placeholders; more binds any further
    // parameters before exec runs.
    Dataset q(p.db, "fixture");
    q.sql({sql});
    const QStringList keys{"spmc", "xhgg", "ph", "yxrq", "pzwj", "sccj", "scrq"};
    const QStringList values{b.spmc, b.xhgg, b.ph, b.yxrq, b.pzwj, b.sccj, b.scrq};
    for (int i = 0; i < keys.size(); ++i)
        q.param(keys[i]).setString(values[i]);
    more(q);
    q.exec();
}

void addStock(TestProgram &p, const Batch &b)
{
    insertBatchRow(p, b,
                   "insert into x_jxcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,sl) "
                   "values(:spmc,:xhgg,:ph,:yxrq,:pzwj,:sccj,:scrq,:sl)",
                   [&](Dataset &q) { q.param("sl").setFloat(b.sl); });
}

// Goods rows get the fixed prices 12.5 and 10. With withStock false, a goods row is left without a
// matching stock row.
void addBatch(TestProgram &p, const Batch &b, bool withStock = true)
{
    insertBatchRow(p, b,
                   "insert into x_spmcb(spmc,xhgg,ph,yxrq,pzwj,sccj,scrq,pyzjh,dj,jhdj) "
                   "values(:spmc,:xhgg,:ph,:yxrq,:pzwj,:sccj,:scrq,:pyzjh,12.5,10)",
                   [&](Dataset &q) { q.param("pyzjh").setString(b.pyzjh); });
    if (withStock)
        addStock(p, b);
}

// The telephone is derived from the name, for example 甲医院 gives 甲医院-tel, so tests can tell which
// row was copied.
void addParty(TestProgram &p, const QString &name, const QString &kind, const QString &code = {})
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into x_khmcb(khmc,khdh,pyzjh,bz) values(:khmc,:khdh,:pyzjh,:bz)"});
    q.param("khmc").setString(name);
    q.param("khdh").setString(name + "-tel");
    q.param("pyzjh").setString(code);
    q.param("bz").setString(kind);
    q.exec();
}

// Table and column are pasted into the SQL text; only the value is bound.
void addRow(TestProgram &p, const QString &table, const QString &column, const QString &value)
{
    Dataset q(p.db, "fixture");
    q.sql({QString("insert into %1(%2) values(:v)").arg(table, column)});
    q.param("v").setString(value);
    q.exec();
}

// A lookup listing a whole table, as a caller's search that matches everything.
void lookupAll(Dataset &q, const QString &table)
{
    // Ordered by iid so rows keep insertion order.
    q.sql({QString("select * from %1 order by iid ").arg(table)});
    q.open();
}

// The entry tabs' goods lookup: a contains match on name, search code or model.
void goodsLookup(TestProgram &p, const QString &text)
{
    Dataset &q = p.dm->qdcsp;
    // Goods join stock on all seven key columns. escape char(92) makes backslash the LIKE escape,
    // so a pattern can mark a typed % or _ as literal.
    q.sql({"select x_spmcb.sccj,x_spmcb.scrq,x_spmcb.ph,x_spmcb.yxrq,x_spmcb.pzwj,x_spmcb.jx,"
           "x_spmcb.pyzjh,x_spmcb.spmc,x_spmcb.xhgg,x_spmcb.dw,x_spmcb.dj,x_jxcb.sl,x_spmcb.jhdj "
           "from x_spmcb,x_jxcb where x_spmcb.spmc=x_jxcb.spmc and x_spmcb.xhgg=x_jxcb.xhgg ",
           " and x_spmcb.scrq=x_jxcb.scrq and x_spmcb.ph=x_jxcb.ph and x_spmcb.yxrq=x_jxcb.yxrq "
           "and x_spmcb.pzwj=x_jxcb.pzwj and x_spmcb.sccj=x_jxcb.sccj and (x_spmcb.spmc like :spmc "
           "escape char(92) or x_spmcb.pyzjh like :pyzjh escape char(92) or x_spmcb.xhgg like "
           ":xhgg escape char(92)) ",
           " order by x_spmcb.spmc ,x_spmcb.xhgg,x_spmcb.ph"});
    // The same contains pattern is bound to name, search code and model.
    for (const char *k : {"spmc", "pyzjh", "xhgg"})
        q.param(k).setString(likeContains(text));
    q.open();
}

void partyLookup(TestProgram &p, const QString &text, const QString &kind)
{
    Dataset &q = p.dm->qdckh;
    // Rows are limited to one kind by bz and ordered by khmc with the pinyin collation.
    q.sql({"select * from x_khmcb where (khmc like :khmc escape char(92) or pyzjh like :pyzjh "
           "escape char(92)) and bz= :bz order by khmc collate pinyin "});
    q.param("khmc").setString(likeContains(text));
    q.param("pyzjh").setString(likeContains(text));
    q.param("bz").setString(kind);
    q.open();
}

QStringList column(const Dataset &q, const QString &field)
{
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.value(r, q.fieldIndex(field)).asString();
    return out;
}

// A missing widget fails the check with its name, and the null pointer is still returned.
template <class T> T *child(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(QDialog &d, const char *button)
{
    QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
}

class PickListTest : public ProgramTest
{
protected:
    // Counts the prompter records whose kind is "dialog".
    int dialogsShown() const
    {
        int n = 0;
        for (const auto &r : p.prompter.records)
            n += r.kind == "dialog";
        return n;
    }
};

} // namespace

TEST_F(PickListTest, GoodsSearchJoinsStockOnAllSevenBatchKeyColumns)
{
    const Batch a{"阿莫西林", "0.25g",   "B1", "2026-01", "国药准字1",
                  "华北制药", "2024-01", 30,   "amxl"};
    Batch b = a;
    b.scrq = "2024-02"; // differs only in the production date: a batch of its own
    b.sl = 7;
    addBatch(p, a);
    addBatch(p, b);
    // A goods row whose stock row names another manufacturer is not joined to it.
    Batch orphan = a;
    orphan.ph = "B9";
    addBatch(p, orphan, false);
    Batch otherStock = orphan;
    otherStock.sccj = "别的厂";
    otherStock.sl = 99;
    addStock(p, otherStock);

    // The caller's lookup matches the model 0.25; inside the dialog, the text amx replaces it.
    goodsLookup(p, "0.25");
    QStringList seen;
    QString copiedScrq;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        child<QLineEdit>(d, "Edit1")->setText("amx"); // typing searches at once, by search code too
        const Dataset &ds = p.dm->qdcsp;
        // Only a and b appear, because the B9 goods row has no stock row with the same seven keys.
        seen = QStringList{column(ds, "scrq").join(","), column(ds, "sl").join(",")};
        p.dm->qdcsp.setRecNo(1);
        click(d, "BitBtn1");
        return d.result();
    });
    const PickOutcome o = pickGoods(
        p.session, nullptr, [&](const Dataset &ds) { copiedScrq = ds.field("scrq").asString(); });
    EXPECT_EQ(o, PickOutcome::Chosen);
    EXPECT_EQ(seen, (QStringList{"2024-01,2024-02", "30,7"}));
    EXPECT_EQ(copiedScrq, "2024-02");
}

// One party matches 甲, so pickParty copies it without opening a dialog. Goods show their list even
// with a single match.
TEST_F(PickListTest, SingleMatchIsTakenDirectlyExceptForGoods)
{
    addParty(p, "甲医院", "客户");
    addParty(p, "乙医院", "客户");
    partyLookup(p, "甲", "客户");
    QString copied;
    EXPECT_EQ(pickParty(p.session, nullptr, false,
                        [&](const Dataset &ds) { copied = ds.field("khdh").asString(); }),
              PickOutcome::TakenDirectly);
    EXPECT_EQ(copied, "甲医院-tel");
    EXPECT_EQ(dialogsShown(), 0);

    // Eight values given, so pyzjh stays empty.
    addBatch(p, {"维生素C", "100片", "P1", "2027-01", "Z1", "厂", "2024-01", 5});
    goodsLookup(p, "维生素");
    // No scripted answer: the dialog is left, nothing is copied.
    bool copiedGoods = false;
    EXPECT_EQ(pickGoods(p.session, nullptr, [&](const Dataset &) { copiedGoods = true; }),
              PickOutcome::Left);
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_FALSE(copiedGoods);

    // No party matches 丙, so the callback does not run, copied keeps the earlier value, and no
    // dialog opens.
    partyLookup(p, "丙", "客户");
    EXPECT_EQ(pickParty(p.session, nullptr, false, [&](const Dataset &) { copied = "x"; }),
              PickOutcome::NoMatch);
    EXPECT_EQ(copied, "甲医院-tel");
    EXPECT_EQ(dialogsShown(), 1);
}

// BitBtn2 leaves the dialog, and the selected row 1 is not copied.
TEST_F(PickListTest, LeavingWithCancelCopiesNothing)
{
    addParty(p, "甲医院", "客户");
    addParty(p, "乙医院", "客户");
    partyLookup(p, "医院", "客户");
    p.prompter.dialogs.push_back([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "查询信息窗体");
        p.dm->qdckh.setRecNo(1);
        click(d, "BitBtn2");
        return d.result();
    });
    QString box = "before";
    EXPECT_EQ(pickParty(p.session, nullptr, false,
                        [&](const Dataset &ds) { box = ds.field("khmc").asString(); }),
              PickOutcome::Left);
    EXPECT_EQ(box, "before");
}

// Passing true sets PickSuppliers, and each change of Edit1 searches suppliers only, whatever kind
// the caller's lookup used.
TEST_F(PickListTest, PartyListSearchesTheKindOfPickSuppliersOnEveryChange)
{
    addParty(p, "华东医药", "客户", "hdyy");
    addParty(p, "华东医药", "供应商", "hdyy");
    addParty(p, "华北制药", "供应商", "hbzy");
    addParty(p, "天津药业", "供应商", "tjyy");
    partyLookup(p, "华", "客户");
    // The lookup is run again so it holds two rows and the dialog is shown instead of the single
    // row being taken.
    addParty(p, "华东医药2", "客户"); // so the lookup has two rows to show
    partyLookup(p, "华", "客户");
    QStringList lists;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        auto *edit = child<QLineEdit>(d, "Edit1");
        // An empty text lists all three suppliers. 华 lists the two that contain it, 华北 before 华东
        // by pinyin.
        for (const char *text : {"华", "华东", "华", ""}) {
            edit->setText(QString::fromUtf8(text));
            lists << column(p.dm->qdckh, "khmc").join(",");
        }
        return 0;
    });
    pickParty(p.session, nullptr, true, [](const Dataset &) {});
    EXPECT_TRUE(p.session.PickSuppliers);
    EXPECT_EQ(lists, (QStringList{"华北制药,华东医药", "华东医药", "华北制药,华东医药",
                                  "华北制药,华东医药,天津药业"}));
}

// Every LIKE special character, both quote marks and a backslash are searched as typed. 100x纯, axb
// and backslash are decoys that a wildcard reading would also match. XILIN finding xilin shows
// that ASCII case is ignored.
TEST_F(PickListTest, SearchTextIsMatchedLiterally)
{
    for (const char *name : {"100%纯", "100x纯", "a_b", "axb", "[x]", "O'Brien", "say \"hi\"",
                             "阿莫xilin胶囊", "back\\slash", "backslash"})
        addParty(p, QString::fromUtf8(name), "客户");
    const struct {
        const char *text;
        QStringList found;
    } cases[] = {
        {"%", {"100%纯"}},
        {"_", {"a_b"}},
        {"[", {"[x]"}},
        {"'", {"O'Brien"}},
        {"\"hi\"", {"say \"hi\""}},
        {"莫xili", {"阿莫xilin胶囊"}},
        {"XILIN", {"阿莫xilin胶囊"}},
        {"\\", {"back\\slash"}},
        {"%纯", {"100%纯"}},
    };
    partyLookup(p, "", "客户");
    p.prompter.dialogs.push_back([&](QDialog &d) {
        auto *edit = child<QLineEdit>(d, "Edit1");
        for (const auto &c : cases) {
            edit->setText(QString::fromUtf8(c.text));
            QStringList got = column(p.dm->qdckh, "khmc");
            // Sorted so the check does not depend on list order.
            got.sort();
            EXPECT_EQ(got, c.found) << c.text;
        }
        return 0;
    });
    pickParty(p.session, nullptr, false, [](const Dataset &) {});
    // No SQL error was reported for any of these texts.
    EXPECT_TRUE(p.prompter.errors().isEmpty()) << p.prompter.errors().join("\n").toStdString();

    // The same in the goods list's own search.
    addBatch(p, {"50%葡萄糖", "x", "1", "", "", "", "", 1});
    // 50x葡萄糖 would also match 50% if the percent sign acted as a wildcard.
    addBatch(p, {"50x葡萄糖", "x", "2", "", "", "", "", 1});
    goodsLookup(p, "葡萄糖");
    p.prompter.dialogs.push_back([&](QDialog &d) {
        child<QLineEdit>(d, "Edit1")->setText("50%");
        EXPECT_EQ(column(p.dm->qdcsp, "spmc"), QStringList{"50%葡萄糖"});
        return 0;
    });
    pickGoods(p.session, nullptr, [](const Dataset &) {});
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(PickListTest, EnterAndDoubleClickAcceptOnlyWithRows)
{
    addParty(p, "甲医院", "客户");
    addParty(p, "乙医院", "客户");
    partyLookup(p, "医院", "客户");
    QString copied;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        // The dialog is shown and activated so that focus and key events reach the grid.
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        auto *grid = child<DataGrid>(d, "DBGrid1");
        EXPECT_TRUE(grid->hasFocus()); // the arrow keys move through the list at once
        child<QLineEdit>(d, "Edit1")->setText("没有这个");
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()); // an empty list: the key and the click do nothing
        EXPECT_EQ(d.result(), 0);
        // 乙 leaves one row, so Enter accepts and closes the dialog.
        child<QLineEdit>(d, "Edit1")->setText("乙");
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    EXPECT_EQ(pickParty(p.session, nullptr, false,
                        [&](const Dataset &ds) { copied = ds.field("khmc").asString(); }),
              PickOutcome::Chosen);
    EXPECT_EQ(copied, "乙医院");

    partyLookup(p, "医院", "客户");
    p.prompter.dialogs.push_back([&](QDialog &d) {
        d.show();
        auto *grid = child<DataGrid>(d, "DBGrid1");
        // The double-click lands on the centre of the cell at model row 1, column 1.
        const QRect cell = grid->visualRect(grid->model()->index(1, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        return d.result();
    });
    EXPECT_EQ(pickParty(p.session, nullptr, false,
                        [&](const Dataset &ds) { copied = ds.field("khmc").asString(); }),
              PickOutcome::Chosen);
    EXPECT_EQ(copied, "甲医院"); // pinyin order: jia before yi
}

TEST_F(PickListTest, YesOverAListEmptiedInTheDialogCopiesNothing)
{
    // The caller's lookup lists both 货 phrases. In the dialog, the text 无 and the search button
    // spSkinButton1 empty the list, so accepting gives Left.
    addRow(p, "x_zyb", "zymc", "货款");
    addRow(p, "x_zyb", "zymc", "货款2");
    Dataset &qzy = p.dm->qzy;
    qzy.sql({"select * from x_zyb where zymc like :zymc order by zymc "});
    qzy.param("zymc").setString("货%");
    qzy.open();
    p.prompter.dialogs.push_back([&](QDialog &d) {
        child<QLineEdit>(d, "Edit1")->setText("无");
        click(d, "spSkinButton1");
        click(d, "BitBtn1");
        return d.result();
    });
    bool copied = false;
    EXPECT_EQ(pickPhrase(p.session, nullptr, [&](const Dataset &) { copied = true; }),
              PickOutcome::Left);
    EXPECT_FALSE(copied);
}

// Answers are used in order: the first delete is refused and the second confirmed. Row 1 of the 阿莫
// search is the 2024-02 batch, and its goods and stock rows are both removed, leaving the 2024-01
// batch and 维生素C.
TEST_F(PickListTest, GoodsDeleteAsksThenRemovesGoodsAndStockTogether)
{
    addBatch(p, {"阿莫西林", "0.25g", "B1", "2026-01", "Z1", "华北", "2024-01", 30});
    addBatch(p, {"阿莫西林", "0.25g", "B1", "2026-01", "Z1", "华北", "2024-02", 5});
    addBatch(p, {"维生素C", "100片", "P1", "2027-01", "Z2", "厂", "", 5});
    goodsLookup(p, "阿莫");
    p.prompter.answers = {false, true};
    QStringList left;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        click(d, "BitBtn4"); // No: nothing happens
        EXPECT_EQ(p.count("x_spmcb"), 3);
        EXPECT_EQ(p.count("x_jxcb"), 3);
        p.dm->qdcsp.setRecNo(1);
        click(d, "BitBtn4"); // Yes: the batch with stock goes, both rows
        left = column(p.dm->qdcsp, "scrq");
        return 0;
    });
    pickGoods(p.session, nullptr, [](const Dataset &) {});
    // Both questions carry the same text, and the second one has the caption 询问.
    EXPECT_EQ(p.prompter.questions(), QStringList(2, "您确定要删除你选择的这条记录吗？"));
    EXPECT_EQ(p.prompter.records[1].kind, "question");
    EXPECT_EQ(p.prompter.records[1].caption, "询问");
    EXPECT_EQ(p.scalar("select group_concat(scrq) from (select scrq from x_spmcb where "
                       "spmc='阿莫西林' order by iid)"),
              "2024-01");
    EXPECT_EQ(p.scalar("select group_concat(scrq) from (select scrq from x_jxcb where "
                       "spmc='阿莫西林' order by iid)"),
              "2024-01");
    EXPECT_EQ(left, QStringList{"2024-01"}); // the same search again
    EXPECT_EQ(p.count("x_spmcb"), 2);
}

// A trigger aborts every delete from x_spmcb. Both stock rows remain as well, so the stock delete
// is undone with the failed goods delete. The error holds the trigger's message, and the grid is
// left enabled.
TEST_F(PickListTest, GoodsDeleteThatFailsPartWayLeavesBothRows)
{
    addBatch(p, {"阿莫西林", "0.25g", "B1", "2026-01", "Z1", "华北", "2024-01", 30});
    addBatch(p, {"阿莫西林", "0.5g", "B2", "2026-01", "Z1", "华北", "2024-01", 30});
    p.sql("create trigger keep_goods before delete on x_spmcb begin select raise(abort, 'locked'); "
          "end");
    goodsLookup(p, "阿莫");
    p.prompter.answers = {true};
    p.prompter.dialogs.push_back([&](QDialog &d) {
        click(d, "BitBtn4");
        EXPECT_TRUE(d.findChild<QWidget *>("DBGrid1")->isEnabled());
        return 0;
    });
    pickGoods(p.session, nullptr, [](const Dataset &) {});
    ASSERT_EQ(p.prompter.errors().size(), 1);
    EXPECT_TRUE(p.prompter.errors()[0].contains("locked"));
    EXPECT_EQ(p.count("x_jxcb"), 2);
    EXPECT_EQ(p.count("x_spmcb"), 2);
}

// After a search with no result, the delete button asks nothing and deletes nothing.
TEST_F(PickListTest, DeletesOnAnEmptyListDoNothing)
{
    addBatch(p, {"阿莫西林", "0.25g", "B1", "2026-01", "Z1", "华北", "2024-01", 30});
    addBatch(p, {"阿莫西林", "0.5g", "B2", "2026-01", "Z1", "华北", "2024-01", 30});
    goodsLookup(p, "阿莫");
    p.prompter.answers = {true};
    p.prompter.dialogs.push_back([&](QDialog &d) {
        child<QLineEdit>(d, "Edit1")->setText("没有这个");
        click(d, "BitBtn4");
        return 0;
    });
    pickGoods(p.session, nullptr, [](const Dataset &) {});
    EXPECT_TRUE(p.prompter.questions().isEmpty());
    EXPECT_EQ(p.count("x_spmcb"), 2);

    // Phrases: the last one deleted, a further delete deletes nothing; a closed list neither.
    addRow(p, "x_zyb", "zymc", "货款");
    addRow(p, "x_zyb", "zymc", "运费");
    addRow(p, "x_zyb", "zymc", "其他");
    Dataset &qzy = p.dm->qzy;
    lookupAll(qzy, "x_zyb");
    p.prompter.dialogs.push_back([&](QDialog &d) {
        child<QLineEdit>(d, "Edit1")->setText("货");
        click(d, "spSkinButton1");
        EXPECT_EQ(column(qzy, "zymc"), QStringList{"货款"});
        // In the phrase dialog, BitBtn3 deletes without a question. The second press on an empty
        // list and the third on a closed dataset do nothing and raise no error.
        click(d, "BitBtn3");
        EXPECT_TRUE(qzy.isEmpty());
        click(d, "BitBtn3");
        qzy.close();
        click(d, "BitBtn3");
        return 0;
    });
    pickPhrase(p.session, nullptr, [](const Dataset &) {});
    EXPECT_EQ(p.scalar("select group_concat(zymc) from (select zymc from x_zyb order by iid)"),
              "运费,其他");
    EXPECT_TRUE(p.prompter.errors().isEmpty());
    EXPECT_TRUE(p.prompter.questions().isEmpty());
}

// Editing the first grid cell writes it to x_zyb, and the copy callback then sees the new text.
TEST_F(PickListTest, PhraseEditedInTheGridIsWrittenBack)
{
    addRow(p, "x_zyb", "zymc", "货款");
    addRow(p, "x_zyb", "zymc", "运费");
    Dataset &qzy = p.dm->qzy;
    lookupAll(qzy, "x_zyb");
    QString copied;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        auto *grid = child<DataGrid>(d, "DBGrid1");
        grid->model()->setData(grid->model()->index(0, 0), "货款收回");
        click(d, "BitBtn1");
        return d.result();
    });
    pickPhrase(p.session, nullptr,
               [&](const Dataset &ds) { copied = ds.field("zymc").asString(); });
    EXPECT_EQ(copied, "货款收回");
    EXPECT_EQ(p.scalar("select group_concat(zymc) from (select zymc from x_zyb order by iid)"),
              "货款收回,运费");
}

// Choosing a sort radio does not search by itself; the next click of BitBtn3 uses it. The default
// is by name (丙, 甲, 乙 by pinyin), px6 sorts by expiry and px7 by batch number.
TEST_F(PickListTest, SortRadioOrdersTheNextSearch)
{
    addBatch(p, {"乙药", "a", "P2", "2026-03", "", "", "", 1});
    addBatch(p, {"甲药", "b", "P3", "2026-01", "", "", "", 1});
    addBatch(p, {"丙药", "c", "P1", "2026-02", "", "", "", 1});
    goodsLookup(p, "药");
    QStringList orders;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        auto *search = child<QPushButton>(d, "BitBtn3");
        click(d, "BitBtn3");
        orders << column(p.dm->qdcsp, "spmc").join(",");
        child<QRadioButton>(d, "px6")->setChecked(true);
        orders << column(p.dm->qdcsp, "spmc").join(","); // no search by itself
        QTest::mouseClick(search, Qt::LeftButton);
        orders << column(p.dm->qdcsp, "yxrq").join(",");
        child<QRadioButton>(d, "px7")->setChecked(true);
        QTest::mouseClick(search, Qt::LeftButton);
        orders << column(p.dm->qdcsp, "ph").join(",");
        return 0;
    });
    pickGoods(p.session, nullptr, [](const Dataset &) {});
    EXPECT_EQ(orders, (QStringList{"丙药,甲药,乙药", "丙药,甲药,乙药", "2026-01,2026-02,2026-03",
                                   "P1,P2,P3"}));
}

// The manufacturer search runs only on BitBtn3 and matches names that begin with the text; 东北华药
// contains 华 but does not start with it.
TEST_F(PickListTest, ManufacturerAndStockRowSearchesArePrefixMatches)
{
    addRow(p, "x_sccjb", "sccj", "华北制药");
    addRow(p, "x_sccjb", "sccj", "东北华药");
    addRow(p, "x_sccjb", "sccj", "华东医药");
    Dataset &qdccj = p.dm->qdccj;
    lookupAll(qdccj, "x_sccjb");
    p.prompter.dialogs.push_back([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "厂家信息");
        child<QLineEdit>(d, "Edit1")->setText("华");
        EXPECT_EQ(qdccj.recordCount(), 3); // only the button searches
        click(d, "BitBtn3");
        EXPECT_EQ(column(qdccj, "sccj"), (QStringList{"华北制药", "华东医药"}));
        return 0;
    });
    pickManufacturer(p.session, nullptr, [](const Dataset &) {});

    addBatch(p, {"维生素C", "100片", "P1", "", "", "", "", 5});
    addBatch(p, {"复合维生素", "100片", "P2", "", "", "", "", 5});
    Dataset &q = p.dm->qdcsp;
    // A stock-row lookup on x_jxcb. The dialog's search keeps only names starting with 维生, so
    // 复合维生素 drops out.
    q.sql({"select * from x_jxcb where spmc like :s", " order by spmc"});
    q.param("s").setString("%维生素%");
    q.open();
    QString copied;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        child<QLineEdit>(d, "Edit1")->setText("维生");
        click(d, "BitBtn3");
        EXPECT_EQ(column(q, "spmc"), QStringList{"维生素C"});
        click(d, "BitBtn1");
        return d.result();
    });
    EXPECT_EQ(pickStockRow(p.session, nullptr,
                           [&](const Dataset &ds) { copied = ds.field("sl").asString(); }),
              PickOutcome::Chosen);
    EXPECT_EQ(copied, "5");
}

// Each design lists the caption, the accept and leave button texts, the column titles in grid
// order, whether the minimum size equals the maximum, and whether a close button is shown.
TEST_F(PickListTest, DialogsShowTheirCaptionsColumnsAndButtons)
{
    struct Design {
        std::function<std::unique_ptr<PickDialog>()> make;
        QString caption, accept, leave;
        QStringList titles;
        bool fixedSize, closeButton;
    };
    Session &s = p.session;
    const Design designs[] = {
        {[&] { return std::make_unique<PartyPickDialog>(s, nullptr); },
         "查询信息窗体",
         "确定",
         "取消",
         {"序号", "购买单位/供应商", "电话", "单位", "拼音助记符"},
         true,
         true},
        {[&] { return std::make_unique<GoodsPickDialog>(s, nullptr); },
         "商品信息",
         "确定",
         "取消",
         {"序号", "商品名称", "型号规格", "单位", "进货单价", "销售单价", "库存数量", "生产批号",
          "注册证号", "有效日期", "生产厂家", "生产日期", "生产许可证号", "拼音助记符"},
         true,
         true},
        {[&] { return std::make_unique<StockPickDialog>(s, nullptr); },
         "商品信息",
         "确定",
         "取消",
         {"商品名称", "型号规格", "单位", "库存数量", "拼音助记符", "批号", "有效日期", "批准文号"},
         true,
         false},
        {[&] { return std::make_unique<ManufacturerPickDialog>(s, nullptr); },
         "厂家信息",
         "确定",
         "取消",
         {"生产厂家", "拼音助记符"},
         true,
         true},
        {[&] { return std::make_unique<PhrasePickDialog>(s, nullptr); },
         "摘要信息查询",
         "选择",
         "返回",
         {"摘要名称"},
         false,
         false},
    };
    for (const Design &want : designs) {
        std::unique_ptr<PickDialog> d = want.make();
        SCOPED_TRACE(want.caption.toStdString());
        EXPECT_EQ(d->windowTitle(), want.caption);
        EXPECT_EQ(child<QPushButton>(*d, "BitBtn1")->text(), want.accept);
        EXPECT_EQ(child<QPushButton>(*d, "BitBtn2")->text(), want.leave);
        DataGrid *grid = d->grid();
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            titles << grid->titleOf(c);
        EXPECT_EQ(titles, want.titles);
        EXPECT_EQ(d->minimumSize() == d->maximumSize(), want.fixedSize);
        EXPECT_EQ(bool(d->windowFlags() & Qt::WindowCloseButtonHint), want.closeButton);
    }

    // The stock title: red in the goods list, red and bold in the stock-row list.
    auto stockTitle = [](PickDialog &d) {
        const int c = d.grid()->columnOfField("sl");
        const QAbstractItemModel *m = d.grid()->model();
        return QPair<QColor, bool>(
            m->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            m->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    };
    GoodsPickDialog goods(s, nullptr);
    StockPickDialog stock(s, nullptr);
    EXPECT_EQ(stockTitle(goods), qMakePair(QColor(Qt::red), false));
    EXPECT_EQ(stockTitle(stock), qMakePair(QColor(Qt::red), true));
}

TEST_F(PickListTest, ColumnsOfNumbersFitTheWidestValueOfEachSearch)
{
    // Each batch has one long number: the first its registration number, the second its batch
    // number; their short numbers fit the designed widths.
    addBatch(p, {"甲药", "a", "1", "2026-01", "国药准字H2024000000000000000000", "", "", 1});
    addBatch(p, {"乙药", "b", "2024000000000000000000000000", "2026-01", "短", "", "", 1});
    // Typing runs the search; the ph and pzwj widths are read afterwards.
    const auto widths = [&](GoodsPickDialog &d, const QString &typed) {
        child<QLineEdit>(d, "Edit1")->setText(typed);
        const DataGrid *grid = d.grid();
        return std::pair{grid->columnWidth(grid->columnOfField("ph")),
                         grid->columnWidth(grid->columnOfField("pzwj"))};
    };
    GoodsPickDialog first(p.session, nullptr);
    first.show();
    const auto registration = widths(first, "甲");
    const auto batch = widths(first, "乙");
    // Short values keep the designed widths, 80 for ph and 110 for pzwj, while a long value widens
    // only its own column.
    EXPECT_EQ(registration.first, 80);
    EXPECT_GT(registration.second, 110);
    EXPECT_GT(batch.first, 80);
    EXPECT_EQ(batch.second, 110);
    // Searching 甲 again gives the same widths, so the widths follow each search rather than only
    // growing.
    EXPECT_EQ(widths(first, "甲"), registration);
    // A new dialog searching the same rows shows them as wide.
    GoodsPickDialog second(p.session, nullptr);
    second.show();
    EXPECT_EQ(widths(second, "乙"), batch);
    // 药 finds both rows, so both columns take the wider value.
    EXPECT_EQ(widths(second, "药"), std::pair(batch.first, registration.second));
}
