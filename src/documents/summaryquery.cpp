/*
 * Lists saved document headers on qdjhz and their detail records on other datasets.
 * queryDocumentSummary builds one set of conditions from the filter and applies it to both the
 * header list and the quantity and amount sums, so the totals cover exactly the listed headers.
 * The show functions then reopen a detail dataset keyed on the current header's number, so they
 * must run after qdjhz is open and positioned.
 */
#include "documents/summaryquery.h"

#include "data/dataset.h"
#include "data/tdemodm.h"
#include "domain/documents/linequeryconditions.h"

namespace
{

// Reopens q on sql with the number of the current header of qdjhz as :number and the other
// text parameters; closes it when no header is listed.
void reopenForHeader(TDemoDM &dm, Dataset &q, const QString &sql, const QString &number,
                     const QList<QPair<QString, QString>> &params = {})
{
    // With no current header the detail dataset is closed, so it never goes on showing an earlier
    // document's records.
    if (!dm.qdjhz.active() || dm.qdjhz.isEmpty()) {
        q.close();
        return;
    }
    q.sql({sql});
    q.param(number).setString(dm.qdjhz.field(QStringLiteral("djh")).asString());
    for (const auto &[name, value] : params)
        q.param(name).setString(value);
    q.open();
}

} // namespace

LineQueryTotals queryDocumentSummary(TDemoDM &dm, const SummaryFilter &f)
{
    // Closed before the conditions are built, so a date that throws while converting leaves qdjhz
    // closed rather than listing the previous query.
    dm.qdjhz.close();
    LineQueryConditions c;
    c.addPrefix({QStringLiteral("khmc"), QStringLiteral("khzjh")}, f.party);
    if (!f.number.isEmpty())
        c.addPrefix({QStringLiteral("djh")}, f.number);
    if (!f.dateFrom.isEmpty())
        c.addDateFrom(QStringLiteral("drq"), QStringLiteral("rq0"), f.dateFrom);
    if (!f.dateTo.isEmpty())
        c.addDateTo(QStringLiteral("drq"), QStringLiteral("rq1"), f.dateTo);
    if (f.paid == SummaryFilter::PaidUp)
        c.addCompare(QStringLiteral("wfkje"), QStringLiteral("<="), 0);
    else if (f.paid == SummaryFilter::Owing)
        c.addCompare(QStringLiteral("wfkje"), QStringLiteral(">"), 0);
    c.addEquals(QStringLiteral("djlx"), f.kind);

    c.apply(dm.qdjhz, QStringLiteral("select * from x_djhzb "), QStringLiteral(" order by djh "));
    dm.qdjhz.open();
    // The first listed header becomes current, and showSummaryLines below reads its number.
    dm.qdjhz.first();
    // The same conditions as the header list, without an order clause.
    c.apply(dm.qsum,
            QStringLiteral("select sum(zsl) as expr1001,sum(zje) as expr1002 from x_djhzb "));
    dm.qsum.open();
    const LineQueryTotals totals = readTotals(dm.qsum);
    showSummaryLines(dm);
    return totals;
}

void showSummaryLines(TDemoDM &dm)
{
    reopenForHeader(dm, dm.qdjcx,
                    QStringLiteral("select * from x_djmxb where djh= :djh order by iid  "),
                    QStringLiteral("djh"));
}

void showSummaryMoney(TDemoDM &dm, const QString &kind)
{
    reopenForHeader(
        dm, dm.qhkmxcx,
        QStringLiteral("select * from x_hkb where qkdh= :qkdh and bz= :bz order by zddh  "),
        QStringLiteral("qkdh"), {{QStringLiteral("bz"), kind}});
}
