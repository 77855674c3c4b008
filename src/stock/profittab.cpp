/*
 * Shows quantity, sales amount and profit per goods item in a grid over the shared dataset qllcx,
 * with the two totals in status panels 1 and 3. Search and export each pass through mayUse first,
 * which refuses anyone refused by the sales-only check and any operator whose code is not "005".
 * The search builds one query from the five filter boxes, opens the list with it and reads the
 * totals with the same query, so the grid and the totals cover the same rows.
 */
#include "stock/profittab.h"
#include "ui_profittab.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/rights.h"
#include "domain/stock/profit.h"
#include "platform/gridexport.h"
#include "platform/guard.h"
#include "platform/prompter.h"

ProfitTab::ProfitTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ProfitTab>()), session_(session)
{
    ui->setupUi(this);
    // Amounts and profit as whole numbers; the status bar keeps the exact totals.
    ui->DBGrid12->setColumns({{"spmc", "商品名称", 180},
                              {"xhgg", "商品规格", 130},
                              {"dw", "单位", 50},
                              {"sl2", "数量", 80},
                              {"je2", "销售金额", 100, true, false, "0"},
                              {"llje", "销售利润", 100, true, false, "0"}});
    // The grid only follows qllcx; onSearch closes and refills that same dataset, so the binding
    // made here stays in place across searches.
    ui->DBGrid12->setDataset(&session_.dm->qllcx);
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn47, p, [this] { onSearch(); });
    onClick(ui->BitBtn48, p, [this] { onExportProfit(); });
}

ProfitTab::~ProfitTab() = default;

bool ProfitTab::mayUse()
{
    if (refusedToSalesOnly(session_))
        return false;
    if (session_.CurrentOperatorCode == QLatin1String("005"))
        return true;
    session_.prompter->message(QStringLiteral("您不是005操作员不能使用本功能！"));
    return false;
}

void ProfitTab::presetPeriod(const QString &from, const QString &to)
{
    ui->Edit55->setText(from);
    ui->Edit56->setText(to);
}

QComboBox *ProfitTab::salesmanList() const
{
    return ui->ComboBox9;
}

void ProfitTab::onSearch()
{
    if (!mayUse())
        return;
    Dataset &list = session_.dm->qllcx;
    // Closing first means a query that fails to open leaves the grid empty rather than still
    // showing the previous search.
    list.close();
    const ListQuery query = profitQuery({ui->Edit54->text(), ui->Edit53->text(), ui->Edit55->text(),
                                         ui->Edit56->text(), ui->ComboBox9->currentText()});
    query.list.openIn(list);
    // Totals come from their own read on session_.db with the same query, so the panels keep exact
    // values while the grid columns round to whole numbers through the "0" format.
    const ProfitTotals totals = profitTotals(*session_.db, query);
    ui->sbb1->setPanelText(1, generalFormat(totals.amount));
    ui->sbb1->setPanelText(3, generalFormat(totals.profit));
}

void ProfitTab::onExportProfit()
{
    if (!mayUse())
        return;
    const Dataset &q = session_.dm->qllcx;
    // Export runs only on an open, non-empty list; otherwise the click does nothing and shows no
    // message.
    if (q.active() && !q.isEmpty())
        exportDBGridToXls(*ui->DBGrid12, *session_.prompter);
}
