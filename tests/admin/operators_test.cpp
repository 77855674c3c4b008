/*
 * Tests the staff page of the master data tab: adding operators with box-by-box checks, deleting
 * by name, changing a password through a dialog, renaming, and setting the sales-only flag. add()
 * fills the entry boxes and presses the save button. select() moves the staff query's current row,
 * which the delete, password, rename and flag actions act on. Dialogs are scripted through the
 * prompter's queue of handlers. Operator "005" cannot be deleted or flagged, and only it may set
 * the flag. That protection holds only for the exact stored number "005".
 */
#include "admin/operatornamedialog.h"
#include "admin/passwordchangedialog.h"
#include "admin/salesonlyflagdialog.h"
#include "data/passwordhash.h"
#include "masterdata/masterdatatabtest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace
{

class OperatorsTest : public MasterDataTabTest
{
protected:
    // jqx defaults to "否", so a plain add fills only the five other boxes; passing "" empties that
    // box to reach its own check.
    void add(const QString &name, const QString &code, const QString &type, const QString &pw,
             const QString &confirm, const QString &jqx = "否")
    {
        u().Edit46->setText(name);
        u().Edit47->setText(code);
        u().ComboBox3->setEditText(type);
        u().Edit48->setText(pw);
        u().Edit49->setText(confirm);
        u().cbqx->setEditText(jqx);
        click(u().SpeedButton17);
    }
    // Selects the staff row of an operator number.
    void select(const QString &code) { ASSERT_TRUE(p.dm->qzg.locate("py", code)); }
    // One "py|zgxm|bz|jqx" string per row in insertion order, joined by spaces, so each add
    // appends " code|name|type|flag".
    QString staff() { return rows("select py,zgxm,bz,jqx from zgxxb order by iid").join(' '); }
    QString hashOf(const QString &code)
    {
        return p.scalar("select mm from zgxxb where py='" + code + "'");
    }
};

} // namespace

TEST_F(OperatorsTest, AddChecksEachBoxInOrderAndStoresOnlyAHash)
{
    const QString before = staff();
    // Each add fills one more box than the one before, so each gives the message of the first
    // empty box, in the order the code checks them.
    add("", "", "", "", "");
    add("张三", "", "", "", "");
    add("张三", "007", "", "", "");
    u().cbqx->setEditText("");
    add("张三", "007", "业务员", "", "", "");
    add("张三", "007", "业务员", "", "");
    add("张三", "007", "业务员", "pw", "");
    add("张三", "007", "业务员", "pw", "px");
    // "005" already belongs to the super operator, so this add is refused although the name
    // differs.
    add("李四", "005", "业务员", "pw", "pw"); // the number decides, not the name
    EXPECT_EQ(
        p.prompter.messages(),
        (QStringList{"员工姓名不能为空！", "员工编号不能为空！", "员工类型不能为空！",
                     "是否仅使用销售和应收款不能为空！", "登录密码不能为空！", "确认密码不能为空！",
                     "登密码和确认密码不相同，不能保存数据！", "员工编号相同，不能保存！"}));
    EXPECT_EQ(staff(), before);

    // Pre-filled so the test can see the new name appended after an existing item while the typed
    // text stays in place.
    biller->addItems({"系统管理员"});
    biller->setEditText("typed biller");
    add("张三", "007", "仓管", "secret", "secret", "是");
    EXPECT_EQ(staff(), before + " 007|张三|仓管|是");
    const QString stored = hashOf("007");
    // Only a hash is stored, and verifyPassword accepts it for the password typed.
    EXPECT_NE(stored, "secret");
    EXPECT_TRUE(verifyPassword(stored, "secret"));
    // The new name joins the sales tab's biller list; what the sales tab shows stays.
    EXPECT_EQ(biller->count(), 2);
    EXPECT_EQ(biller->itemText(1), "张三");
    EXPECT_EQ(biller->currentText(), "typed biller");
    // The staff types in use, and empty boxes for the next member.
    QStringList types;
    for (int i = 0; i < u().ComboBox3->count(); ++i)
        types << u().ComboBox3->itemText(i);
    EXPECT_TRUE(types.contains("仓管"));
    for (QLineEdit *box : {u().Edit46, u().Edit47, u().Edit48, u().Edit49})
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(u().ComboBox3->currentText().isEmpty());
    EXPECT_EQ(u().cbqx->currentText(), "否");
    // The new row is also last in the tab's staff query, so the list shows it without a reload.
    EXPECT_EQ(column(p.dm->qzg, "py").last(), "007");

    // The list never shows a password; the password boxes show stars.
    for (const GridColumn &c : u().DBGrid7->columns())
        EXPECT_NE(c.field, "mm");
    // The tab holds this dialog, so its boxes can be checked before it is ever shown.
    const PasswordChangeDialog *d = tab->passwordDialog.get();
    for (QLineEdit *box : {u().Edit48, u().Edit49, named<QLineEdit>(d, "Edit1"),
                           named<QLineEdit>(d, "Edit2"), named<QLineEdit>(d, "Edit3")}) {
        box->setText("ab");
        EXPECT_EQ(box->displayText(), "**") << box->objectName().toStdString();
        box->clear();
    }
}

TEST_F(OperatorsTest, DeleteAsksFirstAndNeverRemovesTheSuperOperator)
{
    add("王五", "101", "业务员", "a", "a");
    add("王五", "102", "经手人", "b", "b");
    add("赵六", "103", "业务员", "c", "c");
    // The super operator's name, read from its row, is used below for a member who shares it.
    const QString admin = p.scalar("select zgxm from zgxxb where py='005'");

    select("101");
    p.prompter.answers = {false};
    // Answered No, so all four rows stay.
    click(u().SpeedButton18);
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要删除员工姓名为：王五记录吗？"});
    EXPECT_EQ(p.count("zgxxb"), 4);

    p.prompter.answers = {true};
    click(u().SpeedButton18); // both members of that name
    EXPECT_EQ(column(p.dm->qzg, "py"), (QStringList{"005", "103"}));
    EXPECT_EQ(biller->count(), 2);

    select("005");
    p.prompter.answers = {true};
    click(u().SpeedButton18);
    // Even with Yes queued, the super operator's row is refused, and the count stays at 2.
    EXPECT_EQ(p.prompter.lastMessage(), "系统超级用户不能删除");
    EXPECT_EQ(p.count("zgxxb"), 2);

    // A member who shares the super operator's name goes; "005" stays.
    add(admin, "104", "业务员", "d", "d");
    select("104");
    p.prompter.answers = {true};
    click(u().SpeedButton18);
    // Deleting by name still spares "005": row 104 goes although it shares that name.
    EXPECT_EQ(column(p.dm->qzg, "py"), (QStringList{"005", "103"}));
}

TEST_F(OperatorsTest, PasswordChangeNeedsTheOldPasswordOfTheSelectedRow)
{
    add("张三", "007", "业务员", "old7", "old7");
    select("007");
    p.prompter.answers = {false};
    // Answered No, so no password dialog is shown.
    click(u().SpeedButton25);
    EXPECT_EQ(p.prompter.questions(), QStringList{"您确定要修改姓名为：张三的密码吗？"});
    EXPECT_TRUE(p.prompter.dialogs.empty());

    // One run of the dialog tries each (old, new, confirm) in turn, then returns.
    auto tryPasswords = [&](QList<QStringList> attempts) {
        p.prompter.answers = {true};
        p.prompter.dialogs.push_back([attempts](QDialog &d) {
            auto &f = static_cast<PasswordChangeDialog &>(d);
            EXPECT_TRUE(named<QLineEdit>(&f, "Edit1")
                            ->text()
                            .isEmpty()); // nothing typed is kept between uses
            for (const QStringList &a : attempts) {
                named<QLineEdit>(&f, "Edit1")->setText(a[0]);
                named<QLineEdit>(&f, "Edit2")->setText(a[1]);
                named<QLineEdit>(&f, "Edit3")->setText(a[2]);
                QTest::mouseClick(named<QPushButton>(&f, "BitBtn1"), Qt::LeftButton);
            }
            // A result of 0 means no attempt was accepted, so the cancel button closes the dialog
            // and the run ends.
            if (f.result() == 0)
                QTest::mouseClick(named<QPushButton>(&f, "BitBtn2"), Qt::LeftButton);
            return f.result();
        });
        click(u().SpeedButton25);
    };
    const QString before = hashOf("007");
    // Tries an empty new password, "new" against "New" (case counts), a wrong old password, and
    // the super operator's own password, which is not the old password of the selected row 007.
    tryPasswords({{"old7", "", "n"},
                  {"old7", "new", "New"},
                  {"wrong", "new7", "new7"},
                  {TestProgram::password, "new7", "new7"}});
    EXPECT_EQ(p.prompter.messages(), (QStringList{"密码录入不全！", "密码和确认密码不相同！",
                                                  "原密码输入不对！", "原密码输入不对！"}));
    // None of the refused attempts changed the stored hash.
    EXPECT_EQ(hashOf("007"), before);

    p.prompter.clear();
    tryPasswords({{"old7", "new7", "new7"}});
    EXPECT_EQ(p.prompter.messages(), QStringList{"登录密码修改成功！"});
    EXPECT_TRUE(verifyPassword(hashOf("007"), "new7"));
    EXPECT_FALSE(verifyPassword(hashOf("007"), "old7"));
    // The change reached row 007 only; the hash of 005 still matches its password.
    EXPECT_TRUE(verifyPassword(hashOf("005"), TestProgram::password));
    // The new-password box is emptied after a successful change, just as Edit1 is found empty at
    // the start of each run.
    EXPECT_TRUE(named<QLineEdit>(tab->passwordDialog.get(), "Edit2")->text().isEmpty());
}

TEST_F(OperatorsTest, RenameAndTheSalesOnlyFlag)
{
    add("张三", "007", "业务员", "a", "a");
    const QString billerItems = biller->itemText(1);
    select("007");
    p.prompter.dialogs.push_back([](QDialog &d) {
        auto &f = static_cast<OperatorNameDialog &>(d);
        EXPECT_EQ(named<QLineEdit>(&f, "Edit1")->text(), "007");
        EXPECT_TRUE(named<QLineEdit>(&f, "Edit1")->isReadOnly());
        named<QLineEdit>(&f, "Edit2")->setText("张三丰");
        // The handler returns 6 without pressing a button, and the tab then saves the new name.
        return 6;
    });
    click(u().SpeedButton3);
    EXPECT_EQ(column(p.dm->qzg, "zgxm").last(), "张三丰");
    EXPECT_EQ(biller->itemText(1), billerItems); // the biller list keeps the old name

    // Only operator "005" sets the flag, and never its own.
    p.session.CurrentOperatorCode = "007";
    click(u().SpeedButton5);
    EXPECT_EQ(p.prompter.lastMessage(), "您不是005操作员，没有此权限！");
    p.session.CurrentOperatorCode = "005";
    select("005");
    click(u().SpeedButton5);
    EXPECT_EQ(p.prompter.lastMessage(), "系统超级用户不能设置此功能");
    // The three records are the rename dialog and the two messages; a flag dialog would have made
    // a fourth.
    EXPECT_EQ(p.prompter.records.size(), 3u); // no dialog was shown

    select("007");
    p.prompter.dialogs.push_back([](QDialog &d) {
        auto &f = static_cast<SalesOnlyFlagDialog &>(d);
        // The dialog opens on the row's current flag and its number.
        EXPECT_EQ(named<QComboBox>(&f, "cbqx")->currentText(), "否");
        EXPECT_EQ(named<QLineEdit>(&f, "Edit1")->text(), "007");
        named<QComboBox>(&f, "cbqx")->setEditText("是");
        return 6;
    });
    click(u().SpeedButton5);
    EXPECT_EQ(p.scalar("select jqx from zgxxb where py='007'"), "是");
    // Both rows are still in the staff query after the flag change.
    EXPECT_EQ(p.dm->qzg.recordCount(), 2);
}

TEST_F(OperatorsTest, NumbersAreTrimmedAndADuplicateIgnoresBlanksAndCase)
{
    // An older file may hold a number with blanks around it.
    p.sql("insert into zgxxb(py,zgxm,bz,mm,jqx) values(' abc ','甲','业务员','x','否')");
    // A snapshot of every table, to show that the refused adds write nothing anywhere.
    const QString before = p.allRows();
    // Leading or trailing blanks, a tab, an ideographic space and upper case all still match an
    // existing number: either "005" or " abc " stored with its blanks.
    for (const char *typed : {"005 ", " 005", "005\t", "\u3000005", "ABC", "abc  "}) {
        const QString code = QString::fromUtf8(typed);
        SCOPED_TRACE(code.toStdString());
        p.prompter.clear();
        add("李四", code, "业务员", "pw", "pw");
        EXPECT_EQ(p.prompter.messages(), QStringList{"员工编号相同，不能保存！"});
    }
    p.prompter.clear();
    // A number of blanks only counts as empty, which gives a different message from a duplicate.
    add("李四", "   ", "业务员", "pw", "pw");
    EXPECT_EQ(p.prompter.messages(), QStringList{"员工编号不能为空！"});
    EXPECT_EQ(p.allRows(), before);

    add("李四", " Ab1 ", "业务员", "pw", "pw");
    // The stored number is trimmed, but its case is kept as typed.
    EXPECT_EQ(p.scalar("select py from zgxxb where zgxm='李四'"), "Ab1");
}

TEST_F(OperatorsTest, OnlyTheRowStoredAsExactly005KeepsItsProtection)
{
    // An older file: a member stored as "005 " beside the built-in operator.
    p.sql("insert into zgxxb(py,zgxm,bz,mm,jqx) values('005 ','冒充者','业务员','x','否')");
    // Reopens the staff query so the inserted row is in it before select.
    staffList().openIn(p.dm->qzg);

    // Its flag is set like anyone's, and a rename reaches that row only.
    select("005 ");
    scriptDialog<SalesOnlyFlagDialog>(
        [](SalesOnlyFlagDialog &f) { named<QComboBox>(&f, "cbqx")->setEditText("是"); }, 6);
    click(u().SpeedButton5);
    select("005 ");
    scriptDialog<OperatorNameDialog>(
        [](OperatorNameDialog &f) { named<QLineEdit>(&f, "Edit2")->setText("王五"); }, 6);
    click(u().SpeedButton3);
    // Only "005 " took the flag and the new name; "005" kept its name and "否".
    EXPECT_EQ(rows("select py,zgxm,jqx from zgxxb order by iid"),
              (QStringList{"005|系统管理员|否", "005 |王五|是"}));

    // It can be deleted; "005" stays.
    select("005 ");
    p.prompter.answers = {true};
    click(u().SpeedButton18);
    // Deleted without the super-operator message, and "005", whose name differs, is not removed
    // with it.
    EXPECT_EQ(rows("select py from zgxxb"), QStringList{"005"});
    EXPECT_TRUE(p.prompter.messages().isEmpty());
}
