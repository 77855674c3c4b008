/*
 * A form that shows a staff member's number and name. BitBtn1 closes it with mrYes and BitBtn2
 * with mrNo; the caller then reads name().
 */
#include "admin/tformxgxm.h"
#include "ui_tformxgxm.h"

#include "platform/modalresult.h"

TFormxgxm::TFormxgxm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormxgxm>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

TFormxgxm::~TFormxgxm() = default;

void TFormxgxm::showMember(const QString &code, const QString &name)
{
    ui->Edit1->setText(code);
    ui->Edit2->setText(name);
}

QString TFormxgxm::name() const
{
    return ui->Edit2->text();
}
