/*
 * The manufacturer pick list on qdccj: two fixed columns, OK and Cancel, and a button search that
 * reopens the dataset with the manufacturer lookup for the pattern that likePrefix makes from
 * Edit1.
 */
#include "masterdata/tformdccj.h"
#include "ui_tformdccj.h"

#include "data/session.h"
#include "data/tdemodm.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"

TFormdccj::TFormdccj(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qdccj, owner), ui(std::make_unique<Ui::TFormdccj>())
{
    ui->setupUi(this);
    bindPick(ui->DBGrid1, {{"sccj", "生产厂家", 240}, {"pyzjh", "拼音助记符", 120}}, ui->BitBtn1,
             ui->BitBtn2, FixedSize);
    bindSearch(ui->BitBtn3, nullptr, [this] { BitBtn3Click(); });
    typeIntoSearch(ui->Edit1);
}

TFormdccj::~TFormdccj() = default;

void TFormdccj::BitBtn3Click()
{
    reopen(manufacturerLookup(likePrefix(ui->Edit1->text())));
}
