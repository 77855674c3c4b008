/*
 * Lists customers or suppliers from qdckh for picking, and both the search button and each change
 * of Edit1 run onSearch.
 */
#include "masterdata/partypickdialog.h"
#include "ui_partypickdialog.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"

PartyPickDialog::PartyPickDialog(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qdckh, owner), ui(std::make_unique<Ui::PartyPickDialog>())
{
    ui->setupUi(this);
    bindPick(ui->DBGrid1,
             {{"khmc", "购买单位/供应商", 200},
              {"khdh", "电话", 110},
              {"khdz", "单位", 160},
              {"pyzjh", "拼音助记符", 90}},
             ui->BitBtn1, ui->BitBtn2, RowNumbers | FixedSize);
    bindSearch(ui->BitBtn3, ui->Edit1, [this] { onSearch(); });
    typeIntoSearch(ui->Edit1);
}

PartyPickDialog::~PartyPickDialog() = default;

void PartyPickDialog::onSearch()
{
    // Reopens qdckh on the query partyLookup builds from the typed text as a contains-pattern, in
    // the party kind Session::PickSuppliers selects.
    reopen(partyLookup(likeContains(ui->Edit1->text()), session_.PickSuppliers));
}
