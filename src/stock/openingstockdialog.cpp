/*
 * Shows one stock-report row of a batch in the dialog's boxes and saves the edited quantity as
 * that batch's stock through Stocktaking::setStock.
 */
#include "stock/openingstockdialog.h"
#include "ui_openingstockdialog.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/rights.h"
#include "domain/stock/batchstock.h"
#include "domain/stock/stocktaking.h"
#include "platform/guard.h"
#include "platform/prompter.h"

OpeningStockDialog::OpeningStockDialog(Session &session, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::OpeningStockDialog>()), session_(session)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    onClick(ui->BitBtn2, *session_.prompter, [this] { onSave(); });
    onClick(ui->BitBtn3, *session_.prompter, [this] { onCloseDialog(); });
}

OpeningStockDialog::~OpeningStockDialog() = default;

void OpeningStockDialog::showRow(const Dataset &row)
{
    auto text = [&row](const char *name) { return row.field(QLatin1String(name)).asString(); };
    ui->Edit1->setText(text("spmc"));
    ui->Edit4->setText(text("xhgg"));
    ui->Edit2->setText(text("ph"));
    ui->Edit3->setText(text("yxrq"));
    ui->Edit5->setText(text("scrq"));
    ui->Edit7->setText(text("pzwj"));
    ui->Edit8->setText(text("sccj"));
    // The quantity is shown through generalFormat and read back with floatFromText on save.
    ui->Edit6->setText(generalFormat(row.field(QStringLiteral("sl")).asFloat()));
}

void OpeningStockDialog::onSave()
{
    // When refusedToSalesOnly holds, nothing is saved and the dialog stays open.
    if (refusedToSalesOnly(session_))
        return;
    const double quantity = floatFromText(ui->Edit6->text());
    // The boxes are passed to BatchStock in the order Edit1, Edit4, Edit2, Edit3, Edit7, Edit8,
    // Edit5, which holds the fields spmc, xhgg, ph, yxrq, pzwj, sccj, scrq as showRow filled them.
    const BatchStock batch{ui->Edit1->text(), ui->Edit4->text(), ui->Edit2->text(),
                           ui->Edit3->text(), ui->Edit7->text(), ui->Edit8->text(),
                           ui->Edit5->text()};
    Stocktaking::setStock(session_, batch, quantity);
    // The success message appears before accept closes the dialog with Accepted.
    session_.prompter->message(QStringLiteral("保存成功！"));
    accept();
}

void OpeningStockDialog::onCloseDialog()
{
    reject();
}
