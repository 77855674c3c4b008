/*
 * Lists summary phrases from qzy, editable in place in the grid; searching reopens the list on a
 * prefix of Edit1, and deleting removes the current phrase and reloads.
 */
#include "masterdata/phrasepickdialog.h"
#include "ui_phrasepickdialog.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"

PhrasePickDialog::PhrasePickDialog(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qzy, owner), ui(std::make_unique<Ui::PhrasePickDialog>())
{
    ui->setupUi(this);
    GridColumn phrase{"zymc", "摘要名称", 300};
    phrase.readOnly = false;
    bindPick(ui->DBGrid1, {phrase}, ui->BitBtn1, ui->BitBtn2, NoTitleButtons);
    ui->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    ui->DBGrid1->setWriteBack(QStringLiteral("x_zyb"), session.prompter);
    // Only the button searches here: with no line edit passed, typing into Edit1 starts no search.
    bindSearch(ui->spSkinButton1, nullptr, [this] { onSearch(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this,
            [this] { guard([this] { onDeletePhrase(); }); });
}

PhrasePickDialog::~PhrasePickDialog() = default;

void PhrasePickDialog::onSearch()
{
    // A pending cell edit is posted before the dataset closes, or it would be lost.
    ui->DBGrid1->postEdits();
    reopen(phraseLookup(likePrefix(ui->Edit1->text())));
}

void PhrasePickDialog::onDeletePhrase()
{
    ui->DBGrid1->postEdits();
    if (!hasRows())
        return;
    deletePhrase(session_.dm->democnn, ds_.field("iid").asInt());
    ds_.close();
    ds_.open();
}
