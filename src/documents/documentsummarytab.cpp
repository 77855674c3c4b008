/*
 * Lists saved document headers in qdjhz and, on the lower tabs, the current header's lines (qdjcx)
 * or the money received or paid against it (qhkmxcx). onSearch builds a SummaryFilter from the
 * boxes and opens the headers. It also opens the first header's lines and shows the totals.
 * Clicking a header stores its iid in rememberedHeader_ and in the session, and the lower page is
 * refilled for it. Adding or deleting money rereads the headers and returns to that iid, so the
 * owed amounts shown are current. Both money grids share qhkmxcx, so only the active lower page
 * decides what that list holds.
 */
#include "documents/documentsummarytab.h"
#include "ui_documentsummarytab.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "data/values.h"
#include "documents/documentpaymentdialog.h"
#include "documents/linequery.h"
#include "domain/accounts/incomeexpense.h"
#include "domain/documents/summary.h"
#include "domain/rights.h"
#include "platform/gridexport.h"
#include "platform/gridfinder.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QHeaderView>

namespace
{

// Used both when the columns are built and when setKind looks for the column to retitle; the two
// must agree.
const QString PartyField = QStringLiteral("khmc");

// Titles are paired by index with the nine field names and widths, so a caller may pass at most
// nine titles; both callers pass exactly nine.
QVector<GridColumn> moneyColumns(const QStringList &titles)
{
    const char *fields[] = {"qkdh", "zddh", "sddh", "khmc", "zy", "hkje", "lxdh", "djrq", "czy"};
    const int widths[] = {130, 150, 110, 160, 160, 90, 110, 90, 60};
    QVector<GridColumn> cols;
    for (int i = 0; i < titles.size(); ++i)
        cols.append(GridColumn(QLatin1String(fields[i]), titles[i], widths[i]));
    return cols;
}

} // namespace

DocumentSummaryTab::DocumentSummaryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::DocumentSummaryTab>()), session_(session)
{
    ui->setupUi(this);
    DataModule &dm = *session_.dm;
    // Parented to the tab, so Qt deletes it with the tab.
    totals_ = new LaterTotals(*session_.prompter, ui->sb3_1, ui->sb3_3, this);
    // Paid-state filter: not offered, so "所有" stays selected.
    ui->GroupBox22->hide();

    // The first column numbers the rows.
    ui->dbgrid3->setSerialColumn(true);
    ui->dbgrid3->setColumns({
        {"djh", "单据号", 130},
        {PartyField, "名称", 160},
        {"khdh", "联系电话", 100},
        {"khdz", "地址", 160},
        {"zsl", "数量", 70, true, false, "0.00"},
        {"zje", "金额", 90, true, false, "0.00"},
        {"drq", "填单日期", 90},
        {"jsr", "开票员", 70},
        {"ylk", "储运条件", 80},
        {"ywy", "业务员", 70},
        {"djlx", "单据类型", 70},
        {"bz", "备注", 150},
        {"sgdh", "手工单号", 110},
    });
    ui->dbgrid3->setDataset(&dm.qdjhz);
    new GridFinder(ui->dbgrid3, session_);

    ui->DBGrid4->setColumns({
        {"djh", "单据号", 130},
        {"spmc", "商品名称", 150},
        {"xhgg", "型号规格", 100},
        {"dw", "单位", 50},
        {"sl", "数量", 70},
        {"dj", "单价", 70},
        {"je", "金额", 90},
        {"drq", "日期", 90},
        {"jsr", "开票员", 70},
        {"djlx", "单据类型", 70},
        {"sccj", "生产厂家", 150},
        {"zl", "注册证号", 130},
        {"scrq", "生产日期", 90},
        {"yxrq", "有效期至", 90},
        {"jx", "生产许可证号", 120},
        {"sgdh", "手工单号", 110},
    });
    ui->DBGrid4->setDataset(&dm.qdjcx);
    ui->DBGrid13->setColumns(moneyColumns({"销售单号", "自动单号", "手动单号", "客户名称", "摘要",
                                           "收款金额", "客户联系电话", "登记日期", "操作员"}));
    ui->DBGrid13->setDataset(&dm.qhkmxcx);
    // Same dataset as DBGrid13: the receipts and the payments are never listed at the same time.
    ui->DBGrid17->setColumns(moneyColumns({"进货单据号", "自动单号", "手动单号", "供应商名称",
                                           "摘要", "付款金额", "联系电话", "登记日期", "操作员"}));
    ui->DBGrid17->setDataset(&dm.qhkmxcx);
    // Plain grids: clicking a title does not sort the records.
    for (DataGrid *g : {ui->DBGrid4, ui->DBGrid13, ui->DBGrid17})
        g->horizontalHeader()->setSectionsClickable(false);

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn20, p, [this] { onSearch(); });
    onClick(ui->BitBtn23, p, [this] { onExportSummary(); });
    onSelected(ui->rrb1, p, [this] { onShowInbound(); });
    onSelected(ui->rrb2, p, [this] { onShowOutbound(); });
    // A click on any header row goes through guarded with the prompter, like the buttons wired
    // through onClick.
    connect(ui->dbgrid3, &QAbstractItemView::clicked, this,
            [this] { guarded(*session_.prompter, [this] { onSelectHeader(); }); });
    connect(ui->pgg2, &QTabWidget::currentChanged, this,
            [this] { guarded(*session_.prompter, [this] { onOpenLowerPage(); }); });
    onClick(ui->spSkinButton7, p, [this] { onAddReceipt(); });
    onClick(ui->spSkinButton1, p, [this] { onAddPayment(); });
    onClick(ui->spSkinButton8, p, [this] { onDeleteReceipt(); });
    onClick(ui->spSkinButton2, p, [this] { onDeletePayment(); });
    onClick(ui->spSkinButton9, p, [this] { onExportReceipts(); });
    onClick(ui->spSkinButton3, p, [this] { onExportPayments(); });
}

DocumentSummaryTab::~DocumentSummaryTab() = default;

void DocumentSummaryTab::onSearch()
{
    SummaryFilter f;
    f.party = ui->Edit17->text();
    f.number = ui->Edit16->text();
    f.dateFrom = ui->Edit19->text();
    f.dateTo = ui->Edit20->text();
    // With neither rbb2 nor rbb3 checked, f.paid keeps its default and no paid-state narrowing is
    // asked for.
    if (ui->rbb2->isChecked())
        f.paid = SummaryFilter::PaidUp;
    else if (ui->rbb3->isChecked())
        f.paid = SummaryFilter::Owing;
    // The kind follows the radio: rrb1 lists inbound documents, anything else outbound ones.
    f.kind = ui->rrb1->isChecked() ? QStringLiteral("入库单") : QStringLiteral("出库单");
    DataModule &dm = *session_.dm;
    // Closed before counting, so the grid never shows the old rows under new figures.
    dm.qdjhz.close();
    // For a narrowed list the count chooses the plan: a long one comes along the number index, a
    // short one sorted.
    const qint64 headers =
        summaryNeedsCount(f)
            ? qint64(readNumbers(*session_.db, summaryCount(f), {QStringLiteral("headers")})[0])
            : 0;
    // headers is 0 whenever no count was needed, e.g. an unnarrowed list.
    const SummaryQuery query = documentSummaryQuery(f, headers);
    query.headers.openIn(dm.qdjhz);
    // Standing on the first header makes openForHeader list that document's lines.
    dm.qdjhz.first();
    // The lines of the first listed document.
    openForHeader(dm.qdjcx, summaryLines);
    // Totals come from their own statement of the query, not from the rows on screen.
    totals_->show(*session_.db, query.totals);
}

void DocumentSummaryTab::presetAtStart(const QString &from, const QString &to)
{
    ui->Edit19->setText(from);
    ui->Edit20->setText(to);
    ui->Edit17->clear();
    ui->Edit16->clear();
}

void DocumentSummaryTab::limitToOutbound()
{
    // The radio is selected already, so its click handler is run once here by hand.
    ui->rrb2->setChecked(true);
    onShowOutbound();
    // Hidden controls are disabled too: no key or shortcut selects them.
    ui->rrb1->hide();
    ui->rrb1->setEnabled(false);
}

void DocumentSummaryTab::hideMoneyPages()
{
    // Qt's keys and wheel step over disabled tabs only, not hidden ones.
    for (QWidget *page : {ui->TabSheet10, ui->TabSheet11}) {
        const int index = ui->pgg2->indexOf(page);
        ui->pgg2->setTabVisible(index, false);
        ui->pgg2->setTabEnabled(index, false);
    }
}

void DocumentSummaryTab::onExportSummary()
{
    exportDBGridEhToXls(*ui->dbgrid3, *session_.prompter);
}

void DocumentSummaryTab::onShowInbound()
{
    // Inbound documents are not the sales-only operator's: back to the outbound ones.
    if (refusedToSalesOnly(session_)) {
        ui->rrb2->setChecked(true);
        return;
    }
    setKind(QStringLiteral("供应商"));
}

void DocumentSummaryTab::onShowOutbound()
{
    setKind(QStringLiteral("购货单位"));
}

void DocumentSummaryTab::setKind(const QString &partyTitle)
{
    // The columns are copied, retitled and set back, because only the party column's title changes
    // between kinds.
    QVector<GridColumn> cols = ui->dbgrid3->columns();
    for (GridColumn &c : cols)
        if (c.field == PartyField)
            c.title = partyTitle;
    ui->dbgrid3->setColumns(cols);
    // Both lists close so that rows of the other kind are never shown under the new title; the
    // next onSearch fills them.
    session_.dm->qdjhz.close();
    session_.dm->qdjcx.close();
}

void DocumentSummaryTab::onSelectHeader()
{
    const Dataset &q = session_.dm->qdjhz;
    // No header listed leaves the remembered iid and the lower lists as they are.
    if (!q.active() || q.isEmpty())
        return;
    rememberedHeader_ = q.field(QStringLiteral("iid")).asInt();
    // The last clicked row of any recording grid: entering the sales line query finds it too.
    session_.CurrentRowIid = rememberedHeader_;
    showLower();
}

void DocumentSummaryTab::onOpenLowerPage()
{
    // A page change before any search opens nothing.
    if (!session_.dm->qdjhz.active())
        return;
    showLower();
}

void DocumentSummaryTab::showLower()
{
    DataModule &dm = *session_.dm;
    QWidget *page = ui->pgg2->currentWidget();
    // Any page other than these three leaves the lists untouched.
    if (page == ui->TabSheet9)
        openForHeader(dm.qdjcx, summaryLines);
    else if (page == ui->TabSheet10)
        openForHeader(dm.qhkmxcx, [](const QString &djh) {
            // Money on the lower pages is ordered by entry number here; after a delete it is
            // reopened by date instead.
            return summaryMoney(djh, receiptKind(), MoneyOrder::ByEntryNumber);
        });
    else if (page == ui->TabSheet11)
        openForHeader(dm.qhkmxcx, [](const QString &djh) {
            return summaryMoney(djh, paymentKind(), MoneyOrder::ByEntryNumber);
        });
}

void DocumentSummaryTab::openForHeader(
    Dataset &list, const std::function<BoundQuery(const QString &djh)> &statement)
{
    const Dataset &headers = session_.dm->qdjhz;
    // With no header the lower list is closed, not left showing another document's rows.
    if (!headers.active() || headers.isEmpty()) {
        list.close();
        return;
    }
    // The statement gets the current header's djh, is applied to the list and then opened.
    statement(headers.field(QStringLiteral("djh")).asString()).applyTo(list);
    list.open();
}

void DocumentSummaryTab::onAddReceipt()
{
    openRepayment(true);
}

void DocumentSummaryTab::onAddPayment()
{
    openRepayment(false);
}

void DocumentSummaryTab::onDeleteReceipt()
{
    takeBackRepayment(receiptKind());
}

void DocumentSummaryTab::onDeletePayment()
{
    takeBackRepayment(paymentKind());
}

void DocumentSummaryTab::onExportReceipts()
{
    exportMoney(ui->DBGrid13);
}

void DocumentSummaryTab::onExportPayments()
{
    exportMoney(ui->DBGrid17);
}

void DocumentSummaryTab::openRepayment(bool receipt)
{
    const Dataset &headers = session_.dm->qdjhz;
    if (!headers.active() || headers.isEmpty())
        return;
    // A receipt needs an outbound header and a payment an inbound one; the check reads djlx of the
    // current row.
    if (headers.field(QStringLiteral("djlx")).asString() !=
        (receipt ? QStringLiteral("出库单") : QStringLiteral("入库单"))) {
        session_.prompter->message(receipt ? QStringLiteral("请选择出库单")
                                           : QStringLiteral("请选择入库单"));
        return;
    }
    // However the dialog ends, the headers show their new paid and owed amounts.
    try {
        DocumentPaymentDialog dialog(session_, window(), receipt);
        dialog.showHeader(headers);
        session_.prompter->execDialog(dialog);
    } catch (...) {
        findRememberedHeader();
        throw;
    }
    findRememberedHeader();
}

void DocumentSummaryTab::takeBackRepayment(const QString &kind)
{
    DataModule &dm = *session_.dm;
    Dataset &list = dm.qhkmxcx;
    if (!list.active() || list.isEmpty())
        return;
    // The question names the entry number (zddh), though the delete itself goes by iid.
    if (!session_.prompter->question(QStringLiteral("您确定要删除自动单号为：") +
                                     list.field(QStringLiteral("zddh")).asString() +
                                     QStringLiteral("记录吗？")))
        return;
    // This record only, by its row id: another record may carry the same entry number.
    deleteMoneyEntry(session_, list.field(QStringLiteral("iid")).asInt(),
                     list.field(QStringLiteral("qkdh")).asString(),
                     list.field(QStringLiteral("hkje")).asFloat());

    // The delete stands whatever the refresh meets.
    try {
        // The headers are reread first, so the list below belongs to the remembered header, or to
        // the first one when it is gone.
        findRememberedHeader();
        const Dataset &headers = dm.qdjhz;
        if (!headers.active() || headers.isEmpty()) {
            list.close();
            return;
        }
        // After a delete the list is reopened ordered by date.
        summaryMoney(headers.field(QStringLiteral("djh")).asString(), kind, MoneyOrder::ByDate)
            .applyTo(list);
        list.open();
    } catch (const std::exception &) {
    }
}

void DocumentSummaryTab::findRememberedHeader()
{
    Dataset &headers = session_.dm->qdjhz;
    headers.close();
    headers.open();
    // Relocating after reopen keeps the cursor on the header the operator last clicked.
    headers.locate(QStringLiteral("iid"), rememberedHeader_);
}

void DocumentSummaryTab::exportMoney(DataGrid *grid)
{
    const Dataset &list = session_.dm->qhkmxcx;
    // An empty or closed list exports nothing.
    if (list.active() && !list.isEmpty())
        exportDBGridToExcel(*grid, *session_.prompter);
}
