/*
 * The summary-phrase pick list on qzy. Its one column is editable in the grid and is written back
 * to x_zyb. Search reopens the list with the phrase lookup for Edit1's prefix. Delete removes the
 * current phrase by its iid and reruns the statement.
 */
#include "masterdata/tformdczyxx.h"
#include "ui_tformdczyxx.h"

#include "data/session.h"
#include "data/tdemodm.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"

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
    // Pending cell edits are written before reopening, because the grid's model reset clears its
    // record of the edited row.
    ui->DBGrid1->postEdits();
    reopen(phraseLookup(likePrefix(ui->Edit1->text())));
}

void TFormdczyxx::BitBtn3Click()
{
    // Edits are posted before the delete, so a change made to another row is not lost.
    ui->DBGrid1->postEdits();
    if (!hasRows())
        return;
    deletePhrase(session_.dm->democnn, ds_.field("iid").asInt());
    ds_.close();
    ds_.open();
}
