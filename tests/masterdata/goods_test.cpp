/*
 * Tests the goods tab of the master-data form and the domain calls beneath it. Saving a batch
 * writes a goods row in x_spmcb and a stock row in x_jxcb. Saving the same key again replaces the
 * goods row and keeps the stock row. A modify through the price dialog carries the stock row to
 * the new key, and deletes remove both rows. Other tests cover validation messages, writes that a
 * trigger makes fail part-way, the selection flags and ticks, the search dialog and the
 * manufacturer pick. Dialogs are answered by handlers queued on the scripted prompter.
 */
#include "data/errors.h"
#include "domain/masterdata/goods.h"
#include "masterdata/goodssearchdialog.h"
#include "masterdata/manufacturerpickdialog.h"
#include "masterdata/priceeditdialog.h"
#include "masterdatatabtest.h"

#include <QLineEdit>

namespace
{

using GoodsTest = MasterDataTabTest;

// Both queries order by iid, so rows compare in insertion order. Stock lists sl and je where Goods
// lists the two prices.
const QString Goods =
    "select spmc,xhgg,dw,dj,jhdj,pyzjh,jx,ph,yxrq,pzwj,sccj,scrq from x_spmcb order by iid";
const QString Stock =
    "select spmc,xhgg,dw,jx,sl,je,ph,yxrq,pzwj,sccj,scrq from x_jxcb order by iid";

// Fills the twelve editor boxes: name, model, unit, purchase price, sale price, licence,
// batch, expiry, certificate, manufacturer, production date (search code left alone).
void fillEditor(MasterDataControls &u, const QStringList &v)
{
    // Values go to these boxes by position. A shorter list fills only the first boxes and leaves
    // the rest as they were; for example, a two-value list sets just name and model.
    QLineEdit *boxes[] = {u.Edit24, u.Edit28, u.Edit26, u.Edit52, u.Edit27, u.Edit38,
                          u.Edit68, u.Edit69, u.Edit70, u.Edit71, u.Edit72};
    for (int i = 0; i < v.size(); ++i)
        boxes[i]->setText(v[i]);
}

} // namespace

TEST_F(GoodsTest, SaveChecksNameAndSpecificationAndCreatesTheStockRow)
{
    // One click with every box empty and one with only a name give the two messages in this order,
    // so the name is checked before the specification.
    click(u().BitBtn29);
    u().Edit24->setText("阿莫西林");
    click(u().BitBtn29);
    EXPECT_EQ(p.prompter.messages(), (QStringList{"商品名称不能为空！", "型号规格不能为空！"}));
    EXPECT_EQ(p.count("x_spmcb") + p.count("x_jxcb"), 0);

    fillEditor(u(), {"阿莫西林", "0.25g*24", "盒", "", "", "XK1", "B1", "2026-01", "国药H1",
                     "华北制药", "2024-01"});
    // The saved search code is derived from the name, so this hand-typed text is not stored.
    u().Edit25->setText("ignored");
    click(u().BitBtn29);
    EXPECT_EQ(rows(Goods),
              QStringList{"阿莫西林|0.25g*24|盒|0|0|amxl|XK1|B1|2026-01|国药H1|华北制药|2024-01"});
    EXPECT_EQ(rows(Stock),
              QStringList{"阿莫西林|0.25g*24|盒|XK1|0|0|B1|2026-01|国药H1|华北制药|2024-01"});
    // Purchase price, manufacturer and production date stay for the next batch.
    EXPECT_EQ(u().Edit52->text(), "0");
    EXPECT_EQ(u().Edit71->text(), "华北制药");
    EXPECT_EQ(u().Edit72->text(), "2024-01");
    for (QLineEdit *box : {u().Edit24, u().Edit25, u().Edit28, u().Edit26, u().Edit27, u().Edit38,
                           u().Edit68, u().Edit69, u().Edit70})
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(p.dm->qsp.recordCount(), 1);
    // Still two messages, so a successful save adds none.
    EXPECT_EQ(p.prompter.messages().size(), 2); // no confirmation

    // The same key again replaces the goods row and leaves the stock alone.
    p.sql("update x_jxcb set sl=5, je=50");
    // Stock quantity, amount and flag are set by hand, so the next save can show what is kept and
    // what is reset.
    p.sql("update x_spmcb set sfxz=1");
    const QString oldIid = p.scalar("select iid from x_spmcb");
    fillEditor(u(), {"阿莫西林", "0.25g*24", "板", "10", "12.5", "XK2", "B1", "2026-01", "国药H1",
                     "华北制药", "2024-01"});
    click(u().BitBtn29);
    EXPECT_EQ(
        rows(Goods),
        QStringList{"阿莫西林|0.25g*24|板|12.5|10|amxl|XK2|B1|2026-01|国药H1|华北制药|2024-01"});
    // A new iid means the row was replaced, not updated, and the flag is back to 0.
    EXPECT_NE(p.scalar("select iid from x_spmcb"), oldIid);
    EXPECT_EQ(p.scalar("select sfxz from x_spmcb"), "0");
    // The stock row keeps its first unit and the quantity and amount set by hand; the second
    // save's unit went only to the goods row.
    EXPECT_EQ(rows(Stock),
              QStringList{"阿莫西林|0.25g*24|盒|XK1|5|50|B1|2026-01|国药H1|华北制药|2024-01"});

    // Another manufacturer is another batch with its own stock row.
    fillEditor(u(), {"阿莫西林", "0.25g*24", "盒", "10", "12", "", "B1", "2026-01", "国药H1",
                     "石药集团", "2024-01"});
    // The manufacturer is part of the batch key, so this is a third save of a new batch, not a
    // replacement.
    click(u().BitBtn29);
    EXPECT_EQ(p.count("x_spmcb"), 2);
    EXPECT_EQ(p.count("x_jxcb"), 2);
}

TEST_F(GoodsTest, SavingABatchWhoseStockRowExistsKeepsThatRow)
{
    // A stock row without its goods row, as older or restored data may hold.
    p.sql("insert into x_jxcb(spmc,xhgg,dw,ph,sl,je) values('阿莫西林','0.25g','盒','B1',5,40)");
    // The model differs from the stock row only in letter case, yet that row is reused: a second
    // stock row is not made, and the stock keeps its own spelling and unit.
    fillEditor(u(), {"阿莫西林", "0.25G", "板", "8", "10", "", "B1", "", "", "", ""});
    click(u().BitBtn29);
    EXPECT_EQ(rows(Goods), QStringList{"阿莫西林|0.25G|板|10|8|amxl||B1||||"});
    EXPECT_EQ(rows(Stock), QStringList{"阿莫西林|0.25g|盒||5|40|B1||||"});
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(GoodsTest, PriceThatIsNoNumberIsRefusedBeforeAnythingIsWritten)
{
    // The fourth value goes to the purchase price box, and an unparseable price is reported as an
    // error before any table is touched.
    fillEditor(u(), {"阿莫西林", "0.25g", "盒", "1.2.3", "5"});
    click(u().BitBtn29);
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(p.count("x_spmcb") + p.count("x_jxcb"), 0);
    EXPECT_EQ(u().Edit24->text(), "阿莫西林"); // the editor keeps its text

    // The price boxes take only the characters of a number.
    u().Edit27->clear();
    QTest::keyClicks(u().Edit27, "1a2.5x");
    EXPECT_EQ(u().Edit27->text(), "12.5");
}

TEST_F(GoodsTest, ModifyMovesTheStockWithTheBatchKey)
{
    fillEditor(u(), {"阿莫西林", "0.25g", "盒", "8", "10", "XK1", "B1", "2026-01", "H1", "华北",
                     "2024-01"});
    click(u().BitBtn29);
    fillEditor(u(),
               {"头孢", "0.5g", "盒", "8", "10", "XK1", "C1", "2026-01", "H2", "华北", "2024-01"});
    click(u().BitBtn29);
    // A quantity on the first batch makes the stock move visible after the modify.
    p.sql("update x_jxcb set sl=7, je=56 where ph='B1'");
    // Record 0 is the first batch saved, which is the row the modify button opens.
    p.dm->qsp.setRecNo(0);

    // The dialog opens showing the sale price before the purchase price. Clearing Edit3 sets dj,
    // and Edit6 is the batch number, so the key changes.
    scriptDialog<PriceEditDialog>(
        [](PriceEditDialog &d) {
            const auto f = [&d](const char *name) { return named<QLineEdit>(&d, name); };
            EXPECT_EQ(QStringList({f("Edit1")->text(), f("Edit2")->text(), f("Edit3")->text(),
                                   f("Edit4")->text(), f("Edit5")->text(), f("Edit6")->text(),
                                   f("Edit7")->text(), f("Edit8")->text(), f("Edit9")->text(),
                                   f("Edit10")->text()}),
                      QStringList({"阿莫西林", "0.25g", "10", "8", "XK1", "B1", "2026-01", "H1",
                                   "华北", "2024-01"}));
            f("Edit1")->setText("阿莫西林胶囊");
            f("Edit3")->clear(); // stored as 0
            f("Edit5")->setText("XK9");
            f("Edit6")->setText("B2");
        },
        6);
    click(u().BitBtn69);
    // The search code is rebuilt from the new name. The stock row takes the new name, licence and
    // batch but keeps its quantity and amount.
    EXPECT_EQ(rows(Goods).first(),
              "阿莫西林胶囊|0.25g|盒|0|8|amxljn|XK9|B2|2026-01|H1|华北|2024-01");
    EXPECT_EQ(rows(Stock).first(), "阿莫西林胶囊|0.25g|盒|XK9|7|56|B2|2026-01|H1|华北|2024-01");
    EXPECT_EQ(p.dm->qsp.field("ph").asString(), "B2"); // the list stands on the modified row

    // Cancelled, refused onto the other batch's key, or with a bad price: nothing changes.
    const QStringList before = rows(Goods) + rows(Stock);
    // Handler result 7, the cancelled case, changes nothing even though a new batch was typed.
    scriptDialog<PriceEditDialog>(
        [](PriceEditDialog &d) { named<QLineEdit>(&d, "Edit6")->setText("B3"); }, 7);
    click(u().BitBtn69);
    // These four values give the key of the second batch, so the change is refused with a message.
    scriptDialog<PriceEditDialog>(
        [](PriceEditDialog &d) {
            named<QLineEdit>(&d, "Edit1")->setText("头孢");
            named<QLineEdit>(&d, "Edit2")->setText("0.5g");
            named<QLineEdit>(&d, "Edit6")->setText("C1");
            named<QLineEdit>(&d, "Edit8")->setText("H2");
        },
        6);
    click(u().BitBtn69);
    EXPECT_EQ(p.prompter.messages(), QStringList{"该商品批次已经存在，不能修改！"});
    // A new batch with an unparseable price is refused as an error, and nothing else was written.
    scriptDialog<PriceEditDialog>(
        [](PriceEditDialog &d) {
            named<QLineEdit>(&d, "Edit6")->setText("B4");
            named<QLineEdit>(&d, "Edit4")->setText("abc");
        },
        6);
    click(u().BitBtn69);
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(rows(Goods) + rows(Stock), before);
}

TEST_F(GoodsTest, WritesAreAllOrNothing)
{
    // A failure after the first statement leaves neither table changed.
    p.sql("create trigger refuse_goods before insert on x_spmcb begin select raise(abort, 'full'); "
          "end");
    // A key with no prices; only the goods insert is refused by the trigger.
    GoodsBatch b;
    b.key = {"阿莫西林", "0.25g", "B1", "", "", "", ""};
    // The goods insert fails, yet no stock row remains either, so the two writes stand or fall
    // together.
    EXPECT_THROW(saveGoodsBatch(*p.dm, b), AppError);
    EXPECT_EQ(p.count("x_jxcb"), 0);
    p.sql("drop trigger refuse_goods");
    saveGoodsBatch(*p.dm, b);

    p.sql("create trigger refuse_update before update on x_spmcb begin select raise(abort, "
          "'locked'); end");
    GoodsBatch renamed = b;
    renamed.key.ph = "B2";
    // The one saved row's iid, passed to the modify that the trigger refuses.
    const qint64 iid = p.scalar("select iid from x_spmcb").toLongLong();
    EXPECT_THROW(modifyGoodsBatch(*p.dm, iid, b.key, renamed), AppError);
    // The stock row still has the old batch after the refused goods update.
    EXPECT_EQ(p.scalar("select ph from x_jxcb"), "B1");
    p.sql("drop trigger refuse_update");

    p.sql("create trigger refuse_delete before delete on x_spmcb begin select raise(abort, "
          "'kept'); end");
    // A refused goods delete leaves the stock row in place.
    EXPECT_THROW(deleteGoodsBatch(*p.dm, b.key), AppError);
    EXPECT_EQ(p.count("x_jxcb"), 1);
}

TEST_F(GoodsTest, SelectionFlagsFollowTheirButtons)
{
    // The raw insert adds goods rows only, and the tab's list does not see them until BitBtn126
    // reloads it.
    p.sql("insert into x_spmcb(spmc,xhgg) values('甲','1'),('乙','2'),('丙','3')");
    auto selected = [&] {
        return p.scalar(
            "select group_concat(sfxz,'') from (select sfxz from x_spmcb order by iid)");
    };
    click(u().BitBtn126);
    u().cbxz->setChecked(true);
    // Checking the box sets the flag on every row, in the table and in the dataset.
    EXPECT_EQ(selected(), "111");
    EXPECT_EQ(column(p.dm->qsp, "sfxz"), (QStringList{"1", "1", "1"}));
    click(u().BitBtn126); // all data clears the flags, the box stays checked
    EXPECT_EQ(selected(), "000");
    EXPECT_TRUE(u().cbxz->isChecked());
    u().cbxz->setChecked(false); // the second click selects none
    EXPECT_EQ(selected(), "000");

    u().cbxz->setChecked(true);
    u().Edit24->setText("x");
    u().Edit52->setText("9");
    u().Edit71->setText("厂");
    click(u().BitBtn72); // refill: unchecked, flags cleared, whole editor empty
    EXPECT_FALSE(u().cbxz->isChecked());
    EXPECT_EQ(selected(), "000");
    EXPECT_EQ(p.dm->qsp.recordCount(), 3);
    for (QLineEdit *box : {u().Edit24, u().Edit52, u().Edit71})
        EXPECT_TRUE(box->text().isEmpty());

    // Searching clears the flags and unchecks the box too.
    u().cbxz->setChecked(true);
    // The handler types a name and accepts the dialog, so the search narrows the list to that one
    // row.
    scriptDialog<GoodsSearchDialog>(
        [](GoodsSearchDialog &d) { named<QLineEdit>(&d, "Edit1")->setText("乙"); }, 6);
    click(u().BitBtn125);
    EXPECT_FALSE(u().cbxz->isChecked());
    EXPECT_EQ(selected(), "000");
    EXPECT_EQ(column(p.dm->qsp, "spmc"), QStringList{"乙"});
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(GoodsTest, TickedRowsAreDeletedWithTheirStock)
{
    for (const char *name : {"甲", "乙", "丙"}) {
        fillEditor(u(), {QString::fromUtf8(name), "1"});
        click(u().BitBtn29);
    }
    // The grid must be shown and sized, so visualRect gives real positions for the clicks.
    window.resize(1200, 800);
    window.show();
    DataGrid *g = u().dbgrid6;
    g->resize(1000, 300);
    QApplication::processEvents();
    // Clicks the centre of the flag cell of the given row, as a user ticking it would.
    auto tick = [&](int row) {
        const QModelIndex cell = g->model()->index(row, g->columnOfField("sfxz"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
    };
    click(u().BitBtn74); // nothing ticked: nothing asked
    EXPECT_TRUE(p.prompter.questions().isEmpty());
    tick(0);
    tick(2); // written when the row is left; the delete posts the pending tick itself
    EXPECT_EQ(column(p.dm->qsp, "sfxz"), (QStringList{"1", "0", "1"}));
    p.prompter.answers = {true};
    click(u().BitBtn74);
    // The question carries the number of ticked rows.
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要删除选择的2条商品记录吗？"});
    // The ticked batches lose both their goods and stock rows; only the unticked one remains in
    // each table and in the list.
    EXPECT_EQ(rows("select spmc from x_spmcb"), QStringList{"乙"});
    EXPECT_EQ(rows("select spmc from x_jxcb"), QStringList{"乙"});
    EXPECT_EQ(column(p.dm->qsp, "spmc"), QStringList{"乙"});

    // One batch: after the question, goods and stock rows go.
    p.prompter.answers = {true};
    // BitBtn28 deletes the current batch after one accepted question.
    click(u().BitBtn28);
    EXPECT_EQ(p.count("x_spmcb") + p.count("x_jxcb"), 0);
}

TEST_F(GoodsTest, DoubleClickLoadsTheRowAndSearchReportsNothingFound)
{
    // The row comes after the tab opened its list, so details stay empty until BitBtn126 reloads.
    p.sql("insert into x_spmcb(spmc,pyzjh,xhgg,dw,jhdj,dj,jx,ph,yxrq,pzwj,sccj,scrq) values"
          "('阿莫西林','amxl','0.25g','盒',8.5,10,'XK','B1','2026-01','H1','华北','2024-01')");
    tab->onShowGoodsDetails(); // the list was opened before the row came: empty
    EXPECT_TRUE(u().Edit24->text().isEmpty());
    click(u().BitBtn126);
    tab->onShowGoodsDetails();
    // The purchase price fills Edit52 and the sale price Edit27, the reverse of the insert's
    // column order.
    EXPECT_EQ(QStringList({u().Edit24->text(), u().Edit25->text(), u().Edit28->text(),
                           u().Edit26->text(), u().Edit52->text(), u().Edit27->text(),
                           u().Edit38->text(), u().Edit68->text(), u().Edit69->text(),
                           u().Edit70->text(), u().Edit71->text(), u().Edit72->text()}),
              QStringList({"阿莫西林", "amxl", "0.25g", "盒", "8.5", "10", "XK", "B1", "2026-01",
                           "H1", "华北", "2024-01"}));

    u().Edit24->setText("头孢");
    // Leaving the name box rebuilds the search code from the new name.
    leave(u().Edit24);
    EXPECT_EQ(u().Edit25->text(), "tb");

    scriptDialog<GoodsSearchDialog>(
        [](GoodsSearchDialog &d) {
            named<QLineEdit>(&d, "Edit1")->setText("阿莫");
            named<QLineEdit>(&d, "Edit2")->setText("0.5");
        },
        6);
    // The model in the one stored row does not contain the typed text, so nothing matches. The
    // message appears and the list is left empty.
    click(u().BitBtn125);
    EXPECT_EQ(p.prompter.messages(), QStringList{"没有您需要查询的数据！"});
    EXPECT_TRUE(p.dm->qsp.isEmpty());
    click(u().BitBtn69); // empty list: no dialog
    click(u().BitBtn27);
    // Only the search dialog and its message were recorded, so BitBtn27 adds no record either.
    EXPECT_EQ(p.prompter.records.size(), 2u); // the search dialog and its message
}

TEST_F(GoodsTest, ManufacturerPickFillsTheBox)
{
    u().Edit71->setText("华");
    // Nothing matches, so the box keeps its text and no dialog opens.
    click(u().BitBtn70);
    EXPECT_EQ(u().Edit71->text(), "华");
    EXPECT_TRUE(p.prompter.records.empty()); // nothing found: no dialog

    p.sql("insert into x_sccjb(sccj,pyzjh) "
          "values('华北制药','hbzy'),('华东医药','hdyy'),('石药','sy')");
    // The text matches one row's search code, not its name, and that row's name is taken at once.
    u().Edit71->setText("sy");
    click(u().BitBtn70);
    EXPECT_EQ(u().Edit71->text(), "石药"); // one match: taken at once
    EXPECT_TRUE(p.prompter.records.empty());

    u().Edit71->setText("华");
    // The handler moves the pick list to index 1 before accepting, so the second of the two
    // matches fills the box.
    p.prompter.dialogs.push_back([&](QDialog &) {
        p.dm->qdccj.setRecNo(1);
        return 6;
    });
    click(u().BitBtn70);
    EXPECT_EQ(u().Edit71->text(), "华东医药");
    u().Edit71->setText("华");
    // Result 7 leaves the typed text in the box.
    p.prompter.dialogs.push_back([](QDialog &) { return 7; });
    click(u().BitBtn70);
    EXPECT_EQ(u().Edit71->text(), "华");
}
