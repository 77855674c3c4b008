/*
 * The customer or supplier pick list on qdckh, shown with row numbers. Its search wraps the typed
 * text with likeContains and lists the party kind chosen by the session's PickSuppliers.
 */
#include "masterdata/tformdckhxx.h"
#include "ui_tformdckhxx.h"

#include "data/session.h"
#include "data/tdemodm.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"

TFormdckhxx::TFormdckhxx(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qdckh, owner), ui(std::make_unique<Ui::TFormdckhxx>())
{
    ui->setupUi(this);
    bindPick(ui->DBGrid1,
             {{"khmc", "购买单位/供应商", 200},
              {"khdh", "电话", 110},
              {"khdz", "单位", 160},
              {"pyzjh", "拼音助记符", 90}},
             ui->BitBtn1, ui->BitBtn2, RowNumbers | FixedSize);
    bindSearch(ui->BitBtn3, ui->Edit1, [this] { BitBtn3Click(); });
    typeIntoSearch(ui->Edit1);
}

TFormdckhxx::~TFormdckhxx() = default;

void TFormdckhxx::BitBtn3Click()
{
    // PickSuppliers is read again at every search, so it must be set before the dialog first
    // searches.
    reopen(partyLookup(likeContains(ui->Edit1->text()), session_.PickSuppliers));
}
