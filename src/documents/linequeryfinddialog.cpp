/*
 * A find dialog: the given text starts selected, so typing replaces it, and text() reads the box
 * back.
 */
#include "documents/linequeryfinddialog.h"
#include "ui_linequeryfinddialog.h"

LineQueryFindDialog::LineQueryFindDialog(const QString &text, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LineQueryFindDialog>())
{
    ui->setupUi(this);
    ui->findText->setText(text);
    ui->findText->selectAll();
}

LineQueryFindDialog::~LineQueryFindDialog() = default;

QString LineQueryFindDialog::text() const
{
    return ui->findText->text();
}
