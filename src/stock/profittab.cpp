#include "stock/profittab.h"
#include "ui_profittab.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "domain/rights.h"
#include "masterdata/pickprotocol.h"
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
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn47, p, [this] { BitBtn47Click(); });
    onClick(ui->BitBtn48, p, [this] { BitBtn48Click(); });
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

void ProfitTab::BitBtn47Click()
{
    if (!mayUse())
        return;
    TDemoDM &dm = *session_.dm;
    Dataset &sum = dm.qsum, &list = dm.qllcx;
    const QString condition = QStringLiteral(
        " from x_djmxb  where (spmc like :spmc escape char(92) or spzjh like :spzjh escape "
        "char(92) ) ");
    sum.close();
    sum.sql({QStringLiteral("select sum(je) as je ,sum((dj-jhdj)*sl) as llje ") + condition});
    list.close();
    list.sql({QStringLiteral("select spmc,xhgg,dw,sum(sl) as sl2,sum(je) as je2 ,"
                             "sum((dj-jhdj)*sl) as llje ") +
              condition});

    // Each filter only when its box holds something; both statements get the same ones.
    const QString goods = likePrefix(ui->Edit54->text()), customer = ui->Edit53->text(),
                  from = ui->Edit55->text(), to = ui->Edit56->text(),
                  salesman = ui->ComboBox9->currentText();
    QStringList filters;
    if (!customer.isEmpty())
        filters << QStringLiteral(" and khmc= :khmc ");
    if (!from.isEmpty())
        filters << QStringLiteral(" and drq>= :rq0 ");
    if (!to.isEmpty())
        filters << QStringLiteral(" and drq<= :rq1 ");
    if (!salesman.isEmpty())
        filters << QStringLiteral(" and ywy= :ywy ");
    filters << QStringLiteral(" and djlx= :djlx ");
    for (const QString &f : filters) {
        sum.addSql(f);
        list.addSql(f);
    }
    list.addSql(QStringLiteral(" group by spmc,xhgg,dw "));
    // Rows of one name stay in a fixed order.
    list.addSql(
        QStringLiteral(" order by spmc collate pinyin,xhgg collate pinyin,dw collate pinyin "));
    for (Dataset *q : {&list, &sum}) {
        q->param(QStringLiteral("spmc")).setString(goods);
        q->param(QStringLiteral("spzjh")).setString(goods);
        if (!customer.isEmpty())
            q->param(QStringLiteral("khmc")).setString(customer);
        if (!from.isEmpty())
            q->param(QStringLiteral("rq0")).setDate(dateFromText(from));
        if (!to.isEmpty())
            q->param(QStringLiteral("rq1")).setDate(dateFromText(to));
        if (!salesman.isEmpty())
            q->param(QStringLiteral("ywy")).setString(salesman);
        q->param(QStringLiteral("djlx")).setString(QStringLiteral("出库单"));
    }
    list.open();
    sum.open();
    ui->sbb1->setPanelText(1, generalFormat(sum.field(QStringLiteral("je")).asFloat()));
    ui->sbb1->setPanelText(3, generalFormat(sum.field(QStringLiteral("llje")).asFloat()));
    sum.close();
}

void ProfitTab::BitBtn48Click()
{
    if (!mayUse())
        return;
    const Dataset &q = session_.dm->qllcx;
    if (q.active() && !q.isEmpty())
        ExportDBGridToXls(*ui->DBGrid12, *session_.prompter);
}
