/*
 * The row-edit dialog. showRow fills the four boxes, the two buttons close it with mrYes or mrNo,
 * and the getters read the boxes at call time.
 */
#include "accounts/tformxgcwdz.h"
#include "ui_tformxgcwdz.h"

#include "data/values.h"
#include "platform/modalresult.h"

TFormxgcwdz::TFormxgcwdz(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::TFormxgcwdz>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

TFormxgcwdz::~TFormxgcwdz() = default;

void TFormxgcwdz::showRow(double je, double yfkje, double qkje, const QString &bzsm)
{
    ui->Edit1->setText(generalFormat(je));
    ui->Edit2->setText(generalFormat(yfkje));
    ui->Edit3->setText(generalFormat(qkje));
    ui->Edit4->setText(bzsm);
}

// Each call parses the box's current text; no value is kept from showRow.
double TFormxgcwdz::je() const
{
    return floatFromText(ui->Edit1->text());
}

double TFormxgcwdz::yfkje() const
{
    return floatFromText(ui->Edit2->text());
}

double TFormxgcwdz::qkje() const
{
    return floatFromText(ui->Edit3->text());
}

QString TFormxgcwdz::bzsm() const
{
    return ui->Edit4->text();
}
