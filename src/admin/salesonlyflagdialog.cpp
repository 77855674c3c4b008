/*
 * A form for one operator's sales-only flag. showOperator fills it, BitBtn1 closes with mrYes and
 * BitBtn2 with mrNo, and the caller reads salesOnly() afterwards.
 */
#include "admin/salesonlyflagdialog.h"
#include "ui_salesonlyflagdialog.h"

#include "platform/modalresult.h"

SalesOnlyFlagDialog::SalesOnlyFlagDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::SalesOnlyFlagDialog>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

SalesOnlyFlagDialog::~SalesOnlyFlagDialog() = default;

void SalesOnlyFlagDialog::showOperator(const QString &code, const QString &salesOnly)
{
    ui->cbqx->setEditText(salesOnly);
    ui->Edit1->setText(code);
}

QString SalesOnlyFlagDialog::salesOnly() const
{
    return ui->cbqx->currentText();
}
