/*
 * Exercises the party part of the master-data tab: saving by name and kind, the search and edit
 * dialogs, delete with confirmation, export, and editing a name in the grid. The tab's list is the
 * data module's qkh2, read with column. AllParties reads the whole table, so each expectation
 * shows both the stored values and how many rows exist. Modal dialogs are answered through
 * scriptDialog; in these cases result 6 carries the dialog's change through and 7 drops it.
 */
#include "masterdata/partyeditdialog.h"
#include "masterdata/partysearchdialog.h"
#include "masterdatatabtest.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace
{

using PartiesTest = MasterDataTabTest;

// Ordered by iid so rows appear in insertion order.
const QString AllParties = "select khmc,khdh,khdz,pyzjh,bz from x_khmcb order by iid";

} // namespace

TEST_F(PartiesTest, SaveAddsOrUpdatesByNameAndKind)
{
    // Saving with every box empty shows a message and writes no row.
    click(u().BitBtn21);
    EXPECT_EQ(p.prompter.messages(), QStringList{"客户名称不能为空！"});
    EXPECT_EQ(p.count("x_khmcb"), 0);

    u().Edit18->setText("康达医药");
    // Leaving the name box fills the empty search code from the name, here kdyy.
    leave(u().Edit18);
    EXPECT_EQ(u().Edit21->text(), "kdyy");
    u().Edit21->setText("kd"); // the search code as shown is stored
    u().Edit22->setText("0571-1");
    u().Edit23->setText("杭州");
    click(u().BitBtn21);
    EXPECT_EQ(rows(AllParties), QStringList{"康达医药|0571-1|杭州|kd|客户"});
    EXPECT_EQ(column(p.dm->qkh2, "khmc"), QStringList{"康达医药"});
    EXPECT_EQ(p.prompter.records.size(), 1u); // no confirmation

    // The same name again: telephone and address change, the search code stays; boxes cleared.
    u().Edit18->setText("康达医药");
    u().Edit21->setText("other");
    u().Edit22->setText("0571-2");
    u().Edit23->setText("");
    click(u().BitBtn21);
    // Still one row, because name and kind match and the row is updated. The empty address box
    // clears the stored address.
    EXPECT_EQ(rows(AllParties), QStringList{"康达医药|0571-2||kd|客户"});
    for (QLineEdit *box : {u().Edit18, u().Edit21, u().Edit22, u().Edit23})
        EXPECT_TRUE(box->text().isEmpty());

    // An empty name box leaves a typed search code alone.
    u().Edit21->setText("typed");
    leave(u().Edit18);
    EXPECT_EQ(u().Edit21->text(), "typed");

    // The same name as a supplier is a second party; the list shows suppliers only.
    u().rbkh2->setChecked(true);
    // Switching the radio relabels the boxes and the grid's columns and reloads qkh2 with
    // suppliers, of which there are none yet.
    EXPECT_EQ(u().Label28->text(), "供应商名称");
    EXPECT_EQ(u().Label32->text(), "供应商电话");
    EXPECT_EQ(u().Label33->text(), "供应商地址");
    EXPECT_EQ(u().DBGrid5->columns()[0].title, "供应商名称");
    EXPECT_EQ(u().DBGrid5->columns()[2].title, "电话");
    EXPECT_TRUE(p.dm->qkh2.isEmpty());
    u().Edit18->setText("康达医药");
    u().Edit21->clear();
    // With the code box cleared, leaving the name fills in kdyy again, and that code is stored
    // with the new supplier row.
    leave(u().Edit18);
    click(u().BitBtn21);
    EXPECT_EQ(rows(AllParties),
              (QStringList{"康达医药|0571-2||kd|客户", "康达医药|||kdyy|供应商"}));
    EXPECT_EQ(column(p.dm->qkh2, "bz"), QStringList{"供应商"});

    // Back on customers, the labels and the list return to the customer kind.
    u().rbkh1->setChecked(true);
    EXPECT_EQ(u().Label28->text(), "客户名称");
    EXPECT_EQ(u().DBGrid5->columns()[0].title, "客户名称");
    EXPECT_EQ(column(p.dm->qkh2, "bz"), QStringList{"客户"});
}

TEST_F(PartiesTest, SearchListsBothKindsAndModifyFollowsTheRowsKind)
{
    // Two rows share a name across both kinds, and one name holds a literal percent sign.
    p.sql("insert into x_khmcb(khmc,khdh,khdz,pyzjh,bz) values"
          "('华东医药','0571-8888','杭州','hdyy','客户'),"
          "('华东医药','0571-8899','宁波','hdyy','供应商'),"
          "('北方药业','010-1234','北京','bfyy','客户'),"
          "('100%纯','0571-7','','','客户')");
    // Each search checks that the dialog opens with both boxes empty, types the name and the
    // phone, and ends with result, 6 unless one is given. Then the tab's search button opens it.
    auto search = [&](const QString &name, const QString &phone, int result = 6) {
        scriptDialog<PartySearchDialog>(
            [=](PartySearchDialog &d) {
                EXPECT_TRUE(named<QLineEdit>(&d, "Edit1")->text().isEmpty() &&
                            named<QLineEdit>(&d, "Edit2")->text().isEmpty());
                named<QLineEdit>(&d, "Edit1")->setText(name);
                named<QLineEdit>(&d, "Edit2")->setText(phone);
            },
            result);
        click(u().BitBtn66);
    };
    // An empty name with phone 0571-88 matches both 华东 rows, the customer listed before the
    // supplier.
    search("", "0571-88");
    EXPECT_EQ(column(p.dm->qkh2, "bz"), (QStringList{"客户", "供应商"}));
    search("100%", ""); // the percent sign is matched as typed
    EXPECT_EQ(column(p.dm->qkh2, "khmc"), QStringList{"100%纯"});
    // Name and phone must both match; 北方's phone starts with 010, so nothing is found and a
    // message is shown.
    search("北方", "0571");
    EXPECT_TRUE(p.dm->qkh2.isEmpty());
    EXPECT_EQ(p.prompter.messages(), QStringList{"没有查询到您需要的记录！"});
    search("北方", "", 7); // cancelled: the list stays as it was
    EXPECT_TRUE(p.dm->qkh2.isEmpty());

    search("华东", "");
    // The edit dialog must open in the selected row's kind and with its values.
    p.dm->qkh2.setRecNo(1); // the supplier
    scriptDialog<PartyEditDialog>(
        [](PartyEditDialog &d) {
            EXPECT_TRUE(named<QRadioButton>(&d, "rbkh2")->isChecked());
            EXPECT_EQ(named<QLabel>(&d, "Label28")->text(), "供应商名称");
            EXPECT_EQ(named<QLabel>(&d, "Label32")->text(), "供应商电话");
            EXPECT_EQ(named<QLineEdit>(&d, "Edit18")->text(), "华东医药");
            EXPECT_EQ(named<QLineEdit>(&d, "Edit21")->text(), "hdyy");
            EXPECT_EQ(named<QLineEdit>(&d, "Edit22")->text(), "0571-8899");
            named<QLineEdit>(&d, "Edit18")
                ->setText("华东医药宁波公司"); // the search code does not follow
            // Choosing customer in the dialog changes the stored kind when it is saved.
            named<QRadioButton>(&d, "rbkh1")->setChecked(true);
        },
        6);
    click(u().BitBtn67);
    EXPECT_EQ(p.scalar("select khmc||'|'||pyzjh||'|'||bz from x_khmcb where khdz='宁波'"),
              "华东医药宁波公司|hdyy|客户");
    // The search result is shown again, with the modified row.
    EXPECT_EQ(column(p.dm->qkh2, "khmc"), (QStringList{"华东医药", "华东医药宁波公司"}));

    // Row 0 is the customer, so the dialog starts on rbkh1 with the customer label, and result 7
    // leaves the table as it was.
    p.dm->qkh2.setRecNo(0);
    scriptDialog<PartyEditDialog>(
        [](PartyEditDialog &d) {
            EXPECT_TRUE(named<QRadioButton>(&d, "rbkh1")->isChecked());
            EXPECT_EQ(named<QLabel>(&d, "Label28")->text(), "客户单位名称");
            named<QLineEdit>(&d, "Edit18")->setText("changed but cancelled");
        },
        7);
    click(u().BitBtn67);
    // Exactly one row is still named 华东医药, so the cancelled edit wrote nothing.
    EXPECT_EQ(p.scalar("select count(*) from x_khmcb where khmc='华东医药'"), "1");

    click(u().BitBtn68); // all data: back to the kind of the radios
    // All four rows are now customers, listed in insertion order.
    EXPECT_EQ(column(p.dm->qkh2, "khmc"),
              (QStringList{"华东医药", "华东医药宁波公司", "北方药业", "100%纯"}));
}

// With no list open, the three buttons do nothing and record no prompt.
TEST_F(PartiesTest, ModifyDeleteAndExportNeedARow)
{
    click(u().BitBtn67);
    click(u().BitBtn22);
    click(u().BitBtn26);
    EXPECT_TRUE(p.prompter.records.empty());

    p.sql("insert into x_khmcb(khmc,bz) values('甲','客户'),('乙','客户')");
    click(u().BitBtn68);
    // Row 1 (乙) is selected. The first question is answered No and the second Yes, in order, so
    // only 甲 remains.
    p.dm->qkh2.setRecNo(1);
    p.prompter.answers = {false};
    click(u().BitBtn22);
    EXPECT_EQ(p.count("x_khmcb"), 2);
    p.prompter.answers = {true};
    click(u().BitBtn22);
    EXPECT_EQ(p.prompter.questions(), (QStringList{"您确定要删除你选择的这条记录吗？",
                                                   "您确定要删除你选择的这条记录吗？"}));
    EXPECT_EQ(column(p.dm->qkh2, "khmc"), QStringList{"甲"});

    // The save path comes from prompter.paths, and the file must exist afterwards.
    const QString file = p.dir() + "parties.xls";
    p.prompter.paths = {file};
    click(u().BitBtn26);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(p.prompter.lastMessage(), "数据导出完毕！");
}

// Only the name column is editable. setData changes the model alone; the write to x_khmcb happens
// when the current index moves to another row.
TEST_F(PartiesTest, NameEditedInTheListIsWrittenWhenTheRowIsLeft)
{
    p.sql("insert into x_khmcb(khmc,bz) values('甲','客户'),('乙','客户')");
    click(u().BitBtn68);
    DataGrid *g = u().DBGrid5;
    const QModelIndex name = g->model()->index(0, g->columnOfField("khmc"));
    EXPECT_TRUE(g->model()->flags(name) & Qt::ItemIsEditable);
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, g->columnOfField("khdh"))) &
                 Qt::ItemIsEditable);
    g->setCurrentIndex(name);
    g->model()->setData(name, "甲公司", Qt::EditRole);
    g->setCurrentIndex(g->model()->index(1, g->columnOfField("khmc")));
    EXPECT_EQ(p.scalar("select khmc from x_khmcb order by iid"), "甲公司");
}
