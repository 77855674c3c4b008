#include "domain/accounts/batchstatements.h"
#include "data/exactsum.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"
#include "domain/capitals.h"
#include "domain/documents/linequeryconditions.h"
#include "domain/documents/linequerylists.h"

#include <QHash>
#include <QSet>

namespace
{

// The unit price pattern: "0.00" when s_xsw reads as 2, else "0.000". An empty setting becomes
// "2" for the rest of the run.
const char *pricePattern(Settings &g)
{
    if (g.priceDecimals.text().isEmpty())
        g.priceDecimals = 2;
    return g.priceDecimals.toNumber() == 2 ? "0.00" : "0.000";
}

// One row of an open dataset read by field name, without moving its current row.
class Row
{
public:
    Row(const Dataset &ds, int row) : ds_(ds), row_(row) {}
    Field field(const char *name) const
    {
        return ds_.value(row_, ds_.fieldIndex(QLatin1String(name)));
    }
    QString text(const char *name) const { return field(name).asString(); }

private:
    const Dataset &ds_;
    int row_;
};

// What one party's statement adds up from its listed lines.
struct PartyLines {
    ExactSum amount{ExactSum::AmountDecimals};
    ExactSum quantity{ExactSum::QuantityDecimals};
    QSet<QString> documents;
    int firstLine = 0;
    bool headed = false;
};

void insertLine(Dataset &in, const Row &line, const char *price, const NumberFormat &fixed)
{
    in.sql({QStringLiteral("insert into "
                           "tb_mxb(djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,xhgg,dw,dj,sl,je,jedx,"
                           "zdjh,scrq,sccj,jx,ph) "),
            QStringLiteral(" values(:djh,:khmc,:khzjh,:khdh,:khdz,:drq,:jsr,:spmc,:xhgg,:dw,:dj,:"
                           "sl,:je,:jedx,:zdjh,:scrq,:sccj,:jx,:ph)")});
    in.param(QStringLiteral("djh")).setString(line.text("sgdh"));
    for (const char *name : {"khmc", "khdh", "khdz", "drq", "jsr", "spmc", "xhgg", "dw", "sl",
                             "zdjh", "scrq", "sccj", "jx", "ph"})
        in.param(QLatin1String(name)).setString(line.text(name));
    in.param(QStringLiteral("khzjh")).setString(QString());
    in.param(QStringLiteral("dj"))
        .setString(fixed(line.field("dj").asFloat(), QLatin1String(price)));
    const Field je = line.field("je");
    in.param(QStringLiteral("je")).setString(fixed(je.asFloat(), QStringLiteral("0.00")));
    in.param(QStringLiteral("jedx")).setString(amountInChineseCapitals(je.asString()));
    in.exec();
}

// A party's head from a row that carries its document's header fields (a header, or a line,
// which posting stamps with them).
void insertHead(Dataset &in, const Settings &g, const Row &source, const PartyLines &party,
                const NumberFormat &fixed)
{
    in.sql({QStringLiteral("insert into "
                           "tb_khb(khmc,khdh,khdz,gsmc,jsr,drq,djh,gsdh,gsdz,jedx,zdjh,zje,zsl,"
                           "sgdh) "),
            QStringLiteral(" values(:khmc,:khdh,:khdz,:gsmc,:jsr,:drq,:djh,:gsdh,:gsdz,:jedx,:"
                           "zdjh,:zje,:zsl,:sgdh )")});
    for (const char *name : {"khmc", "khdh", "khdz", "jsr", "drq", "djh", "sgdh"})
        in.param(QLatin1String(name)).setString(source.text(name));
    in.param(QStringLiteral("gsmc")).setString(g.companyName);
    in.param(QStringLiteral("gsdh")).setString(g.companyPhone);
    in.param(QStringLiteral("gsdz")).setString(g.companyAddress);
    in.param(QStringLiteral("jedx"))
        .setString(amountInChineseCapitals(generalFormat(party.amount.value())));
    in.param(QStringLiteral("zdjh")).setString(QString());
    in.param(QStringLiteral("zje")).setString(fixed(party.amount.value(), QStringLiteral("0.00")));
    in.param(QStringLiteral("zsl")).setString(generalFormat(party.quantity.value()));
    in.exec();
}

} // namespace

QString statementDocumentType(bool inbound)
{
    return inbound ? QStringLiteral("入库单") : QStringLiteral("出库单");
}

namespace
{

// alongIndex as for the line query: "+drq" keeps the date index out, so a list of the period
// alone or a long one comes along the kind-number index in its own order instead of out of a
// sort of every line.
LineQueryConditions statementLineConditions(const StatementFilter &f, bool alongIndex)
{
    LineQueryConditions c;
    // An empty party box adds no condition: "like '%'" matches every line (the columns are never
    // null) but would make the count and the totals read each line instead of an index.
    if (!f.party.isEmpty())
        c.addPrefix({QStringLiteral("khmc"), QStringLiteral("khzjh")}, f.party);
    if (!f.salesman.isEmpty())
        c.addEquals(QStringLiteral("ywy"), f.salesman);
    if (!f.number.isEmpty())
        c.addPrefix({QStringLiteral("djh")}, f.number);
    c.addPeriod(alongIndex ? QStringLiteral("+drq") : QStringLiteral("drq"), f.dateFrom, f.dateTo);
    c.addEquals(QStringLiteral("djlx"), statementDocumentType(f.inbound));
    return c;
}

} // namespace

BoundQuery statementLinesCount(const StatementFilter &f)
{
    return statementLineConditions(f, false).statement(
        QStringLiteral("select count(*) as lines from (select 1 from x_djmxb "),
        QStringLiteral(" limit %1)").arg(SortedLinesLimit));
}

bool statementLinesNeedCount(const StatementFilter &f)
{
    return !f.party.isEmpty() || !f.number.isEmpty() || !f.salesman.isEmpty();
}

ListQuery statementLinesList(const StatementFilter &f, qint64 lines)
{
    const LineQueryConditions c = statementLineConditions(f, false);
    return {
        !statementLinesNeedCount(f) || lines >= SortedLinesLimit
            ? linesInNumberOrder(statementLineConditions(f, true), !f.dateFrom.isEmpty(),
                                 !f.dateTo.isEmpty())
            : sortedLines(c, QStringLiteral(" order by +djh,iid ")),
        c.statement(QStringLiteral("select %1 as expr1001,%2 as expr1002 from x_djmxb ")
                        .arg(quantitySum(QStringLiteral("sl")), amountSum(QStringLiteral("je"))))};
}

BoundQuery statementHeadersList(const StatementFilter &f)
{
    LineQueryConditions c;
    c.addPrefix({QStringLiteral("khmc"), QStringLiteral("khzjh")}, f.party);
    if (!f.number.isEmpty())
        c.addPrefix({QStringLiteral("djh"), QStringLiteral("sgdh")}, f.number);
    c.addPeriod(QStringLiteral("drq"), f.dateFrom, f.dateTo);
    if (!f.salesman.isEmpty())
        c.addEquals(QStringLiteral("ywy"), f.salesman);
    c.addEquals(QStringLiteral("djlx"), statementDocumentType(f.inbound));
    return c.statement(QStringLiteral("select * from x_djhzb "), QStringLiteral(" order by djh "));
}

void fillStatementBuffers(Session &session, const Dataset &lines, const Dataset &headers,
                          const NumberFormat &fixed)
{
    Settings &g = *session.settings;
    const char *price = pricePattern(g);
    Dataset in(*session.db, QStringLiteral("statementbuffers"));

    Transaction t(*session.db);
    Dataset del(*session.db, QStringLiteral("emptybuffers"));
    del.sql({QStringLiteral("delete from tb_khb ")});
    del.exec();
    del.sql({QStringLiteral("delete from tb_mxb ")});
    del.exec();

    QHash<QString, PartyLines> parties;
    QStringList partyOrder;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const Row line(lines, r);
        insertLine(in, line, price, fixed);
        const QString name = line.text("khmc");
        auto it = parties.find(name);
        if (it == parties.end()) {
            it = parties.insert(name, PartyLines{});
            it->firstLine = r;
            partyOrder << name;
        }
        it->amount.add(line.field("je").asFloat());
        it->quantity.add(line.field("sl").asFloat());
        it->documents.insert(line.text("djh"));
    }

    // Heads in the order of the parties' first documents. A party whose header is not listed
    // takes its head from its first line, so none of its lines goes unprinted.
    for (int r = 0; r < headers.recordCount(); ++r) {
        const Row header(headers, r);
        auto it = parties.find(header.text("khmc"));
        if (it == parties.end() || it->headed || !it->documents.contains(header.text("djh")))
            continue;
        insertHead(in, g, header, *it, fixed);
        it->headed = true;
    }
    for (const QString &name : partyOrder) {
        const PartyLines &party = parties[name];
        if (!party.headed)
            insertHead(in, g, Row(lines, party.firstLine), party, fixed);
    }
    t.commit();
}
