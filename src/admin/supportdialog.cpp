/*
 * Shows the support notice as laid out in the form; nothing more is set up.
 */
#include "admin/supportdialog.h"
#include "ui_supportdialog.h"

SupportDialog::SupportDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::SupportDialog>())
{
    ui->setupUi(this);
}

SupportDialog::~SupportDialog() = default;
