/*
 * Shows the goods search prompt. BitBtn1 closes it with mrYes and BitBtn2 with mrNo, and the
 * caller then reads the typed name and model.
 */
#include "masterdata/goodssearchdialog.h"
#include "ui_goodssearchdialog.h"

#include "platform/modalresult.h"

GoodsSearchDialog::GoodsSearchDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::GoodsSearchDialog>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

GoodsSearchDialog::~GoodsSearchDialog() = default;

QString GoodsSearchDialog::name() const
{
    return ui->Edit1->text();
}

QString GoodsSearchDialog::model() const
{
    return ui->Edit2->text();
}
