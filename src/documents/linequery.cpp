#include "documents/linequery.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "domain/documents/linequeryconditions.h"
#include "masterdata/pickprotocol.h"
#include "platform/prompter.h"

#include <QLineEdit>

namespace
{

const QString OrderLines[] = {
    QStringLiteral(" order by spmc collate pinyin,xhgg collate pinyin "),
    QStringLiteral(" order by yxrq "), // text, so the expiry dates sort as typed
    QStringLiteral(" order by ph"),
    QStringLiteral(" order by djh,iid "),
};

} // namespace

LineQueryTotals queryDocumentLines(TDemoDM &dm, const LineQueryFilter &f)
{
    dm.qdjcx.close();
    dm.qsum.close();
    LineQueryConditions c;
    c.addPrefix({QStringLiteral("khmc"), QStringLiteral("khzjh")}, f.party);
    if (!f.number.isEmpty())
        c.addPrefix({QStringLiteral("djh")}, f.number);
    if (!f.goods.isEmpty())
        c.addPrefix({QStringLiteral("spmc"), QStringLiteral("spzjh")}, f.goods);
    if (!f.dateFrom.isEmpty())
        c.addDateFrom(QStringLiteral("drq"), QStringLiteral("rq0"), f.dateFrom);
    if (!f.dateTo.isEmpty())
        c.addDateTo(QStringLiteral("drq"), QStringLiteral("rq1"), f.dateTo);
    c.addEquals(QStringLiteral("djlx"), f.kind);
    if (!f.salesman.isEmpty())
        c.addEquals(QStringLiteral("ywy"), f.salesman);

    c.apply(dm.qdjcx, QStringLiteral("select * from x_djmxb "), OrderLines[qBound(0, f.order, 3)]);
    dm.qdjcx.open();
    c.apply(dm.qsum,
            QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from x_djmxb "));
    dm.qsum.open();
    return readTotals(dm.qsum);
}

LineQueryTotals readTotals(Dataset &qsum)
{
    const LineQueryTotals t{generalFormat(qsum.field(QStringLiteral("expr1001")).asFloat()),
                            generalFormat(qsum.field(QStringLiteral("expr1002")).asFloat())};
    qsum.close();
    return t;
}

void pickQueryParty(Session &session, QLineEdit *box, QWidget *next, bool suppliers,
                    bool reportNoMatch)
{
    Dataset &q = session.dm->qdckh;
    const QString pattern = likeContains(box->text());
    q.sql(
        {QStringLiteral("select * from x_khmcb where (khmc like :khmc escape char(92) or pyzjh "
                        "like :pyzjh escape char(92)) and bz= :bz order by khmc collate pinyin ")});
    q.param(QStringLiteral("khmc")).setString(pattern);
    q.param(QStringLiteral("pyzjh")).setString(pattern);
    q.param(QStringLiteral("bz"))
        .setString(suppliers ? QStringLiteral("供应商") : QStringLiteral("客户"));
    q.open();
    const PickOutcome outcome = pickParty(session, box->window(), suppliers, [&](const Dataset &d) {
        box->setText(d.field(QStringLiteral("khmc")).asString());
        if (next)
            next->setFocus(Qt::OtherFocusReason);
    });
    q.close();
    if (outcome == PickOutcome::NoMatch) {
        if (reportNoMatch)
            session.prompter->message(QStringLiteral("没有查询到您需要的数据！"));
        box->setFocus(Qt::OtherFocusReason);
    }
}
