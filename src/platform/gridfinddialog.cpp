/*
 * Wraps the designed find form: its box starts with the given text, all of it selected so typing
 * replaces it, and text() reads the box back.
 */
#include "platform/gridfinddialog.h"
#include "ui_gridfinddialog.h"

GridFindDialog::GridFindDialog(const QString &text, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::GridFindDialog>())
{
    ui->setupUi(this);
    ui->findText->setText(text);
    ui->findText->selectAll();
}

GridFindDialog::~GridFindDialog() = default;

QString GridFindDialog::text() const
{
    return ui->findText->text();
}
