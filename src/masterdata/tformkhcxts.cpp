/*
 * A name-and-telephone search prompt: two buttons close it with mrYes or mrNo, and name and phone
 * return the two boxes' text as typed.
 */
#include "masterdata/tformkhcxts.h"
#include "ui_tformkhcxts.h"

#include "platform/modalresult.h"

TFormkhcxts::TFormkhcxts(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormkhcxts>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

TFormkhcxts::~TFormkhcxts() = default;

QString TFormkhcxts::name() const
{
    return ui->Edit1->text();
}

QString TFormkhcxts::phone() const
{
    return ui->Edit2->text();
}
