/*
 * A party edit dialog whose constructor makes its two buttons close it with mrYes or mrNo.
 */
#include "masterdata/tformkhxg.h"
#include "ui_tformkhxg.h"

#include "platform/modalresult.h"

TFormkhxg::TFormkhxg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormkhxg>())
{
    ui->setupUi(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

TFormkhxg::~TFormkhxg() = default;
