/*
 * Supplier side of the receivables and payables pair. It binds the two shared grids with supplier
 * titles and fills them through the shared queries in receivablequeries. The open-amount sum uses
 * document kind "入库单", and the payment search uses paymentKind(). Each total is written to its
 * status label with generalFormat. Every action first returns without effect when
 * refusedToSalesOnly refuses the operator.
 */
#include "accounts/payablestab.h"
#include "ui_payablestab.h"

#include "accounts/receivablequeries.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/accounts/incomeexpense.h"
#include "domain/rights.h"
#include "platform/datepickerfield.h"
#include "platform/gridexport.h"
#include "platform/guard.h"

PayablesTab::PayablesTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PayablesTab>()), session_(session)
{
    ui->setupUi(this);
    bindReceivablesGrids(
        session_, *ui->DBGrid18, *ui->DBGrid19,
        {"供应商名称", "总应付款金额", "进货单号", "供应商姓名", "付款金额", "付款日期"});
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn58, p, [this] { onSumOpenAmounts(); });
    onClick(ui->BitBtn59, p, [this] { onExportOpenAmounts(); });
    onClick(ui->BitBtn60, p, [this] { onSearchPayments(); });
    onClick(ui->BitBtn61, p, [this] { onExportPayments(); });
    attachDatePickers(this, session_);
}

PayablesTab::~PayablesTab() = default;

void PayablesTab::onSumOpenAmounts()
{
    if (refusedToSalesOnly(session_))
        return;
    const double total = openOpenAmounts(session_, ui->Edit62->text(), QStringLiteral("入库单"));
    ui->sbb9_panel1->setText(generalFormat(total));
}

void PayablesTab::onExportOpenAmounts()
{
    if (refusedToSalesOnly(session_))
        return;
    exportDBGridToXls(*ui->DBGrid18, *session_.prompter);
}

void PayablesTab::onSearchPayments()
{
    if (refusedToSalesOnly(session_))
        return;
    // rrbrq decides whether the from/to range filters by date. A date text that does not parse
    // throws out of this method, with qhkmx closed and the total label untouched.
    const double total =
        openPartyMoneyRecords(session_, ui->Edit63->text(), ui->Edit64->text(), ui->Edit65->text(),
                              paymentKind(), ui->rrbrq->isChecked());
    ui->sbb8_panel1->setText(generalFormat(total));
}

void PayablesTab::onExportPayments()
{
    if (refusedToSalesOnly(session_))
        return;
    exportDBGridToXls(*ui->DBGrid19, *session_.prompter);
}
