/*
 * A form for one operator's sales-only flag. showOperator fills it, and the two buttons close it
 * with mrYes or mrNo. The caller then reads salesOnly(), which is the combo box's current text.
 */
#include "admin/tformxgjqx.h"
#include "ui_tformxgjqx.h"

#include "platform/modalresult.h"

TFormxgjqx::TFormxgjqx(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormxgjqx>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

TFormxgjqx::~TFormxgjqx() = default;

void TFormxgjqx::showOperator(const QString &code, const QString &salesOnly)
{
    ui->cbqx->setEditText(salesOnly);
    ui->Edit1->setText(code);
}

QString TFormxgjqx::salesOnly() const
{
    return ui->cbqx->currentText();
}
