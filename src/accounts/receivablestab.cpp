/*
 * Customer side of the receivables and payables pair. It uses the same shared grids and queries
 * with customer titles: document kind "出库单" for the open amounts and receiptKind() for the money
 * records. Unlike the supplier tab, none of its actions checks refusedToSalesOnly.
 */
#include "accounts/receivablestab.h"
#include "ui_receivablestab.h"

#include "accounts/receivablequeries.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/accounts/incomeexpense.h"
#include "platform/datepickerfield.h"
#include "platform/gridexport.h"
#include "platform/guard.h"

ReceivablesTab::ReceivablesTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ReceivablesTab>()), session_(session)
{
    ui->setupUi(this);
    bindReceivablesGrids(
        session_, *ui->DBGrid14, *ui->DBGrid15,
        {"客户名称", "总应收款(欠款)金额", "销售单号", "客户姓名", "收款金额", "收款日期"});
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn55, p, [this] { onSumOpenAmounts(); });
    onClick(ui->BitBtn56, p, [this] { onExportOpenAmounts(); });
    onClick(ui->BitBtn52, p, [this] { onSearchReceipts(); });
    onClick(ui->BitBtn53, p, [this] { onExportReceipts(); });
    attachDatePickers(this, session_);
}

ReceivablesTab::~ReceivablesTab() = default;

void ReceivablesTab::onSumOpenAmounts()
{
    const double total = openOpenAmounts(session_, ui->Edit58->text(), QStringLiteral("出库单"));
    ui->sbb5_panel1->setText(generalFormat(total));
}

void ReceivablesTab::onExportOpenAmounts()
{
    exportDBGridToXls(*ui->DBGrid14, *session_.prompter);
}

void ReceivablesTab::onSearchReceipts()
{
    // rbrq decides whether the search filters on the from/to range. A date text that does not
    // parse throws before the total label is set.
    const double total =
        openPartyMoneyRecords(session_, ui->Edit59->text(), ui->Edit60->text(), ui->Edit61->text(),
                              receiptKind(), ui->rbrq->isChecked());
    ui->sbb6_panel1->setText(generalFormat(total));
}

void ReceivablesTab::onExportReceipts()
{
    exportDBGridToXls(*ui->DBGrid15, *session_.prompter);
}
