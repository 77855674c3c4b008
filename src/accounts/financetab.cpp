/*
 * The finance tab's two pages, income from customers and expenses to suppliers, are each described
 * by a Side record. A Side holds its kind, list dataset, boxes, grid, total panels and dialog
 * factory. Each button handler forwards to one shared helper that takes a Side, so both pages
 * behave alike. Listing a page fills its grid and three panels: its own total, the other kind's
 * total under the same filters, and their difference. Switching pages closes the other page's list
 * and relists the page shown.
 */
#include "accounts/financetab.h"
#include "ui_financetab.h"

#include "accounts/expenseentrydialog.h"
#include "accounts/incomeentrydialog.h"
#include "accounts/reconciliationopeners.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/accounts/incomeexpense.h"
#include "domain/rights.h"
#include "masterdata/pickprotocol.h"
#include "platform/datagrid.h"
#include "platform/datepickerfield.h"
#include "platform/focusbutton.h"
#include "platform/gridexport.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <exception>

FinanceTab::FinanceTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::FinanceTab>()), session_(session)
{
    ui->setupUi(this);
    DataModule &dm = *session_.dm;
    // Receipts, customer parties and list qsrcx; the dialog made by makeDialog is owned by the
    // unique_ptr it returns.
    income_ =
        Side{.kind = receiptKind(),
             .suppliers = false,
             .list = &dm.qsrcx,
             .name = ui->Edit75,
             .from = ui->Edit76,
             .to = ui->Edit77,
             .grid = ui->DBGridEh2,
             .incomeTotal = ui->sbcw1_panel1,
             .expenseTotal = ui->sbcw1_panel3,
             .balance = ui->sbcw1_panel5,
             .makeDialog = [this] { return std::make_unique<IncomeEntryDialog>(session_, this); }};
    // Payments, supplier parties and list qzccx, with the expense page's own boxes and panels.
    expense_ =
        Side{.kind = paymentKind(),
             .suppliers = true,
             .list = &dm.qzccx,
             .name = ui->Edit78,
             .from = ui->Edit79,
             .to = ui->Edit80,
             .grid = ui->DBGridEh3,
             .incomeTotal = ui->sbcw2_panel1,
             .expenseTotal = ui->sbcw2_panel3,
             .balance = ui->sbcw2_panel5,
             .makeDialog = [this] { return std::make_unique<ExpenseEntryDialog>(session_, this); }};

    ui->DBGridEh2->setColumns({{"zddh", "自动编号", 130},
                               {"khmc", "客户名称", 160},
                               {"lxdh", "联系电话", 100},
                               {"zy", "摘要", 160},
                               {"hkje", "收款金额", 90},
                               {"djrq", "日期", 90},
                               {"czy", "操作员", 60},
                               {"sddh", "合同编号", 100}});
    ui->DBGridEh3->setColumns({{"zddh", "自动编号", 130},
                               {"qkdh", "入库单号", 130},
                               {"khmc", "供应商名称", 160},
                               {"lxdh", "联系电话", 100},
                               {"zy", "摘要", 160},
                               {"hkje", "付款金额", 90},
                               {"djrq", "日期", 90},
                               {"czy", "操作员", 60},
                               {"sddh", "手工单据号", 100}});
    // Both grids number their rows and read their Side's list dataset.
    for (const Side *s : {&income_, &expense_}) {
        s->grid->setSerialColumn(true);
        s->grid->setDataset(s->list);
    }

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn92, p, [this] { onSearchIncome(); });
    onClick(ui->BitBtn94, p, [this] { onOpenCustomerReconciliation(); });
    onClick(ui->BitBtn77, p, [this] { onOpenSupplierReconciliation(); });
    onClick(ui->BitBtn101, p, [this] { onSearchExpenses(); });
    onSelected(ui->rbsr1, p, [this] { onIncomeByMonth(); });
    onSelected(ui->rbsr2, p, [this] { onIncomeByYear(); });
    onSelected(ui->rbzc1, p, [this] { onExpensesByMonth(); });
    onSelected(ui->rbzc2, p, [this] { onExpensesByYear(); });
    onClick(ui->BitBtn97, p, [this] { onPickIncomeParty(); });
    onClick(ui->BitBtn98, p, [this] { onPickExpenseParty(); });
    onClick(ui->BitBtn93, p, [this] { onAddIncome(); });
    onClick(ui->BitBtn102, p, [this] { onAddExpense(); });
    onClick(ui->BitBtn95, p, [this] { onDeleteIncome(); });
    onClick(ui->BitBtn104, p, [this] { onDeleteExpense(); });
    onClick(ui->BitBtn96, p, [this] { onExportIncome(); });
    onClick(ui->BitBtn105, p, [this] { onExportExpenses(); });
    connect(ui->PageControl2, &QTabWidget::currentChanged, this,
            [this] { guarded(*session_.prompter, [this] { onOpenCurrentPage(); }); });
    // Ties each name box to its party pick button.
    new FocusButton(ui->Edit75, ui->BitBtn97);
    new FocusButton(ui->Edit78, ui->BitBtn98);
    attachDatePickers(this, session_);
}

FinanceTab::~FinanceTab() = default;

void FinanceTab::presetThisMonth()
{
    // Both pages start on the current month.
    presetPeriod(income_, false);
    presetPeriod(expense_, false);
}

void FinanceTab::onSearchIncome()
{
    listEntries(income_);
}
void FinanceTab::onSearchExpenses()
{
    listEntries(expense_);
}
void FinanceTab::onIncomeByMonth()
{
    presetPeriod(income_, false);
}
void FinanceTab::onIncomeByYear()
{
    presetPeriod(income_, true);
}
void FinanceTab::onExpensesByMonth()
{
    presetPeriod(expense_, false);
}
void FinanceTab::onExpensesByYear()
{
    presetPeriod(expense_, true);
}
void FinanceTab::onPickIncomeParty()
{
    pickPartyInto(income_);
}
void FinanceTab::onPickExpenseParty()
{
    pickPartyInto(expense_);
}
void FinanceTab::onAddIncome()
{
    runEntryDialog(income_);
}
void FinanceTab::onAddExpense()
{
    // Paying suppliers is beyond sales and receivables.
    if (refusedToSalesOnly(session_))
        return;
    runEntryDialog(expense_);
}
void FinanceTab::onDeleteIncome()
{
    deleteCurrentEntry(income_);
}
void FinanceTab::onDeleteExpense()
{
    // Deleting a payment is refused to the sales-only operator, as adding one is.
    if (refusedToSalesOnly(session_))
        return;
    deleteCurrentEntry(expense_);
}
void FinanceTab::onExportIncome()
{
    exportDBGridEhToXls(*income_.grid, *session_.prompter);
}
void FinanceTab::onExportExpenses()
{
    exportDBGridEhToXls(*expense_.grid, *session_.prompter);
}

void FinanceTab::onOpenCurrentPage()
{
    // Only the page shown keeps its list open.
    QWidget *page = ui->PageControl2->currentWidget();
    // TabSheet21 is the income page and TabSheet22 the expense page; any other page changes
    // nothing.
    if (page == ui->TabSheet21) {
        expense_.list->close();
        onSearchIncome();
    } else if (page == ui->TabSheet22) {
        income_.list->close();
        onSearchExpenses();
    }
}

void FinanceTab::listEntries(const Side &side)
{
    // Closed first, so a query that throws leaves the grid without the old list.
    side.list->close();
    // Both totals follow this page's name filter and dates.
    MoneyRecordFilter filter{likeContains(side.name->text()), optionalDate(side.from->text()),
                             optionalDate(side.to->text()), side.kind};
    const ListQuery entries = moneyRecordsList(filter, QStringLiteral(" order by zddh"));
    entries.list.openIn(*side.list);
    // This page's own total is the first number the totals statement yields for column expr1001.
    const double own =
        readNumbers(*session_.db, entries.totals, {QStringLiteral("expr1001")}).front();
    // The same name and date filter with the kind swapped, receipts for payments and payments for
    // receipts.
    filter.kind = side.kind == receiptKind() ? paymentKind() : receiptKind();
    const double other = moneyRecordsTotal(*session_.db, filter);
    const bool income = side.kind == receiptKind();
    side.incomeTotal->setText(generalFormat(income ? own : other));
    side.expenseTotal->setText(generalFormat(income ? other : own));
    // Taken from the panels' text, so the balance is the difference of the figures as displayed:
    // income 1200.5 and expense 300 give 900.5.
    side.balance->setText(generalFormat(floatFromText(side.incomeTotal->text()) -
                                        floatFromText(side.expenseTotal->text())));
}

void FinanceTab::presetPeriod(const Side &side, bool wholeYear)
{
    const QDate today = session_.today();
    // The month or the whole year around the session's today; daysInMonth gives the last day, so
    // February ends on the 28th, or on the 29th in a leap year.
    const QDate first =
        wholeYear ? QDate(today.year(), 1, 1) : QDate(today.year(), today.month(), 1);
    const QDate last = wholeYear ? QDate(today.year(), 12, 31)
                                 : QDate(today.year(), today.month(), today.daysInMonth());
    side.from->setText(dateText(first));
    side.to->setText(dateText(last));
}

void FinanceTab::pickPartyInto(const Side &side)
{
    const PickOutcome outcome = pickPartyMatching(
        session_, this, likeContains(side.name->text()), side.suppliers,
        [&](const Dataset &d) { side.name->setText(d.field(QStringLiteral("khmc")).asString()); });
    // Focus moves on to the start date unless the pick ended as Left.
    if (outcome != PickOutcome::Left)
        side.from->setFocus();
}

void FinanceTab::runEntryDialog(const Side &side)
{
    // The list is queried again however the dialog ends, an error included.
    std::exception_ptr failure;
    try {
        // Destroyed when the try block ends, whether the dialog finished or threw.
        std::unique_ptr<IncomeExpenseDialog> dialog = side.makeDialog();
        dialog->onReset();
        session_.prompter->execDialog(*dialog);
    } catch (...) {
        // Kept rather than rethrown at once, so listEntries still runs; the error then reaches the
        // caller.
        failure = std::current_exception();
    }
    listEntries(side);
    if (failure)
        std::rethrow_exception(failure);
}

void FinanceTab::deleteCurrentEntry(const Side &side)
{
    const Dataset &list = *side.list;
    if (!list.active() || list.isEmpty())
        return;
    if (!session_.prompter->question(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // The current row's iid, qkdh and hkje go to deleteMoneyEntry, and the page is listed again so
    // the grid and totals no longer include the entry.
    deleteMoneyEntry(session_, list.field(QStringLiteral("iid")).asInt(),
                     list.field(QStringLiteral("qkdh")).asString(),
                     list.field(QStringLiteral("hkje")).asFloat());
    listEntries(side);
}

void FinanceTab::onOpenCustomerReconciliation()
{
    // The top-level window that contains the tab is passed as the form's owner.
    openCustomerReconciliation(session_, window());
}

void FinanceTab::onOpenSupplierReconciliation()
{
    openSupplierReconciliation(session_, window());
}
