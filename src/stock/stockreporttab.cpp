#include "stock/stockreporttab.h"
#include "ui_stockreporttab.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "domain/rights.h"
#include "masterdata/pickprotocol.h"
#include "platform/gridexport.h"
#include "platform/guard.h"
#include "platform/prompter.h"
#include "stock/tformckpd.h"
#include "stock/tformgxkc.h"

namespace
{

// The stock rows joined to their goods rows on the whole batch key: a stock row without a
// goods row is neither listed nor counted.
const QString JoinCondition = QStringLiteral(
    " where x_jxcb.spmc=x_spmcb.spmc and x_jxcb.xhgg=x_spmcb.xhgg and x_jxcb.ph=x_spmcb.ph "
    "and x_jxcb.yxrq=x_spmcb.yxrq and x_jxcb.pzwj=x_spmcb.pzwj and x_jxcb.scrq=x_spmcb.scrq "
    "and x_jxcb.sccj=x_spmcb.sccj ");

} // namespace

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
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn38, p, [this] { BitBtn38Click(); });
    onClick(ui->BitBtn39, p, [this] { BitBtn39Click(); });
    onClick(ui->BitBtn73, p, [this] { BitBtn73Click(); });
    onClick(ui->BitBtn51, p, [this] { BitBtn51Click(); });
    onClick(ui->BitBtn42, p, [this] { BitBtn42Click(); });
}

StockReportTab::~StockReportTab() = default;

void StockReportTab::presetPeriod(const QString &from, const QString &to)
{
    ui->Edit39->setText(from);
    ui->Edit40->setText(to);
}

QComboBox *StockReportTab::staffList() const
{
    return ui->ComboBox7;
}

void StockReportTab::BitBtn38Click()
{
    if (refusedToSalesOnly(session_))
        return;
    ui->ComboBox7->clearEditText();
    TDemoDM &dm = *session_.dm;
    const QString name = ui->Edit41->text(), model = ui->Edit42->text();

    // The conditions of the list and of its totals, so the totals cover exactly the rows listed.
    QStringList conditions{QStringLiteral(" and x_spmcb.spmc like :spmc escape char(92) ")};
    if (!model.isEmpty())
        conditions << QStringLiteral(" and x_spmcb.xhgg like :xhgg escape char(92) ");
    if (ui->rbbb2->isChecked())
        conditions << QStringLiteral(" and x_jxcb.sl> :t0 ");
    else if (ui->rbbb3->isChecked())
        conditions << QStringLiteral(" and x_jxcb.sl<= :t1 ");
    auto bind = [&](Dataset &q) {
        q.param(QStringLiteral("spmc")).setString(likeContains(name));
        if (!model.isEmpty())
            q.param(QStringLiteral("xhgg")).setString(likeContains(model));
        if (ui->rbbb2->isChecked())
            q.param(QStringLiteral("t0")).setFloat(0);
        else if (ui->rbbb3->isChecked())
            q.param(QStringLiteral("t1")).setFloat(0);
    };

    Dataset &list = dm.qtj;
    list.close();
    list.sql({QStringLiteral("select x_jxcb.sccj,x_jxcb.scrq,x_jxcb.ph,x_jxcb.yxrq,x_jxcb.pzwj,"
                             "x_jxcb.spmc,x_jxcb.xhgg,x_jxcb.dw,x_jxcb.jx,x_jxcb.sl,"
                             "round( (x_spmcb.jhdj*x_jxcb.sl) ,2) as kcje2 from x_jxcb,x_spmcb") +
              JoinCondition});
    for (const QString &c : conditions)
        list.addSql(c);
    if (ui->px6->isChecked())
        list.addSql(QStringLiteral(" order by  x_spmcb.yxrq"));
    else if (ui->px7->isChecked())
        list.addSql(QStringLiteral(" order by  x_spmcb.ph"));
    else
        // The stored pinyin order of name and model, read from its index.
        list.addSql(QStringLiteral(" order by  x_spmcb.pxm "));
    bind(list);
    list.open();

    Dataset &sum = dm.qsum;
    sum.close();
    sum.sql({QStringLiteral("select sum(x_jxcb.sl) as expr1001,sum(x_jxcb.sl*x_spmcb.jhdj) as "
                            "expr1002 from x_jxcb,x_spmcb") +
             JoinCondition});
    for (const QString &c : conditions)
        sum.addSql(c);
    bind(sum);
    sum.open();
    ui->sbb7->setPanelText(1, generalFormat(sum.field(QStringLiteral("expr1001")).asFloat()));
    ui->sbb7->setPanelText(3, generalFormat(sum.field(QStringLiteral("expr1002")).asFloat()));
    sum.close();
    ui->pgg1->setValue(0);
}

void StockReportTab::BitBtn39Click()
{
    if (refusedToSalesOnly(session_))
        return;
    const Dataset &q = session_.dm->qtj;
    if (q.active() && !q.isEmpty())
        ExportDBGridToXls(*ui->DBGrid10, *session_.prompter);
}

void StockReportTab::BitBtn73Click()
{
    if (refusedToSalesOnly(session_))
        return;
    const Dataset &q = session_.dm->qtj;
    if (!q.active() || q.isEmpty())
        return;
    {
        TFormgxkc dialog(session_, this);
        dialog.showRow(q);
        session_.prompter->execDialog(dialog);
    }
    BitBtn38Click();
}

void StockReportTab::BitBtn51Click()
{
    if (refusedToSalesOnly(session_))
        return;
    {
        TFormckpd dialog(session_, this);
        session_.prompter->execDialog(dialog);
    }
    BitBtn38Click();
}

void StockReportTab::BitBtn42Click()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qdccj;
    q.close();
    q.sql({QStringLiteral("select * from x_sccjb where sccj like :sccj escape char(92) or pyzjh "
                          "like :pyzjh escape char(92) order by iid ")});
    const QString pattern = likePrefix(ui->Edit43->text());
    q.param(QStringLiteral("sccj")).setString(pattern);
    q.param(QStringLiteral("pyzjh")).setString(pattern);
    q.open();
    if (q.isEmpty()) {
        session_.prompter->message(QStringLiteral("没有查询到您需要的记录！"));
        return;
    }
    pickManufacturer(session_, this, [this](const Dataset &row) {
        ui->Edit43->setText(row.field(QStringLiteral("sccj")).asString());
    });
}
