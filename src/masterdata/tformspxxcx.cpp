/*
 * A name-and-model search prompt for goods: two buttons close it with mrYes or mrNo, and name and
 * model return the two boxes' text as typed.
 */
#include "masterdata/tformspxxcx.h"
#include "ui_tformspxxcx.h"

#include "platform/modalresult.h"

TFormspxxcx::TFormspxxcx(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormspxxcx>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

TFormspxxcx::~TFormspxxcx() = default;

QString TFormspxxcx::name() const
{
    return ui->Edit1->text();
}

QString TFormspxxcx::model() const
{
    return ui->Edit2->text();
}
