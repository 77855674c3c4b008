// Entry tab paths that differ between the two tabs in small ways: a party list left without a
// choice, and stepping through the documents of the entry date when numbers follow it.
#include "entrytab_fixture.h"

#include "data/settings.h"

TEST_F(EntryTabTest, PartyListLeftWithoutChoosingCopiesNothing)
{
    for (const char *kind : {"客户", "供应商"}) {
        addParty("华东医院", kind, "021-1");
        addParty("华东药业", kind, "021-2");
    }
    // Enter in a party box whose list is left without a choice.
    const auto enterAndLeaveTheList = [this](QWidget &tab, QLineEdit *party) {
        show(tab);
        pickRow(-1);
        party->setText("华东");
        party->setFocus();
        enter(party);
    };
    // The sales box always goes on to the telephone box.
    enterAndLeaveTheList(sales, s.Edit3);
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_EQ(s.Edit3->text() + s.Edit4->text(), "华东");
    EXPECT_EQ(focused(), s.Edit4);
    // The purchase box moves on only when a supplier was taken or none matched.
    enterAndLeaveTheList(purchase, r.Edit83);
    EXPECT_EQ(dialogsShown(), 2);
    EXPECT_EQ(r.Edit83->text() + r.Edit84->text(), "华东");
    EXPECT_EQ(focused(), r.Edit83);
    r.Edit83->setText("新供应商");
    enter(r.Edit83);
    EXPECT_EQ(focused(), r.Edit84);
    EXPECT_FALSE(p.dm->qdckh.active());
}

TEST_F(EntryTabTest, SalesStepsFollowTheEntryDateWhenNumbersDo)
{
    // Saved documents of the 4th (their lines carry that date) and of today, the 5th.
    for (const char *djh : {"XS250104000001", "XS250104000002", "XS250105000001"}) {
        DocLine l;
        l.djh = djh;
        l.khmc = djh;
        addLine(p, l, "x_djmxb");
    }
    p.settings->numberByEntryDate.setText("是");
    s.Edit1->setText("2025-01-04");
    s.Edit2->clear();
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    EXPECT_EQ(s.Edit2->text(), "XS250104000002");
    EXPECT_EQ(s.Edit3->text(), "XS250104000002");
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    EXPECT_EQ(s.Edit3->text(), "XS250104000001");
    QTest::mouseClick(s.BitBtn11, Qt::LeftButton);
    QTest::mouseClick(s.BitBtn11, Qt::LeftButton);
    EXPECT_EQ(p.prompter.messages(), QStringList{"已经是今天最后一张了！"});
    EXPECT_EQ(s.Edit2->text(), "XS250104000003");

    // A date box that is no date stops the step before anything changes.
    p.prompter.clear();
    s.Edit1->setText("不是日期");
    QTest::mouseClick(s.BitBtn10, Qt::LeftButton);
    EXPECT_EQ(p.prompter.errors().size(), 1);
    EXPECT_EQ(s.Edit2->text(), "XS250104000003");

    // The purchase tab always steps through today's numbers.
    DocLine bought;
    bought.djh = "RK250105000001";
    bought.djlx = "入库单";
    bought.khmc = "供甲";
    addLine(p, bought, "x_djmxb");
    r.Edit81->setText("2025-01-04");
    r.Edit82->setText("RK250105000002");
    QTest::mouseClick(r.BitBtn113, Qt::LeftButton);
    EXPECT_EQ(r.Edit83->text(), "供甲");
}
