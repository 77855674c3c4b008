/*
 * Tests the catalogue tab's three lists (manufacturers, certificate numbers and storage
 * conditions), driven through its buttons and edit boxes by object name. Each test checks the rows
 * written to the tables, the data module's datasets (qcj, qwj, qcytj) and four editable combo
 * boxes that the tab refills. The scripted prompter records every message and question, and
 * supplies queued yes/no answers where a delete asks first.
 */
#include "fixture.h"
#include "masterdata/cataloguetab.h"
#include "platform/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

// The tab with the four entry-tab drop-down lists it refills.
class CatalogueTabTest : public ProgramTest
{
protected:
    // The boxes exist before the tab is built, so setDropDowns gets live widgets. reloadCatalogues
    // fills everything from the empty database before a test acts.
    CatalogueTabTest()
    {
        for (QComboBox *&b : boxes) {
            b = new QComboBox(&window);
            b->setEditable(true);
        }
        tab = new CatalogueTab(p.session, &window);
        tab->setDropDowns({boxes[0], boxes[1]}, {boxes[2], boxes[3]});
        tab->reloadCatalogues();
    }

    static QStringList items(const QComboBox *b)
    {
        QStringList out;
        for (int i = 0; i < b->count(); ++i)
            out << b->itemText(i);
        return out;
    }
    // Reads by record index rather than by moving the cursor, so a record chosen with setRecNo
    // stays current for the next click.
    QStringList list(const Dataset &q, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.value(r, q.fieldIndex(field)).asString();
        return out;
    }
    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Sends the focus-out directly, so the tab's leave handlers run without showing the window or
    // moving real focus.
    void leave(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }

    // window owns the boxes and the tab. It is destroyed before the base class's p, so the tab
    // goes before the database it uses.
    QWidget window;
    QComboBox *boxes[4]; // ComboBox6, ComboBox14 (certificates); ComboBox5, ComboBox12 (conditions)
    CatalogueTab *tab;
};

} // namespace

TEST_F(CatalogueTabTest, ManufacturerSaveChecksNameAndKeepsAnExistingRow)
{
    click(named<QPushButton>(tab, "BitBtn43"));
    EXPECT_EQ(p.prompter.messages(), QStringList{"厂家名称不能为空！"});
    EXPECT_EQ(p.count("x_sccjb"), 0);

    named<QLineEdit>(tab, "Edit45")->setText("华北制药");
    leave(named<QLineEdit>(tab, "Edit45"));
    // Leaving the name box derives the search code from the name.
    EXPECT_EQ(named<QLineEdit>(tab, "Edit50")->text(), "hbzy");
    click(named<QPushButton>(tab, "BitBtn43"));
    EXPECT_EQ(p.scalar("select sccj || '/' || pyzjh from x_sccjb"), "华北制药/hbzy");
    EXPECT_TRUE(named<QLineEdit>(tab, "Edit45")->text().isEmpty());
    EXPECT_TRUE(named<QLineEdit>(tab, "Edit50")->text().isEmpty());
    EXPECT_EQ(list(p.dm->qcj, "sccj"), QStringList{"华北制药"});

    // The same name again, with another search code: unchanged, no message, boxes cleared.
    named<QLineEdit>(tab, "Edit45")->setText("华北制药");
    named<QLineEdit>(tab, "Edit50")->setText("other");
    click(named<QPushButton>(tab, "BitBtn43"));
    // group_concat over every row still shows one old code, so the repeated name neither added a
    // row nor updated the code.
    EXPECT_EQ(p.scalar("select group_concat(pyzjh) from (select pyzjh from x_sccjb order by iid)"),
              "hbzy");
    // Still one message: the repeat is silent.
    EXPECT_EQ(p.prompter.messages().size(), 1);
    EXPECT_TRUE(named<QLineEdit>(tab, "Edit45")->text().isEmpty());
    EXPECT_TRUE(named<QLineEdit>(tab, "Edit50")->text().isEmpty());

    // Leaving the certificate box overwrites a hand-typed code from the manufacturer box.
    named<QLineEdit>(tab, "Edit45")->setText("东北制药");
    named<QLineEdit>(tab, "Edit50")->setText("mine");
    // Leaving Edit67 rebuilds the code from Edit45 whenever Edit45 has text. With Edit45 empty,
    // below, the hand-typed code survives.
    leave(named<QLineEdit>(tab, "Edit67"));
    EXPECT_EQ(named<QLineEdit>(tab, "Edit50")->text(), "dbzy");
    named<QLineEdit>(tab, "Edit45")->clear();
    named<QLineEdit>(tab, "Edit50")->setText("mine");
    leave(named<QLineEdit>(tab, "Edit67"));
    EXPECT_EQ(named<QLineEdit>(tab, "Edit50")->text(), "mine");
}

TEST_F(CatalogueTabTest, ManufacturerDeleteRemovesTheCurrentRow)
{
    // A delete on the empty list neither asks nor fails.
    click(named<QPushButton>(tab, "BitBtn44")); // empty list: nothing, silently
    for (const char *name : {"甲厂", "乙厂", "丙厂"}) {
        named<QLineEdit>(tab, "Edit45")->setText(QString::fromUtf8(name));
        click(named<QPushButton>(tab, "BitBtn43"));
    }
    // Record 1 is the middle of the three, so the first and third names remain, both in the
    // dataset and in iid order.
    p.dm->qcj.setRecNo(1);
    click(named<QPushButton>(tab, "BitBtn44"));
    EXPECT_EQ(list(p.dm->qcj, "sccj"), (QStringList{"甲厂", "丙厂"}));
    EXPECT_EQ(p.scalar("select group_concat(sccj) from (select sccj from x_sccjb order by iid)"),
              "甲厂,丙厂");
    // No prompt of any kind was recorded: a manufacturer delete does not ask first.
    EXPECT_TRUE(p.prompter.records.empty());
}

TEST_F(CatalogueTabTest, CertificateNumbersRefillBothEntryLists)
{
    click(named<QPushButton>(tab, "BitBtn64"));
    EXPECT_EQ(p.prompter.messages(), QStringList{"注册证号不能为空！"});

    // Edit text typed into the first box must survive the refills below.
    boxes[0]->setEditText("typed on the sales tab");
    // The third save repeats the first number, and the lists end with two entries, not three.
    for (const char *n : {"国药准字H1", "国药准字H2", "国药准字H1"}) {
        named<QLineEdit>(tab, "Edit67")->setText(QString::fromUtf8(n));
        click(named<QPushButton>(tab, "BitBtn64"));
        EXPECT_TRUE(named<QLineEdit>(tab, "Edit67")->text().isEmpty());
    }
    const QStringList both{"国药准字H1", "国药准字H2"};
    EXPECT_EQ(list(p.dm->qwj, "pzwj"), both);
    EXPECT_EQ(items(boxes[0]), both);
    EXPECT_EQ(items(boxes[1]), both);
    // The refill keeps the first box's edit text, while the untouched second box stays empty.
    EXPECT_EQ(boxes[0]->currentText(), "typed on the sales tab");
    EXPECT_EQ(boxes[1]->currentText(), "");
    EXPECT_EQ(items(boxes[2]), QStringList{}); // the condition lists are not touched

    // Record 0 is the first number. It is removed from the dataset and from both boxes without any
    // question.
    p.dm->qwj.setRecNo(0);
    click(named<QPushButton>(tab, "BitBtn65"));
    EXPECT_EQ(items(boxes[0]), QStringList{"国药准字H2"});
    EXPECT_EQ(items(boxes[1]), QStringList{"国药准字H2"});
    click(named<QPushButton>(tab, "BitBtn65"));
    // The second click removed the last number, so this third click meets an empty list.
    click(named<QPushButton>(tab, "BitBtn65")); // empty list: nothing, silently
    EXPECT_EQ(p.count("x_pzwjb"), 0);
    EXPECT_TRUE(items(boxes[1]).isEmpty());
    EXPECT_TRUE(p.prompter.errors().isEmpty());
}

TEST_F(CatalogueTabTest, ConditionsMayRepeatAndDeleteAsksFirst)
{
    click(named<QPushButton>(tab, "BitBtn123"));
    EXPECT_EQ(p.prompter.messages(), QStringList{"存运条件不能为空！"});

    for (const char *c : {"阴凉", "常温", "阴凉"}) {
        named<QLineEdit>(tab, "Edit103")->setText(QString::fromUtf8(c));
        click(named<QPushButton>(tab, "BitBtn123"));
    }
    const QStringList sorted{"常温", "阴凉", "阴凉"}; // pinyin order: chang before yin
    EXPECT_EQ(list(p.dm->qcytj, "cytj"), sorted);
    EXPECT_EQ(items(boxes[2]), sorted);
    EXPECT_EQ(items(boxes[3]), sorted);
    EXPECT_TRUE(named<QLineEdit>(tab, "Edit103")->text().isEmpty());

    // Answers are used in order: the first question is declined and keeps all three rows, the
    // second is accepted.
    p.prompter.answers = {false, true};
    p.dm->qcytj.setRecNo(0);
    click(named<QPushButton>(tab, "BitBtn124"));
    EXPECT_EQ(p.count("x_cytjb"), 3);
    click(named<QPushButton>(tab, "BitBtn124"));
    // Record 0 was the first sorted entry, so the two identical conditions remain.
    EXPECT_EQ(items(boxes[3]), (QStringList{"阴凉", "阴凉"}));
    EXPECT_EQ(p.prompter.questions(), QStringList(2, "您确定要删除你选择的这条记录吗？"));

    // An empty list: the question, then nothing deleted and no error.
    p.sql("delete from x_cytjb");
    // The raw delete bypasses the tab, so it is reloaded to empty its dataset and boxes before the
    // delete on an empty list.
    tab->reloadCatalogues();
    p.prompter.answers = {true};
    click(named<QPushButton>(tab, "BitBtn124"));
    EXPECT_EQ(p.prompter.questions().size(), 3);
    EXPECT_TRUE(p.prompter.errors().isEmpty());
    EXPECT_TRUE(items(boxes[2]).isEmpty());
}
