/*
 * Supports pick-from-list lookups. pickStart and pickEnd decide, from a query's state, what a pick
 * dialog does. The lookup builders return BoundQuery statements that match one pattern against
 * several columns. The pattern is bound as given to each LIKE, with escape char(92) named, and no
 * wildcard is added here.
 */
#include "domain/masterdata/picks.h"

#include "data/dataset.h"
#include "domain/masterdata/parties.h"

PickStart pickStart(bool open, int rows, bool takeSingleMatch)
{
    // A query that is not open counts as no match, whatever rows says.
    if (!open || rows == 0)
        return PickStart::NoMatch;
    // Example: rows 1 with takeSingleMatch gives TakeSingle; rows 1 without it, or rows 3, gives
    // ShowList.
    return takeSingleMatch && rows == 1 ? PickStart::TakeSingle : PickStart::ShowList;
}

PickOutcome pickEnd(bool accepted, bool rowLeft)
{
    // Chosen only when accepted and rowLeft are both true; every other case gives Left.
    return accepted && rowLeft ? PickOutcome::Chosen : PickOutcome::Left;
}

BoundQuery partyLookup(const QString &pattern, bool suppliers)
{
    // Matches on the name or the search code, limited to one kind through partyKind, and sorted by
    // pinyin.
    return {{QStringLiteral("select * from x_khmcb where (khmc like :khmc escape char(92) or "
                            "pyzjh like :pyzjh escape char(92)) and bz= :bz order by khmc "
                            "collate pinyin ")},
            {{QStringLiteral("khmc"), pattern},
             {QStringLiteral("pyzjh"), pattern},
             {QStringLiteral("bz"), partyKind(suppliers)}}};
}

BoundQuery manufacturerLookup(const QString &pattern)
{
    return {{QStringLiteral("select * from x_sccjb where sccj like :sccj escape char(92) or pyzjh "
                            "like :pyzjh escape char(92) order by iid ")},
            {{QStringLiteral("sccj"), pattern}, {QStringLiteral("pyzjh"), pattern}}};
}

BoundQuery stockRowLookup(const QString &pattern)
{
    // The same pattern is tested against both name and model; rows sort by name, model, then batch
    // number.
    return {{QStringLiteral("select * from x_jxcb where  "),
             QStringLiteral("  (spmc like :spmc escape char(92) or xhgg like :xhgg escape "
                            "char(92)) "),
             QStringLiteral(" order by spmc collate pinyin ,xhgg collate pinyin,ph")},
            {{QStringLiteral("spmc"), pattern}, {QStringLiteral("xhgg"), pattern}}};
}

BoundQuery phraseLookup(const QString &pattern)
{
    return {{QStringLiteral("select * from x_zyb where zymc like :zymc escape char(92) order by "
                            "zymc collate pinyin ")},
            {{QStringLiteral("zymc"), pattern}}};
}

BoundQuery goodsBatchLookup(const QString &pattern, BatchIndex::Order order)
{
    // orderBy becomes the last line of the statement, after the filter.
    QString orderBy;
    switch (order) {
    case BatchIndex::Order::Expiry:
        orderBy = QStringLiteral(" order by  x_spmcb.yxrq ");
        break;
    case BatchIndex::Order::BatchNumber:
        orderBy = QStringLiteral(" order by x_spmcb.ph ");
        break;
    case BatchIndex::Order::NameModelBatch:
        orderBy = QStringLiteral(
            " order by x_spmcb.spmc collate pinyin ,x_spmcb.xhgg collate pinyin,x_spmcb.ph");
        break;
    case BatchIndex::Order::NameModel:
        orderBy =
            QStringLiteral(" order by x_spmcb.spmc collate pinyin ,x_spmcb.xhgg collate pinyin");
        break;
    }
    // Joins each goods row to its stock row on all seven key columns, so the list shows the
    // current stock sl beside the prices; a goods row with no stock row is left out. In SQLite,
    // "not indexed" stops x_spmcb from being read through any index.
    return {
        {QStringLiteral("select x_spmcb.sccj,x_spmcb.scrq,x_spmcb.ph,x_spmcb.yxrq,x_spmcb.pzwj,"
                        "x_spmcb.jx,x_spmcb.pyzjh,x_spmcb.spmc,x_spmcb.xhgg,x_spmcb.dw,x_spmcb.dj,"
                        "x_jxcb.sl,x_spmcb.jhdj from x_spmcb not indexed,x_jxcb where "
                        "x_spmcb.spmc=x_jxcb.spmc and  x_spmcb.xhgg=x_jxcb.xhgg     "),
         QStringLiteral("   and  x_spmcb.ph=x_jxcb.ph and  x_spmcb.yxrq=x_jxcb.yxrq and  "
                        "x_spmcb.pzwj=x_jxcb.pzwj and  x_spmcb.scrq=x_jxcb.scrq and  "
                        "x_spmcb.sccj=x_jxcb.sccj  and  (x_spmcb.spmc like :spmc escape "
                        "char(92) or x_spmcb.pyzjh like :pyzjh escape char(92)   "),
         QStringLiteral(" or x_spmcb.xhgg like :xhgg escape char(92) or x_spmcb.ph like :ph "
                        "escape char(92)) "),
         orderBy},
        {{QStringLiteral("spmc"), pattern},
         {QStringLiteral("pyzjh"), pattern},
         {QStringLiteral("xhgg"), pattern},
         {QStringLiteral("ph"), pattern}}};
}

// Deletes one phrase row of x_zyb by iid.
void deletePhrase(Database &db, qint64 iid)
{
    Dataset q(db, QStringLiteral("deletePhrase"));
    q.sql({QStringLiteral("delete from x_zyb where iid= :iid ")});
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
}
