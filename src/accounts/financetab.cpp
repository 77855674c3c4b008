#include "accounts/financetab.h"
#include "ui_financetab.h"

#include "accounts/reconciliationopeners.h"
#include "accounts/tformxzsr.h"
#include "accounts/tformxzzc.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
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
    TDemoDM &dm = *session_.dm;
    income_ = Side{.kind = receiptKind(),
                   .suppliers = false,
                   .list = &dm.qsrcx,
                   .name = ui->Edit75,
                   .from = ui->Edit76,
                   .to = ui->Edit77,
                   .grid = ui->DBGridEh2,
                   .incomeTotal = ui->sbcw1_panel1,
                   .expenseTotal = ui->sbcw1_panel3,
                   .balance = ui->sbcw1_panel5,
                   .makeDialog = [this] { return std::make_unique<TFormxzsr>(session_, this); }};
    expense_ = Side{.kind = paymentKind(),
                    .suppliers = true,
                    .list = &dm.qzccx,
                    .name = ui->Edit78,
                    .from = ui->Edit79,
                    .to = ui->Edit80,
                    .grid = ui->DBGridEh3,
                    .incomeTotal = ui->sbcw2_panel1,
                    .expenseTotal = ui->sbcw2_panel3,
                    .balance = ui->sbcw2_panel5,
                    .makeDialog = [this] { return std::make_unique<TFormxzzc>(session_, this); }};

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
    for (const Side *s : {&income_, &expense_}) {
        s->grid->setSerialColumn(true);
        s->grid->setDataset(s->list);
    }

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn92, p, [this] { BitBtn92Click(); });
    onClick(ui->BitBtn94, p, [this] { BitBtn94Click(); });
    onClick(ui->BitBtn77, p, [this] { BitBtn77Click(); });
    onClick(ui->BitBtn101, p, [this] { BitBtn101Click(); });
    onSelected(ui->rbsr1, p, [this] { rbsr1Click(); });
    onSelected(ui->rbsr2, p, [this] { rbsr2Click(); });
    onSelected(ui->rbzc1, p, [this] { rbzc1Click(); });
    onSelected(ui->rbzc2, p, [this] { rbzc2Click(); });
    onClick(ui->BitBtn97, p, [this] { BitBtn97Click(); });
    onClick(ui->BitBtn98, p, [this] { BitBtn98Click(); });
    onClick(ui->BitBtn93, p, [this] { BitBtn93Click(); });
    onClick(ui->BitBtn102, p, [this] { BitBtn102Click(); });
    onClick(ui->BitBtn95, p, [this] { BitBtn95Click(); });
    onClick(ui->BitBtn104, p, [this] { BitBtn104Click(); });
    onClick(ui->BitBtn96, p, [this] { BitBtn96Click(); });
    onClick(ui->BitBtn105, p, [this] { BitBtn105Click(); });
    connect(ui->PageControl2, &QTabWidget::currentChanged, this,
            [this] { guarded(*session_.prompter, [this] { PageControl2Change(); }); });
    new FocusButton(ui->Edit75, ui->BitBtn97);
    new FocusButton(ui->Edit78, ui->BitBtn98);
    attachDatePickers(this, session_);
}

FinanceTab::~FinanceTab() = default;

void FinanceTab::presetThisMonth()
{
    presetPeriod(income_, false);
    presetPeriod(expense_, false);
}

void FinanceTab::BitBtn92Click()
{
    listEntries(income_);
}
void FinanceTab::BitBtn101Click()
{
    listEntries(expense_);
}
void FinanceTab::rbsr1Click()
{
    presetPeriod(income_, false);
}
void FinanceTab::rbsr2Click()
{
    presetPeriod(income_, true);
}
void FinanceTab::rbzc1Click()
{
    presetPeriod(expense_, false);
}
void FinanceTab::rbzc2Click()
{
    presetPeriod(expense_, true);
}
void FinanceTab::BitBtn97Click()
{
    pickPartyInto(income_);
}
void FinanceTab::BitBtn98Click()
{
    pickPartyInto(expense_);
}
void FinanceTab::BitBtn93Click()
{
    runEntryDialog(income_);
}
void FinanceTab::BitBtn102Click()
{
    // Paying suppliers is beyond sales and receivables.
    if (refusedToSalesOnly(session_))
        return;
    runEntryDialog(expense_);
}
void FinanceTab::BitBtn95Click()
{
    deleteCurrentEntry(income_);
}
void FinanceTab::BitBtn104Click()
{
    if (refusedToSalesOnly(session_))
        return;
    deleteCurrentEntry(expense_);
}
void FinanceTab::BitBtn96Click()
{
    ExportDBGridEhToXls(*income_.grid, *session_.prompter);
}
void FinanceTab::BitBtn105Click()
{
    ExportDBGridEhToXls(*expense_.grid, *session_.prompter);
}

void FinanceTab::PageControl2Change()
{
    // Only the page shown keeps its list open.
    QWidget *page = ui->PageControl2->currentWidget();
    if (page == ui->TabSheet21) {
        expense_.list->close();
        BitBtn92Click();
    } else if (page == ui->TabSheet22) {
        income_.list->close();
        BitBtn101Click();
    }
}

void FinanceTab::listEntries(const Side &side)
{
    side.list->close();
    // Both totals follow this page's name filter and dates.
    MoneyRecordFilter filter{likeContains(side.name->text()), optionalDate(side.from->text()),
                             optionalDate(side.to->text()), side.kind};
    const ListQuery entries = moneyRecordsList(filter, QStringLiteral(" order by zddh"));
    entries.list.openIn(*side.list);
    const double own =
        readNumbers(*session_.db, entries.totals, {QStringLiteral("expr1001")}).front();
    filter.kind = side.kind == receiptKind() ? paymentKind() : receiptKind();
    const double other = moneyRecordsTotal(*session_.db, filter);
    const bool income = side.kind == receiptKind();
    side.incomeTotal->setText(generalFormat(income ? own : other));
    side.expenseTotal->setText(generalFormat(income ? other : own));
    side.balance->setText(generalFormat(floatFromText(side.incomeTotal->text()) -
                                        floatFromText(side.expenseTotal->text())));
}

void FinanceTab::presetPeriod(const Side &side, bool wholeYear)
{
    const QDate today = session_.today();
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
    if (outcome != PickOutcome::Left)
        side.from->setFocus();
}

void FinanceTab::runEntryDialog(const Side &side)
{
    // The list is queried again however the dialog ends, an error included.
    std::exception_ptr failure;
    try {
        std::unique_ptr<IncomeExpenseDialog> dialog = side.makeDialog();
        dialog->iniClick();
        session_.prompter->execDialog(*dialog);
    } catch (...) {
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
    deleteMoneyEntry(session_, list.field(QStringLiteral("iid")).asInt(),
                     list.field(QStringLiteral("qkdh")).asString(),
                     list.field(QStringLiteral("hkje")).asFloat());
    listEntries(side);
}

void FinanceTab::BitBtn94Click()
{
    openCustomerReconciliation(session_, window());
}

void FinanceTab::BitBtn77Click()
{
    openSupplierReconciliation(session_, window());
}
