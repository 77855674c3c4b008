#include "accounts/receivablequeries.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "domain/accounts/incomeexpense.h"
#include "masterdata/pickprotocol.h"
#include "platform/datagrid.h"

#include <QHeaderView>

namespace
{

const QString PartyCondition = QStringLiteral(
    "from x_djhzb where (khmc like :khmc escape char(92) or khzjh like :khzjh escape char(92)) "
    " and djlx= :djlx ");

void bindParty(Dataset &q, const QString &typed, const QString &djlx)
{
    q.param(QStringLiteral("khmc")).setString(likePrefix(typed));
    q.param(QStringLiteral("khzjh")).setString(likePrefix(typed));
    q.param(QStringLiteral("djlx")).setString(djlx);
}

} // namespace

double openOpenAmounts(Session &session, const QString &typed, const QString &djlx)
{
    TDemoDM &dm = *session.dm;
    Dataset &list = dm.qzqk;
    list.sql({QStringLiteral("select khmc ,round(sum(wfkje),2) as wfkje  ") + PartyCondition,
              QStringLiteral(" group by khmc order by khmc collate pinyin")});
    bindParty(list, typed, djlx);
    list.open();

    Dataset &sum = dm.qsum;
    sum.sql({QStringLiteral("select sum(wfkje) as wfkje  ") + PartyCondition});
    bindParty(sum, typed, djlx);
    sum.open();
    const double total = sum.field(QStringLiteral("wfkje")).asFloat();
    sum.close();
    return total;
}

double openPartyMoneyRecords(Session &session, const QString &typed, const QString &from,
                             const QString &to, const QString &kind, bool byDate)
{
    TDemoDM &dm = *session.dm;
    dm.qhkmx.close();
    const MoneyRecordFilter filter{likePrefix(typed), optionalDate(from), optionalDate(to), kind};
    openMoneyRecords(dm.qhkmx, filter,
                     byDate ? QStringLiteral(" order by djrq ")
                            : QStringLiteral(" order by khmc collate pinyin "));
    return moneyRecordsTotal(dm.qsum, filter);
}

void bindReceivablesGrids(Session &session, DataGrid &openGrid, DataGrid &recordGrid,
                          const ReceivablesTitles &t)
{
    TDemoDM &dm = *session.dm;
    openGrid.setColumns({{"khmc", t.party, 200}, {"wfkje", t.openAmount, 160}});
    openGrid.setDataset(&dm.qzqk);
    recordGrid.setColumns({{"zddh", "自动单号", 130},
                           {"sddh", "手动单号", 100},
                           {"qkdh", t.document, 130},
                           {"khmc", t.recordParty, 160},
                           {"lxdh", "联系电话", 100},
                           {"zy", "摘要", 140},
                           {"hkje", t.amount, 90},
                           {"djrq", t.date, 90},
                           {"czy", "操作员", 60}});
    recordGrid.setDataset(&dm.qhkmx);
    for (DataGrid *g : {&openGrid, &recordGrid})
        g->horizontalHeader()->setSectionsClickable(false);
}
