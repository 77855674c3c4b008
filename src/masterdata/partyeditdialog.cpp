/*
 * Edits one customer or supplier: showParty fills the boxes and the captions of its kind from a
 * Party, and party() builds a Party back from what the boxes hold when called.
 */
#include "masterdata/partyeditdialog.h"
#include "ui_partyeditdialog.h"

#include "domain/masterdata/parties.h"
#include "platform/modalresult.h"

PartyEditDialog::PartyEditDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PartyEditDialog>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

PartyEditDialog::~PartyEditDialog() = default;

void PartyEditDialog::showParty(const Party &party)
{
    // rbkh1 stands for partyKind(false), as party() reads it back, so a party shown and returned
    // untouched keeps its kind.
    const bool customer = party.kind == partyKind(false);
    (customer ? ui->rbkh1 : ui->rbkh2)->setChecked(true);
    ui->Label28->setText(customer ? QStringLiteral("客户单位名称") : QStringLiteral("供应商名称"));
    ui->Label32->setText(customer ? QStringLiteral("客户电话") : QStringLiteral("供应商电话"));
    ui->Label33->setText(customer ? QStringLiteral("客户地址") : QStringLiteral("供应商地址"));
    ui->Edit18->setText(party.name);
    ui->Edit21->setText(party.code);
    ui->Edit22->setText(party.phone);
    ui->Edit23->setText(party.address);
}

Party PartyEditDialog::party() const
{
    return {ui->Edit18->text(), ui->Edit22->text(), ui->Edit23->text(), ui->Edit21->text(),
            partyKind(!ui->rbkh1->isChecked())};
}
