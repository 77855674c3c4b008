#include "domain/accounts/receivables.h"

#include "domain/accounts/incomeexpense.h"
#include "domain/likepatterns.h"

namespace
{

const QString PartyCondition = QStringLiteral(
    "from x_djhzb where (khmc like :khmc escape char(92) or khzjh like :khzjh escape char(92)) "
    " and djlx= :djlx ");

void bindParty(BoundStatement &q, const QString &typed, const QString &djlx)
{
    q.param(QStringLiteral("khmc")).setString(likePrefix(typed));
    q.param(QStringLiteral("khzjh")).setString(likePrefix(typed));
    q.param(QStringLiteral("djlx")).setString(djlx);
}

} // namespace

ListStatements openAmountsList(const QString &typed, const QString &djlx)
{
    ListStatements s{
        BoundStatement(
            {QStringLiteral("select khmc ,round(sum(wfkje),2) as wfkje  ") + PartyCondition,
             QStringLiteral(" group by khmc order by khmc collate pinyin")}),
        BoundStatement({QStringLiteral("select sum(wfkje) as wfkje  ") + PartyCondition})};
    bindParty(s.list, typed, djlx);
    bindParty(s.totals, typed, djlx);
    return s;
}

ListStatements partyMoneyRecordsList(const QString &typed, const QString &from, const QString &to,
                                     const QString &kind, bool byDate)
{
    const MoneyRecordFilter filter{likePrefix(typed), optionalDate(from), optionalDate(to), kind};
    return moneyRecordsList(filter, byDate ? QStringLiteral(" order by djrq ")
                                           : QStringLiteral(" order by khmc collate pinyin "));
}
