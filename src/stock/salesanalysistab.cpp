#include "stock/salesanalysistab.h"
#include "ui_salesanalysistab.h"

#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "domain/rights.h"
#include "platform/gridexport.h"
#include "platform/guard.h"
#include "platform/prompter.h"

namespace
{

const QString Outbound = QStringLiteral("出库单");
const QString PeriodCondition =
    QStringLiteral(" from x_djmxb where drq>= :rq0 and drq<= :rq1 and djlx= :djlx ");

} // namespace

SalesAnalysisTab::SalesAnalysisTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SalesAnalysisTab>()), session_(session)
{
    ui->setupUi(this);
    const GridColumn quantity{"expr1001", "总数量", 90}, amount{"expr1002", "总金额", 110};
    ui->DBGrid8->setColumns({{"khmc", "购买单位", 220}, quantity, amount});
    ui->DBGrid9->setColumns({{"spmc", "商品名称", 220}, quantity, amount});
    ui->DBGrid16->setColumns({{"ywy", "业务员", 120}, quantity, amount});
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn32, p, [this] { BitBtn32Click(); });
    onClick(ui->BitBtn33, p, [this] { BitBtn33Click(); });
    onSelected(ui->rb1, p, [this] { rb1Click(); });
    onSelected(ui->rb2, p, [this] { rb2Click(); });
    onSelected(ui->rb5, p, [this] { rb5Click(); });
}

SalesAnalysisTab::~SalesAnalysisTab() = default;

void SalesAnalysisTab::BitBtn32Click()
{
    if (refusedToSalesOnly(session_))
        return;
    const QString from = ui->Edit34->text(), to = ui->Edit35->text();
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
    auto bind = [&](Dataset &q) {
        q.param(QStringLiteral("rq0")).setDate(rq0);
        q.param(QStringLiteral("rq1")).setDate(rq1);
        q.param(QStringLiteral("djlx")).setString(Outbound);
    };

    QString key = QStringLiteral("khmc");
    if (ui->rb2->isChecked())
        key = QStringLiteral("spmc");
    else if (ui->rb5->isChecked())
        key = QStringLiteral("ywy");
    Dataset &list = session_.dm->qfx;
    list.close();
    list.sql({QStringLiteral("select %1, sum(sl) as expr1001,sum(je) as expr1002").arg(key) +
              PeriodCondition +
              QStringLiteral("group by %1 order by %1 collate pinyin ").arg(key)});
    bind(list);
    list.open();

    Dataset &sum = session_.dm->qsum;
    sum.close();
    sum.sql({QStringLiteral("select  sum(sl) as expr1001,sum(je) as expr1002") + PeriodCondition});
    bind(sum);
    sum.open();
    ui->sb4->setPanelText(1, generalFormat(sum.field(QStringLiteral("expr1001")).asFloat()));
    ui->sb4->setPanelText(3, generalFormat(sum.field(QStringLiteral("expr1002")).asFloat()));
    sum.close();
}

DataGrid *SalesAnalysisTab::currentGrid() const
{
    if (ui->rb2->isChecked())
        return ui->DBGrid9;
    if (ui->rb5->isChecked())
        return ui->DBGrid16;
    return ui->DBGrid8;
}

void SalesAnalysisTab::BitBtn33Click()
{
    if (refusedToSalesOnly(session_))
        return;
    const Dataset &q = session_.dm->qfx;
    if (q.active() && !q.isEmpty())
        ExportDBGridToXls(*currentGrid(), *session_.prompter);
}

void SalesAnalysisTab::showGrid(DataGrid *grid)
{
    for (DataGrid *g : {ui->DBGrid8, ui->DBGrid9, ui->DBGrid16})
        g->setVisible(g == grid);
    session_.dm->qfx.close();
}

void SalesAnalysisTab::rb1Click()
{
    showGrid(ui->DBGrid8);
}
void SalesAnalysisTab::rb2Click()
{
    showGrid(ui->DBGrid9);
}
void SalesAnalysisTab::rb5Click()
{
    showGrid(ui->DBGrid16);
}
