/*
 * Shows the support notice as laid out in the form.
 */
#include "admin/tformzxbz.h"
#include "ui_tformzxbz.h"

TFormzxbz::TFormzxbz(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormzxbz>())
{
    ui->setupUi(this);
}

TFormzxbz::~TFormzxbz() = default;
