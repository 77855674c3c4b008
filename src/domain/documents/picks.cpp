/*
 * Builds the goods-batch search statements for the pick lists. Each statement joins goods rows
 * (x_spmcb) with their stock rows (x_jxcb) on batch columns. It matches the typed text against
 * name, search code or model with LIKE, using backslash (char(92)) as the escape. The three named
 * parameters are all bound to one pattern made from the text.
 */
#include "domain/documents/picks.h"

#include "domain/likepatterns.h"

namespace
{

// Binds the one pattern to every named parameter; each name in params must appear in the statement
// as :name.
BoundQuery withPattern(const QStringList &lines, const QString &pattern,
                       std::initializer_list<const char *> params)
{
    BoundQuery s{lines, {}};
    for (const char *name : params)
        s.param(QLatin1String(name)).setString(pattern);
    return s;
}

} // namespace

// Joins on name, model, date, batch number, expiry, certificate and maker, but not on unit or
// licence number. "not indexed" stops SQLite from using an index on x_spmcb. Rows sort by name and
// model under the pinyin collation, then by batch number.
BoundQuery batchesContaining(const QString &text)
{
    return withPattern(
        {QStringLiteral(
             "select x_spmcb.sccj,x_spmcb.scrq,x_spmcb.ph,x_spmcb.yxrq,x_spmcb.pzwj,x_spmcb.jx,"
             "x_spmcb.pyzjh,x_spmcb.spmc,x_spmcb.xhgg,x_spmcb.dw,x_spmcb.dj,x_jxcb.sl,"
             "x_spmcb.jhdj from x_spmcb not indexed,x_jxcb where x_spmcb.spmc=x_jxcb.spmc and  "
             "x_spmcb.xhgg=x_jxcb.xhgg     "),
         QStringLiteral(
             "  and    x_spmcb.scrq=x_jxcb.scrq  and  x_spmcb.ph=x_jxcb.ph and  "
             "x_spmcb.yxrq=x_jxcb.yxrq and  x_spmcb.pzwj=x_jxcb.pzwj and  x_spmcb.sccj=x_jxcb.sccj "
             "and  (x_spmcb.spmc like :spmc escape char(92) or x_spmcb.pyzjh like :pyzjh escape "
             "char(92) or x_spmcb.xhgg like :xhgg escape char(92)) "),
         QStringLiteral(" order by x_spmcb.spmc collate pinyin ,x_spmcb.xhgg collate pinyin,"
                        "x_spmcb.ph")},
        likeContains(text), {"spmc", "pyzjh", "xhgg"});
}

// There is no order by clause, so rows come in whatever order SQLite returns them.
BoundQuery batchesStartingWith(const QString &text)
{
    // Goods and stock are joined on the whole batch key, so each batch is listed once with its
    // own stock.
    return withPattern(
        {QStringLiteral("select x_spmcb.sccj,x_spmcb.scrq,x_spmcb.ph,x_spmcb.yxrq,x_spmcb.pzwj,"
                        "x_spmcb.jx,x_spmcb.pyzjh,x_spmcb.spmc,x_spmcb.xhgg,x_spmcb.dw,"
                        "x_spmcb.dj,x_jxcb.sl,x_spmcb.jhdj from x_spmcb,x_jxcb where "
                        "x_spmcb.spmc=x_jxcb.spmc and  x_spmcb.xhgg=x_jxcb.xhgg     "),
         QStringLiteral(" and  x_spmcb.dw=x_jxcb.dw and    x_spmcb.jx=x_jxcb.jx  and  "
                        "x_spmcb.ph=x_jxcb.ph and  x_spmcb.yxrq=x_jxcb.yxrq and  "
                        "x_spmcb.pzwj=x_jxcb.pzwj and  x_spmcb.sccj=x_jxcb.sccj and  "
                        "x_spmcb.scrq=x_jxcb.scrq and  (x_spmcb.spmc like :spmc escape char(92) "
                        "or x_spmcb.pyzjh like :pyzjh escape char(92) or x_spmcb.xhgg like :xhgg "
                        "escape char(92)) ")},
        likePrefix(text), {"spmc", "pyzjh", "xhgg"});
}
