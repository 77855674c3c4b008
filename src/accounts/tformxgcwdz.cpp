#include "accounts/tformxgcwdz.h"
#include "ui_tformxgcwdz.h"

#include "platform/modalresult.h"

TFormxgcwdz::TFormxgcwdz(QWidget *owner) : QDialog(owner), ui(std::make_unique<Ui::TFormxgcwdz>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

TFormxgcwdz::~TFormxgcwdz() = default;
