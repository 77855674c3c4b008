/*
 * Lists stock rows from dataset qtj with name and model filters, a filter on the sign of the
 * quantity and a sort order, and fills total panels 1 and 3 through LaterTotals once the list is
 * open. Opening-stock correction and stocktaking each run as modal dialogs, and the list is
 * searched again after either closes so their changes show at once. The manufacturer pick looks up
 * matching makers into qdccj and writes the chosen name back into Edit43. startAction refills the
 * salesman box with staff names and runs the first search.
 */
#include "stock/stockreporttab.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"
#include "ui_stockreporttab.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "domain/admin/operators.h"
#include "domain/rights.h"
#include "domain/stock/stocklink.h"
#include "domain/stock/stockreport.h"
#include "masterdata/pickprotocol.h"
#include "platform/gridexport.h"
#include "platform/guard.h"
#include "platform/latertotals.h"
#include "platform/prompter.h"
#include "stock/openingstockdialog.h"
#include "stock/stocktakingform.h"

StockReportTab::StockReportTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::StockReportTab>()), session_(session)
{
    ui->setupUi(this);
    ui->DBGrid10->setColumns({{"spmc", "名称", 150},
                              {"xhgg", "型号", 110},
                              {"dw", "单位", 40},
                              {"ph", "批号", 90},
                              {"scrq", "生产日期", 80},
                              {"yxrq", "有效期", 80},
                              {"pzwj", "注册证号", 120},
                              {"sccj", "生产厂家", 140},
                              {"sl", "库存数量", 70},
                              {"kcje2", "库存金额(成本金额)", 120}});
    ui->DBGrid10->setDataset(&session_.dm->qtj);
    // Summing every batch takes as long as reading them all: the totals come after the first
    // screen has painted.
    totals_ = new LaterTotals(*session_.prompter, ui->sbb7->panel(1), ui->sbb7->panel(3), this);
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn38, p, [this] { onSearch(); });
    onClick(ui->BitBtn39, p, [this] { onExportStock(); });
    onClick(ui->BitBtn73, p, [this] { onEditOpeningStock(); });
    onClick(ui->BitBtn51, p, [this] { onOpenStocktaking(); });
    onClick(ui->BitBtn42, p, [this] { onPickManufacturer(); });
}

StockReportTab::~StockReportTab() = default;

void StockReportTab::startAction()
{
    ui->ComboBox7->clear();
    ui->ComboBox7->addItems(staffNames(*session_.dm));
    // Nothing is chosen until the operator chooses.
    ui->ComboBox7->setCurrentIndex(-1);
    onSearch();
}

void StockReportTab::presetPeriod(const QString &from, const QString &to)
{
    ui->Edit39->setText(from);
    ui->Edit40->setText(to);
}

void StockReportTab::onSearch()
{
    if (refusedToSalesOnly(session_))
        return;
    ui->ComboBox7->clearEditText();
    StockReportRequest request{ui->Edit41->text(), ui->Edit42->text()};
    // With neither rbbb2 nor rbbb3 checked the request keeps its default quantity filter, and
    // likewise its default order without px6 or px7.
    if (ui->rbbb2->isChecked())
        request.quantity = StockReportRequest::Quantity::AboveZero;
    else if (ui->rbbb3->isChecked())
        request.quantity = StockReportRequest::Quantity::ZeroOrBelow;
    if (ui->px6->isChecked())
        request.order = StockReportRequest::Order::ExpiryDate;
    else if (ui->px7->isChecked())
        request.order = StockReportRequest::Order::BatchNumber;
    const ListQuery report = stockReportStatements(request);

    DataModule &dm = *session_.dm;
    // Runs on democnn before qtj opens, so both the list and its totals read the rows as they are
    // after linking.
    linkUnlinkedStockRows(dm.democnn);
    Dataset &list = dm.qtj;
    // The statement is applied and the list opened as two steps, while the totals statement goes
    // to LaterTotals to run on democnn.
    report.list.applyTo(list);
    list.open();
    totals_->show(dm.democnn, report.totals);
    ui->pgg1->setValue(0);
}

void StockReportTab::onExportStock()
{
    if (refusedToSalesOnly(session_))
        return;
    const Dataset &q = session_.dm->qtj;
    if (q.active() && !q.isEmpty())
        exportDBGridToXls(*ui->DBGrid10, *session_.prompter);
}

void StockReportTab::onEditOpeningStock()
{
    if (refusedToSalesOnly(session_))
        return;
    const Dataset &q = session_.dm->qtj;
    if (!q.active() || q.isEmpty())
        return;
    {
        OpeningStockDialog dialog(session_, this);
        dialog.showRow(q);
        session_.prompter->execDialog(dialog);
    }
    // The braces end the dialog before this search reopens qtj, so the corrected quantity shows in
    // the list.
    onSearch();
}

void StockReportTab::onOpenStocktaking()
{
    if (refusedToSalesOnly(session_))
        return;
    {
        StocktakingForm dialog(session_, this);
        session_.prompter->execDialog(dialog);
    }
    onSearch();
}

void StockReportTab::onPickManufacturer()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qdccj;
    q.close();
    // The text of Edit43 is matched through likePrefix; the pick dialog opens only when at least
    // one maker matched.
    manufacturerLookup(likePrefix(ui->Edit43->text())).openIn(q);
    if (q.isEmpty()) {
        session_.prompter->message(QStringLiteral("没有查询到您需要的记录！"));
        return;
    }
    pickManufacturer(session_, this, [this](const Dataset &row) {
        ui->Edit43->setText(row.field(QStringLiteral("sccj")).asString());
    });
}
