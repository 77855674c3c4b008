/*
 * Edits one goods batch as plain text. showBatch fills ten boxes from the row's fields, and after
 * the dialog ends batch reads them back into a GoodsBatch. The two buttons close the dialog with
 * mrYes or mrNo.
 */
#include "masterdata/priceeditdialog.h"
#include "ui_priceeditdialog.h"

#include "data/dataset.h"
#include "data/values.h"
#include "domain/masterdata/goods.h"
#include "platform/modalresult.h"

PriceEditDialog::PriceEditDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PriceEditDialog>())
{
    ui->setupUi(this);
    removeTitleButtons(this);
    closesWith(ui->BitBtn1, this, mrYes);
    closesWith(ui->BitBtn2, this, mrNo);
}

PriceEditDialog::~PriceEditDialog() = default;

void PriceEditDialog::showBatch(const Dataset &row)
{
    // This box-to-field pairing must match batch(): Edit3 and Edit4 hold the prices, Edit5 holds
    // jx, and the other boxes hold the key.
    const QList<QPair<QLineEdit *, const char *>> boxes = {
        {ui->Edit1, "spmc"}, {ui->Edit2, "xhgg"}, {ui->Edit3, "dj"},   {ui->Edit4, "jhdj"},
        {ui->Edit5, "jx"},   {ui->Edit6, "ph"},   {ui->Edit7, "yxrq"}, {ui->Edit8, "pzwj"},
        {ui->Edit9, "sccj"}, {ui->Edit10, "scrq"}};
    for (const auto &[box, field] : boxes)
        box->setText(row.field(QLatin1String(field)).asString());
}

GoodsBatch PriceEditDialog::batch() const
{
    const auto price = [](const QLineEdit *box) {
        // An empty box gives 0.0 without calling floatFromText.
        return box->text().isEmpty() ? 0.0 : floatFromText(box->text());
    };
    GoodsBatch b;
    // Both prices are read before anything is written: a price that is no number stops here.
    b.dj = price(ui->Edit3);
    b.jhdj = price(ui->Edit4);
    // The key takes Edit1, Edit2, Edit6 to Edit10, that is spmc, xhgg, ph, yxrq, pzwj, sccj, scrq,
    // which skips the price boxes.
    b.key = {ui->Edit1->text(), ui->Edit2->text(), ui->Edit6->text(), ui->Edit7->text(),
             ui->Edit8->text(), ui->Edit9->text(), ui->Edit10->text()};
    b.jx = ui->Edit5->text();
    return b;
}
