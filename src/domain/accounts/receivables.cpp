/*
 * Builds the receivables and payables list queries: open amounts per party from document headers,
 * and money records per party through moneyRecordsList. The list and the totals of openAmountsList
 * share PartyCondition and bindParty, so they select the same documents.
 */
#include "domain/accounts/receivables.h"
#include "data/exactsum.h"

#include "domain/accounts/incomeexpense.h"
#include "domain/likepatterns.h"

namespace
{

const QString PartyCondition = QStringLiteral(
    "from x_djhzb where (khmc like :khmc escape char(92) or khzjh like :khzjh escape char(92)) "
    " and djlx= :djlx ");

// The typed prefix is bound twice because the name and the search code each have their own
// parameter.
void bindParty(BoundQuery &q, const QString &typed, const QString &djlx)
{
    q.param(QStringLiteral("khmc")).setString(likePrefix(typed));
    q.param(QStringLiteral("khzjh")).setString(likePrefix(typed));
    q.param(QStringLiteral("djlx")).setString(djlx);
}

} // namespace

ListQuery openAmountsList(const QString &typed, const QString &djlx)
{
    // An owed rest may carry more than cents: each party's sum is rounded, the total is not.
    ListQuery s{
        BoundQuery({QStringLiteral("select khmc ,round(%1,2) as wfkje  ")
                            .arg(unroundedSum(QStringLiteral("wfkje"))) +
                        PartyCondition,
                    QStringLiteral(" group by khmc order by khmc collate pinyin")}),
        BoundQuery(
            {QStringLiteral("select %1 as wfkje  ").arg(unroundedSum(QStringLiteral("wfkje"))) +
             PartyCondition})};
    bindParty(s.list, typed, djlx);
    bindParty(s.totals, typed, djlx);
    return s;
}

ListQuery partyMoneyRecordsList(const QString &typed, const QString &from, const QString &to,
                                const QString &kind, bool byDate)
{
    // optionalDate runs before any query is built, so a bad date text throws here.
    const MoneyRecordFilter filter{likePrefix(typed), optionalDate(from), optionalDate(to), kind};
    return moneyRecordsList(filter, byDate ? QStringLiteral(" order by djrq ")
                                           : QStringLiteral(" order by khmc collate pinyin "));
}
