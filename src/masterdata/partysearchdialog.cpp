/*
 * Asks for the name and telephone to search parties by: BitBtn1 ends the dialog with mrYes,
 * BitBtn2 with mrNo, and name() and phone() return the text as typed.
 */
#include "masterdata/partysearchdialog.h"
#include "ui_partysearchdialog.h"

#include "platform/modalresult.h"

PartySearchDialog::PartySearchDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PartySearchDialog>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

PartySearchDialog::~PartySearchDialog() = default;

QString PartySearchDialog::name() const
{
    return ui->Edit1->text();
}

QString PartySearchDialog::phone() const
{
    return ui->Edit2->text();
}
