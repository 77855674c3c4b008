/*
 * Exercises editWorkingLine and lookupSavedHeader against three unsaved working lines that SetUp
 * inserts and opens in the qsplsb grid. Each test queues callbacks on p.prompter.dialogs, in the
 * order the dialogs will open. A callback drives the modal dialog through its child object names
 * and returns its result. The test then calls editWorkingLine with a LineEditHeader standing for
 * the entry tab's boxes and reads x_djmxlsb back with line(). A goods pick opens a second dialog
 * from inside the first, so its callback is queued after the edit dialog's one.
 */
#include "data/errors.h"
#include "documentlines.h"
#include "documents/workinglineedit.h"
#include "documents/workinglineeditdialog.h"
#include "domain/documents/reopening.h"
#include "platform/pickdialog.h"

#include <QComboBox>
#include <QLineEdit>

namespace
{

// A sales header with every box filled, so each case can empty exactly one box.
LineEditHeader salesHeader()
{
    LineEditHeader h;
    h.sales = true;
    h.date = "2025-01-06";
    h.number = "XS250105000001";
    h.party = "华东医院";
    h.phone = "021-1";
    h.address = "上海";
    h.biller = "张三";
    h.goodsName = "阿莫西林";
    return h;
}

// Reuses the sales boxes with sales off, an RK number, another party and no goods name; the
// purchase check does not ask for the goods box.
LineEditHeader purchaseHeader()
{
    LineEditHeader h = salesHeader();
    h.sales = false;
    h.number = "RK250105000001";
    h.party = "国药公司";
    h.goodsName.clear();
    return h;
}

// Finds a line edit of the dialog by its object name.
QLineEdit *edit(QDialog &d, const char *name)
{
    return child<QLineEdit>(d, name);
}

class LineEditTest : public ProgramTest
{
protected:
    // Three working lines; the grid's cursor on the second, which the sales grid click recorded.
    void SetUp() override
    {
        // With the check off, quantities typed in the dialog are never refused for lack of stock.
        p.settings->refuseBeyondStock.setText("N"); // the stock check has its own test
        // The three lines share ylk, ywy, sgdh and jhdj and differ only in batch, so "B2" in the
        // dialog identifies iids[1].
        DocLine a;
        a.ylk = "阴凉";
        a.ywy = "李四";
        a.sgdh = "SG1";
        a.jhdj = 6;
        for (const char *ph : {"B1", "B2", "B3"}) {
            a.ph = ph;
            iids << addLine(p, a);
        }
        openWorkingLines(p);
        // The grid cursor and clicked both point at the second line, as after a click on the sales
        // grid.
        p.dm->qsplsb.setRecNo(1);
        clicked = iids[1];
    }
    // The header boxes of the tab, with the line the grid last clicked.
    LineEditHeader salesBoxes() const
    {
        LineEditHeader h = salesHeader();
        h.clickedLine = clicked;
        return h;
    }
    LineEditHeader purchaseBoxes() const
    {
        LineEditHeader h = purchaseHeader();
        h.clickedLine = clicked;
        return h;
    }
    // columns is raw SQL, so a test can join several columns with '||' into one string and compare
    // them in one check.
    QString line(qint64 iid, const QString &columns)
    {
        return p.scalar("select " + columns + " from x_djmxlsb where iid=" + QString::number(iid));
    }
    // Counts only dialog records, leaving out messages and errors, so it shows whether the edit
    // dialog or a pick list opened.
    int dialogsShown() const
    {
        int n = 0;
        for (const auto &r : p.prompter.records)
            n += r.kind == "dialog";
        return n;
    }
    QList<qint64> iids;
    qint64 clicked = 0;
};

} // namespace

// The dialog opens on the second line with price 10, quantity 2 and amount 10 × 2 = 20.
TEST_F(LineEditTest, EditsEveryFieldOfAnUnsavedLineAndRewritesItsHeader)
{
    p.prompter.dialogs.push_back([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "数据修改");
        EXPECT_EQ(edit(d, "Edit9")->text(), "B2");
        EXPECT_EQ(edit(d, "Edit4")->text(), "10");
        EXPECT_EQ(edit(d, "Edit5")->text(), "2");
        EXPECT_EQ(edit(d, "Edit6")->text(), "20");
        EXPECT_EQ(child<QComboBox>(d, "ComboBox6")->currentText(), "国药准字1");
        for (const char *box :
             {"Edit1", "Edit2", "Edit3", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11"})
            EXPECT_FALSE(edit(d, box)->isReadOnly()) << box;
        EXPECT_TRUE(child<QComboBox>(d, "ComboBox6")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "BitBtn1")->isHidden());

        edit(d, "Edit2")->setText("头孢");
        edit(d, "Edit9")->setText("C9");
        child<QComboBox>(d, "ComboBox6")->setEditText("国药准字9");
        // The dialog's amount is not rounded.
        edit(d, "Edit4")->setText("0.333");
        edit(d, "Edit5")->setText("3");
        // The amount follows each box: 0.333 × 3 = 0.999, kept at full precision.
        EXPECT_EQ(edit(d, "Edit6")->text(), "0.999");
        click(d, "BitBtn2");
        return d.result();
    });
    LineEditHeader h = salesBoxes();
    // A changed party shows that the header boxes are written into the edited line.
    h.party = "新医院";

    ASSERT_TRUE(editWorkingLine(p.session, nullptr, h));

    // The search code "tb" is derived from the new name, as "xyy" is from the new party.
    EXPECT_EQ(line(iids[1], "spmc||'/'||spzjh||'/'||ph||'/'||zl||'/'||dj||'/'||sl||'/'||je"),
              "头孢/tb/C9/国药准字9/0.333/3.0/0.999");
    EXPECT_EQ(line(iids[1], "djh||'/'||khmc||'/'||khzjh||'/'||khdh||'/'||khdz||'/'||drq||'/'||jsr||"
                            "'/'||djlx"),
              "XS250105000001/新医院/xyy/021-1/上海/2025-01-06 00:00:00/张三/出库单");
    // A batch without a goods row: purchase price 0, as for a new line.
    EXPECT_EQ(line(iids[1], "ylk||'/'||ywy||'/'||jhdj||'/'||sgdh"), "阴凉/李四/0.0/SG1");
    // The first line keeps the old goods and party, so only the edited line is rewritten.
    EXPECT_EQ(line(iids[0], "spmc||khmc"), "阿莫西林华东医院");
    // The grid is back on the edited line.
    EXPECT_EQ(p.dm->qsplsb.field("iid").asInt(), iids[1]);
    EXPECT_EQ(p.dm->qsplsb.field("spmc").asString(), "头孢");
}

TEST_F(LineEditTest, ASavedDocumentOffersOnlyPriceQuantityAndAmount)
{
    // A line in x_djmxb makes the document a saved one.
    addLine(p, DocLine{}, "x_djmxb");
    p.prompter.dialogs.push_back([&](QDialog &d) {
        for (const char *box :
             {"Edit1", "Edit2", "Edit3", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11"})
            EXPECT_TRUE(edit(d, box)->isReadOnly()) << box;
        for (const char *box : {"Edit4", "Edit5", "Edit6"})
            EXPECT_FALSE(edit(d, box)->isReadOnly()) << box;
        EXPECT_FALSE(child<QComboBox>(d, "ComboBox6")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "BitBtn1")->isHidden());
        edit(d, "Edit5")->setText("4");
        click(d, "BitBtn2");
        return d.result();
    });
    ASSERT_TRUE(editWorkingLine(p.session, nullptr, salesBoxes()));
    // 4 × 10 = 40: only the quantity changed, and the amount was recomputed.
    EXPECT_EQ(line(iids[1], "sl||'/'||je"), "4.0/40.0");
}

TEST_F(LineEditTest, CancelWritesNothingButReloadsTheGrid)
{
    // The first pass cancels with BitBtn3; the second returns Rejected without a button, as the
    // close box does.
    for (const char *button : {"BitBtn3", ""}) {
        p.prompter.dialogs.push_back([&](QDialog &d) {
            edit(d, "Edit5")->setText("9");
            if (*button)
                click(d, button);
            return *button ? d.result() : int(QDialog::Rejected); // or the close box
        });
        p.dm->qsplsb.setRecNo(1);
        ASSERT_TRUE(editWorkingLine(p.session, nullptr, salesBoxes()));
        EXPECT_EQ(line(iids[1], "sl"), "2.0");
        EXPECT_EQ(p.dm->qsplsb.field("iid").asInt(), iids[1]);
    }
    // One record per dialog shown and no message, so cancelling prompts nothing.
    EXPECT_EQ(p.prompter.records.size(), 2u);
}

TEST_F(LineEditTest, EmptyHeaderBoxesRefuseWithoutOpeningTheDialog)
{
    const struct {
        bool sales;
        QString LineEditHeader::*box;
        const char *message;
    } cases[] = {
        {true, &LineEditHeader::date, "日期不能为空！"},
        {true, &LineEditHeader::number, "单据号不能为空！"},
        {true, &LineEditHeader::party, "客户名称不能为空！"},
        {true, &LineEditHeader::goodsName, "商品名称不能为空！"},
        {false, &LineEditHeader::date, "日期不能为空！"},
        {false, &LineEditHeader::number, "入库单号不能为空！"},
        {false, &LineEditHeader::party, "供应商名称不能为空！"},
    };
    for (const auto &c : cases) {
        p.prompter.clear();
        LineEditHeader h = c.sales ? salesBoxes() : purchaseBoxes();
        // Blanks one box through a pointer to member, so the same loop covers both kinds.
        h.*c.box = "";
        EXPECT_FALSE(editWorkingLine(p.session, nullptr, h));
        EXPECT_EQ(p.prompter.messages(), QStringList{c.message});
        EXPECT_EQ(dialogsShown(), 0);
    }
    // The purchase tab checks no goods box.
    p.prompter.clear();
    // An empty goods name passes on the purchase tab.
    EXPECT_TRUE(editWorkingLine(p.session, nullptr, purchaseBoxes()));

    p.sql("delete from x_djmxlsb");
    openWorkingLines(p);
    p.prompter.clear();
    // With no working lines, the sales edit returns false without any message or dialog.
    EXPECT_FALSE(editWorkingLine(p.session, nullptr, salesBoxes()));
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(LineEditTest, TextThatIsNotANumber)
{
    // While typing: the error box, and the dialog stays open with its amount.
    // On "确定": the error ends the edit and the line stays as it was.
    p.prompter.dialogs.push_back([&](QDialog &d) {
        edit(d, "Edit4")->setText("1x");
        // Typing a bad price raises the error at once and leaves the amount at its last value, 20.
        EXPECT_EQ(p.prompter.errors(), QStringList{"“1x”不是有效的数字"});
        EXPECT_EQ(edit(d, "Edit6")->text(), "20");
        edit(d, "Edit5")->setText("");
        EXPECT_EQ(p.prompter.errors().size(), 1); // an empty box computes nothing
        click(d, "BitBtn2");
        return d.result();
    });
    // Confirming with "1x" still in the price box throws, and the line keeps 10 and 2.
    EXPECT_THROW(editWorkingLine(p.session, nullptr, salesBoxes()), AppError);
    EXPECT_EQ(line(iids[1], "dj||'/'||sl"), "10.0/2.0");

    p.prompter.dialogs.push_back([&](QDialog &d) {
        click(d, "BitBtn2");
        return d.result();
    });
    LineEditHeader h = salesBoxes();
    // The header date is converted only on confirmation; a day that does not exist throws and drq
    // stays unchanged.
    h.date = "2025-02-30";
    EXPECT_THROW(editWorkingLine(p.session, nullptr, h), AppError);
    EXPECT_EQ(line(iids[1], "drq"), "2025-01-04 00:00:00");
}

TEST_F(LineEditTest, PurchaseTabReturnsToTheLineItOpened)
{
    // The purchase edit follows the grid cursor, not clickedLine: clicked names iids[0], yet
    // iids[2] is edited.
    clicked = iids[0]; // the purchase grid records no clicks
    p.dm->qsplsb.setRecNo(2);
    p.prompter.dialogs.push_back([&](QDialog &d) {
        edit(d, "Edit5")->setText("5");
        click(d, "BitBtn2");
        return d.result();
    });
    ASSERT_TRUE(editWorkingLine(p.session, nullptr, purchaseBoxes()));
    // 5 × 10 = 50, and the header boxes rewrite the kind and the party.
    EXPECT_EQ(line(iids[2], "djlx||'/'||khmc||'/'||sl||'/'||je"), "入库单/国药公司/5.0/50.0");
    EXPECT_EQ(p.dm->qsplsb.field("iid").asInt(), iids[2]);
}

TEST_F(LineEditTest, GoodsPickCopiesTheBatchAndKeepsThePrice)
{
    DocLine a;
    a.xhgg = "0.5g";
    a.ph = "P1";
    // The stocks 30 and 7 come back as the listed sl, and b's 9 as the line's jhdj.
    addBatch(p, a, 12, 6, 30, 0);
    DocLine b = a; // differs only in the manufacturer: listed once each, with its own stock
    b.sccj = "别的厂";
    addBatch(p, b, 12, 9, 7, 0);
    DocLine other = a;
    other.xhgg = "1g";
    addBatch(p, other, 12, 6, 1, 0);

    QStringList listed;
    p.prompter.dialogs.push_back([&](QDialog &d) {
        // A partial spec finds the 0.5g batches; the 1g batch is not listed.
        edit(d, "Edit1")->setText("0.5");
        click(d, "BitBtn1");
        EXPECT_EQ(edit(d, "Edit1")->text(), "0.5g");
        EXPECT_EQ(edit(d, "Edit7")->text(), "别的厂");
        EXPECT_EQ(edit(d, "Edit9")->text(), "P1");
        EXPECT_EQ(edit(d, "Edit4")->text(), "10"); // the price stays
        // The pick list's query is closed once the pick is done.
        EXPECT_FALSE(p.dm->qdcsp.active());
        click(d, "BitBtn2");
        return d.result();
    });
    p.prompter.dialogs.push_back([&](QDialog &d) {
        EXPECT_EQ(d.objectName(), "Formdcspxx");
        // Records each listed manufacturer with its stock before choosing "别的厂".
        const Dataset &q = p.dm->qdcsp;
        for (int r = 0; r < q.recordCount(); ++r)
            listed << q.value(r, q.fieldIndex("sccj")).asString() + ":" +
                          q.value(r, q.fieldIndex("sl")).asString();
        p.dm->qdcsp.locate("sccj", "别的厂");
        click(d, "BitBtn1");
        return d.result();
    });
    ASSERT_TRUE(editWorkingLine(p.session, nullptr, salesBoxes()));
    // Sorted because the list order is not part of the check.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"别的厂:7", "华北制药:30"}));
    // The line carries the purchase price of the batch it moved to.
    EXPECT_EQ(line(iids[1], "xhgg||'/'||sccj||'/'||ph||'/'||dj||'/'||jhdj"),
              "0.5g/别的厂/P1/10.0/9.0");
}

TEST_F(LineEditTest, GoodsPickShowsTheListForOneMatchAndNothingForNone)
{
    DocLine a;
    a.xhgg = "5ml";
    addBatch(p, a, 12, 6, 30, 0);
    p.prompter.dialogs.push_back([&](QDialog &d) {
        edit(d, "Edit1")->setText("没有");
        click(d, "BitBtn1"); // nothing found: no list
        // The count stays 1 because only the edit dialog itself is open.
        EXPECT_EQ(dialogsShown(), 1);
        edit(d, "Edit1")->setText("5m");
        // No callback is queued for the list, so it closes without a choice and Edit1 keeps the
        // typed text.
        click(d, "BitBtn1"); // one match: the list all the same, left without a choice
        EXPECT_EQ(dialogsShown(), 2);
        EXPECT_EQ(edit(d, "Edit1")->text(), "5m");
        // Leaves the dialog with mrNo instead of a button; editWorkingLine still reports true.
        return int(mrNo);
    });
    ASSERT_TRUE(editWorkingLine(p.session, nullptr, salesBoxes()));
}

TEST_F(LineEditTest, SavedHeaderExtras)
{
    // Reports not found until a saved header with that number exists, then reads its four extra
    // fields.
    EXPECT_FALSE(lookupSavedHeader(p.session, "XS1").found);
    p.sql("insert into x_djhzb(djh, bz, ylk, ywy, sgdh) values('XS1', '备', '冷冻', '王', 'SG')");
    const SavedHeaderExtras e = lookupSavedHeader(p.session, "XS1");
    EXPECT_TRUE(e.found);
    EXPECT_EQ(QStringList({e.bz, e.ylk, e.ywy, e.sgdh}), (QStringList{"备", "冷冻", "王", "SG"}));
}
