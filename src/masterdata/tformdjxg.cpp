/*
 * A goods-batch edit dialog whose constructor only makes its two buttons close it with mrYes or
 * mrNo.
 */
#include "masterdata/tformdjxg.h"
#include "ui_tformdjxg.h"

#include "platform/modalresult.h"

TFormdjxg::TFormdjxg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormdjxg>())
{
    ui->setupUi(this);
    removeTitleButtons(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

TFormdjxg::~TFormdjxg() = default;
