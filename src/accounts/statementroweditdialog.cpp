/*
 * A modal edit of one archived statement row. showRow writes the three amounts in general format
 * and the remark into the four boxes. The two buttons close the dialog with mrYes or mrNo, and
 * each getter reads its box again when it is called, so it returns what was typed after showRow.
 */
#include "accounts/statementroweditdialog.h"
#include "ui_statementroweditdialog.h"

#include "data/values.h"
#include "platform/modalresult.h"

StatementRowEditDialog::StatementRowEditDialog(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::StatementRowEditDialog>())
{
    ui->setupUi(this);
    // The caller tells confirm from cancel by this result code alone.
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

StatementRowEditDialog::~StatementRowEditDialog() = default;

void StatementRowEditDialog::showRow(double je, double yfkje, double qkje, const QString &bzsm)
{
    ui->Edit1->setText(generalFormat(je));
    ui->Edit2->setText(generalFormat(yfkje));
    ui->Edit3->setText(generalFormat(qkje));
    ui->Edit4->setText(bzsm);
}

double StatementRowEditDialog::je() const
{
    return floatFromText(ui->Edit1->text());
}

double StatementRowEditDialog::yfkje() const
{
    return floatFromText(ui->Edit2->text());
}

double StatementRowEditDialog::qkje() const
{
    return floatFromText(ui->Edit3->text());
}

QString StatementRowEditDialog::bzsm() const
{
    return ui->Edit4->text();
}
