/*
 * A form that shows one staff member's number and name. BitBtn1 closes it with mrYes and BitBtn2
 * with mrNo; the caller then reads name().
 */
#include "admin/operatornamedialog.h"
#include "ui_operatornamedialog.h"

#include "platform/modalresult.h"

OperatorNameDialog::OperatorNameDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::OperatorNameDialog>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

OperatorNameDialog::~OperatorNameDialog() = default;

void OperatorNameDialog::showMember(const QString &code, const QString &name)
{
    ui->Edit1->setText(code);
    ui->Edit2->setText(name);
}

QString OperatorNameDialog::name() const
{
    return ui->Edit2->text();
}
