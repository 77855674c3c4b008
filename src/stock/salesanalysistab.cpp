/*
 * Groups the outbound lines of a date range by customer, goods name or salesman, with three grids
 * bound to the one dataset qfx and shown one at a time by the radio buttons rb1, rb2 and rb5.
 * Switching the grouping hides the other grids and closes qfx, so the list stays empty until the
 * next search runs the query for the new grouping. The search checks both dates, builds the
 * grouped query, opens it in qfx and puts total quantity and amount into status panels 1 and 3.
 * Export writes whichever grid matches the checked button.
 */
#include "stock/salesanalysistab.h"
#include "ui_salesanalysistab.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/rights.h"
#include "domain/stock/salesanalysis.h"
#include "platform/gridexport.h"
#include "platform/guard.h"
#include "platform/prompter.h"

SalesAnalysisTab::SalesAnalysisTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SalesAnalysisTab>()), session_(session)
{
    ui->setupUi(this);
    // All three grids read the same aggregate columns expr1001 and expr1002; only the first column
    // changes with the grouping.
    const GridColumn quantity{"expr1001", "总数量", 90}, amount{"expr1002", "总金额", 110};
    ui->DBGrid8->setColumns({{"khmc", "购买单位", 220}, quantity, amount});
    ui->DBGrid9->setColumns({{"spmc", "商品名称", 220}, quantity, amount});
    ui->DBGrid16->setColumns({{"ywy", "业务员", 120}, quantity, amount});
    // The three groupings show the one list.
    for (DataGrid *g : {ui->DBGrid8, ui->DBGrid9, ui->DBGrid16})
        g->setDataset(&session_.dm->qfx);
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn32, p, [this] { onSearch(); });
    onClick(ui->BitBtn33, p, [this] { onExportAnalysis(); });
    onSelected(ui->rb1, p, [this] { onByParty(); });
    onSelected(ui->rb2, p, [this] { onByGoods(); });
    onSelected(ui->rb5, p, [this] { onBySalesman(); });
}

SalesAnalysisTab::~SalesAnalysisTab() = default;

void SalesAnalysisTab::onSearch()
{
    if (refusedToSalesOnly(session_))
        return;
    const QString from = ui->Edit34->text(), to = ui->Edit35->text();
    // Empty dates get their own message before any parsing; text that is present but no date is
    // caught below as the AppError from dateFromText.
    if (from.isEmpty() || to.isEmpty()) {
        session_.prompter->message(QStringLiteral("日期不能为空！"));
        return;
    }
    QDate rq0, rq1;
    try {
        rq0 = dateFromText(from);
        rq1 = dateFromText(to);
    } catch (const AppError &) {
        session_.prompter->message(QStringLiteral("日期格式不对！"));
        return;
    }
    // Customer is the default, so rb1 checked or no button checked both group by customer;
    // currentGrid tests the buttons in the same order.
    SalesGrouping grouping = SalesGrouping::Customer;
    if (ui->rb2->isChecked())
        grouping = SalesGrouping::Goods;
    else if (ui->rb5->isChecked())
        grouping = SalesGrouping::Salesman;
    const ListQuery query = salesAnalysisQuery(grouping, rq0, rq1);
    query.list.openIn(session_.dm->qfx);
    const SalesTotals totals = salesTotals(*session_.db, query);
    ui->sb4->setPanelText(1, generalFormat(totals.quantity));
    ui->sb4->setPanelText(3, generalFormat(totals.amount));
}

void SalesAnalysisTab::presetPeriod(const QString &from, const QString &to)
{
    ui->Edit34->setText(from);
    ui->Edit35->setText(to);
}

DataGrid *SalesAnalysisTab::currentGrid() const
{
    if (ui->rb2->isChecked())
        return ui->DBGrid9;
    if (ui->rb5->isChecked())
        return ui->DBGrid16;
    return ui->DBGrid8;
}

void SalesAnalysisTab::onExportAnalysis()
{
    if (refusedToSalesOnly(session_))
        return;
    const Dataset &q = session_.dm->qfx;
    if (q.active() && !q.isEmpty())
        exportDBGridToXls(*currentGrid(), *session_.prompter);
}

void SalesAnalysisTab::showGrid(DataGrid *grid)
{
    for (DataGrid *g : {ui->DBGrid8, ui->DBGrid9, ui->DBGrid16})
        g->setVisible(g == grid);
    // Closing qfx keeps rows of one grouping from showing under another grouping's columns.
    session_.dm->qfx.close();
}

void SalesAnalysisTab::onByParty()
{
    showGrid(ui->DBGrid8);
}
void SalesAnalysisTab::onByGoods()
{
    showGrid(ui->DBGrid9);
}
void SalesAnalysisTab::onBySalesman()
{
    showGrid(ui->DBGrid16);
}
