#include "masterdata/tformdczyxx.h"
#include "ui_tformdczyxx.h"

#include "data/session.h"
#include "data/tdemodm.h"
#include "masterdata/pickprotocol.h"

TFormdczyxx::TFormdczyxx(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qzy, owner), ui(std::make_unique<Ui::TFormdczyxx>())
{
    ui->setupUi(this);
    GridColumn phrase{"zymc", "摘要名称", 300};
    phrase.readOnly = false;
    bindPick(ui->DBGrid1, {phrase}, ui->BitBtn1, ui->BitBtn2, NoTitleButtons);
    ui->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    ui->DBGrid1->setWriteBack(QStringLiteral("x_zyb"), session.prompter);
    bindSearch(ui->spSkinButton1, nullptr, [this] { spSkinButton1Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this,
            [this] { guard([this] { BitBtn3Click(); }); });
}

TFormdczyxx::~TFormdczyxx() = default;

void TFormdczyxx::spSkinButton1Click()
{
    ui->DBGrid1->postEdits();
    reopen(
        {"select * from x_zyb where zymc like :zymc escape char(92) order by zymc collate pinyin "},
        {{"zymc", likePrefix(ui->Edit1->text())}});
}

void TFormdczyxx::BitBtn3Click()
{
    ui->DBGrid1->postEdits();
    if (!hasRows())
        return;
    Dataset &qup = session_.dm->qup;
    qup.sql({"delete from x_zyb where iid= :iid "});
    qup.param("iid").setInt(ds_.field("iid").asInt());
    qup.exec();
    ds_.close();
    ds_.open();
}
