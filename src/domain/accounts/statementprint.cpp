/*
 * Fills the print buffers tb_mxb (lines) and tb_khb (heads), which the period-statement templates
 * read, for both the working statement and the archive. fillPeriodPrintTables first records the
 * grid's row order, party and period, and then numbers the statement. In one transaction it then
 * empties the buffers, writes one line per shown row in that order, forces a balance onto the
 * total line and adds one head per distinct statement number. The archive print reuses
 * emptyPrintBuffers, insertPeriodPrintLine and insertPeriodPrintHeads with its own rows and head
 * values.
 */
#include "domain/accounts/statementprint.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"

#include <QHash>

namespace
{

// A float of the statement as print text: general format, empty when Null.
QString amountText(const Field &f)
{
    return f.isNull() ? QString() : generalFormat(f.asFloat());
}

void bindNumberOrNull(Dataset &q, const char *name, const Field &f)
{
    if (f.isNull())
        q.param(QLatin1String(name)).setNull();
    else
        q.param(QLatin1String(name)).setFloat(f.asFloat());
}

// Writes one tb_khb head. The party, contact and period come from head, the date is today, and the
// operator and company details come from the session. The other columns are bound blank or 0.
void insertPeriodPrintHead(Session &session, const PeriodPrintHead &head, const QString &zdjh)
{
    const Settings &settings = *session.settings;
    Dataset q(*session.db, QStringLiteral("printhead"));
    q.sql({QStringLiteral("insert into tb_khb(ddbh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,ddsl,ddje,drq,"
                          "czy,bzsm,htbh,ddzt,zdjh,jedx,gsmc,gsdh,gsdz )"),
           QStringLiteral(" values(:ddbh,:khbh,:khmc,:khdz,:pyzjh,:lxr,:lxdh,:ywy,:ddsl,:ddje,:drq,"
                          ":czy,:bzsm,:htbh,:ddzt,:zdjh,:jedx,:gsmc,:gsdh,:gsdz )")});
    q.param("ddbh").setString(head.ddbh);
    q.param("khbh").setString(head.khbh);
    q.param("khmc").setString(head.khmc);
    q.param("khdz").setString(QString());
    q.param("pyzjh").setString(QString());
    q.param("lxr").setString(head.lxr);
    q.param("lxdh").setString(head.lxdh);
    q.param("ywy").setString(QString());
    q.param("ddsl").setFloat(0);
    q.param("ddje").setFloat(0);
    q.param("drq").setDate(session.today());
    q.param("czy").setString(session.CurrentOperatorName);
    q.param("bzsm").setString(head.bzsm);
    q.param("htbh").setString(QString());
    q.param("ddzt").setString(QString());
    q.param("zdjh").setString(zdjh);
    q.param("jedx").setString(QString());
    q.param("gsmc").setString(settings.companyName);
    q.param("gsdh").setString(settings.companyPhone);
    q.param("gsdz").setString(settings.companyAddress);
    q.exec();
}

} // namespace

// Deletes every row of both buffers, and both callers run it inside their own transaction together
// with the refill.
void emptyPrintBuffers(Session &session)
{
    Dataset q(*session.db, QStringLiteral("emptybuffers"));
    q.sql({QStringLiteral("delete from tb_khb ")});
    q.exec();
    q.sql({QStringLiteral("delete from tb_mxb ")});
    q.exec();
}

void insertPeriodPrintLine(Session &session, const Dataset &row, int ixh, bool withBalance,
                           const QString *khbh, const QString *khmc)
{
    // Maps the statement's columns to the print names: djh to ddbh, sl to ddsl and je to ddje.
    auto text = [&row](const char *name) { return row.field(QLatin1String(name)).asString(); };
    Dataset q(*session.db, QStringLiteral("printline"));
    q.sql({QStringLiteral("insert into tb_mxb(strdrq,ddbh,khbh,khmc,spmc,xhgg,dw,ddsl,dj,ddje "),
           QStringLiteral(" ,drq,bzsm,zdjh,ixh,yfkje,qkje,ye)"),
           QStringLiteral(" values(:strdrq,:ddbh,:khbh,:khmc,:spmc,:xhgg,:dw,:ddsl,:dj,:ddje"),
           QStringLiteral(",:drq,:bzsm,:zdjh,:ixh,:yfkje,:qkje,:ye )")});
    q.param("strdrq").setString(text("strdrq"));
    q.param("ddbh").setString(text("djh"));
    // Given pointers override the row's party, and the archive print passes the head's.
    q.param("khbh").setString(khbh ? *khbh : text("khbh"));
    q.param("khmc").setString(khmc ? *khmc : text("khmc"));
    q.param("spmc").setString(text("spmc"));
    q.param("xhgg").setString(text("xhgg"));
    q.param("dw").setString(text("dw"));
    q.param("ddsl").setString(amountText(row.field(QStringLiteral("sl"))));
    q.param("dj").setString(amountText(row.field(QStringLiteral("dj"))));
    q.param("ddje").setString(amountText(row.field(QStringLiteral("je"))));
    // drq is the print date, while the row's own date text travels in strdrq.
    q.param("drq").setDate(session.today());
    q.param("bzsm").setString(text("bzsm"));
    q.param("zdjh").setString(text("zdjh"));
    q.param("ixh").setInt(ixh);
    bindNumberOrNull(q, "yfkje", row.field(QStringLiteral("yfkje")));
    bindNumberOrNull(q, "qkje", row.field(QStringLiteral("qkje")));
    // Only a balance there is prints; a zero one stays blank.
    const Field ye = withBalance ? row.field(QStringLiteral("ye")) : Field();
    // Without withBalance the row's ye is never read, and the archive print passes false and
    // writes credits itself afterwards.
    if (ye.isNull() || ye.asFloat() == 0)
        q.param("ye").setNull();
    else
        q.param("ye").setFloat(ye.asFloat());
    q.exec();
}

QString periodPrintText(const QDate &start, const QDate &end)
{
    return QStringLiteral("账期：") + dateText(start) + QStringLiteral(" 到 ") + dateText(end);
}

void insertPeriodPrintHeads(Session &session, Dataset &numbers, const PeriodPrintHead &head)
{
    // Each distinct number gets its own head with the same head values. numbers is closed
    // afterwards, so a caller cannot read it again.
    for (numbers.first(); !numbers.eof(); numbers.next())
        insertPeriodPrintHead(session, head, numbers.field(QStringLiteral("zdjh")).asString());
    numbers.close();
}

bool fillPeriodPrintTables(Session &session, const Dataset &view)
{
    if (!view.active() || view.isEmpty())
        return false;
    // The rows as the grid shows them, in its order (statement order after a build, or as
    // sorted by a title), kept before the numbering reopens the view. Every row names the
    // party and the period the statement was built for; the head takes them from there,
    // whatever the boxes hold now, and its number from the first row shown.
    auto shownValue = [&view](int row, const char *name) {
        return view.value(row, view.fieldIndex(QLatin1String(name)));
    };
    // The values are read by record index, in the grid's own order.
    QList<qint64> shown;
    shown.reserve(view.recordCount());
    for (int r = 0; r < view.recordCount(); ++r)
        shown << shownValue(r, "iid").asInt();
    const QString khbh = shownValue(0, "khbh").asString();
    const QString khmc = shownValue(0, "khmc").asString();
    const QString ddbh = shownValue(0, "djh").asString();
    const QString period =
        periodPrintText(shownValue(0, "ksrq").asDate(), shownValue(0, "jsrq").asDate());
    // The numbering runs before the print transaction opens, so it is not part of it.
    assignStatementNumber(session);

    Transaction t(*session.db);
    emptyPrintBuffers(session);
    Dataset rows(*session.db, QStringLiteral("statementrows"));
    rows.sql({QStringLiteral("select * from x_cwmxb order by iid ")});
    rows.open();
    QHash<qint64, int> rowOf;
    // Maps each iid to its record index, so each shown row is found in x_cwmxb by lookup.
    for (int r = 0; r < rows.recordCount(); ++r)
        rowOf.insert(rows.value(r, rows.fieldIndex(QStringLiteral("iid"))).asInt(), r);
    int ixh = 0;
    // ixh rises only for rows still present, so line numbers stay consecutive in the shown order,
    // and each line carries its statement balance.
    for (const qint64 iid : shown) {
        const auto found = rowOf.constFind(iid);
        if (found == rowOf.cend())
            continue; // gone since it was shown
        rows.setRecNo(*found);
        insertPeriodPrintLine(session, rows, ++ixh, true);
    }

    // The total row always shows a balance.
    Dataset total(*session.db, QStringLiteral("totalrow"));
    // The total line is matched by its label text, and only the first match, the current row after
    // open, is updated. A ye left Null, which is what a zero balance becomes, is set to 0 so the
    // total prints a figure.
    total.sql({QStringLiteral("select * from tb_mxb where strdrq= :t0 ")});
    total.param("t0").setString(totalLabel());
    total.open();
    if (!total.isEmpty() && total.field(QStringLiteral("ye")).isNull()) {
        Dataset up(*session.db, QStringLiteral("totalbalance"));
        up.sql({QStringLiteral("update tb_mxb set ye= :ye where iid= :iid ")});
        up.param("ye").setFloat(0);
        up.param("iid").setInt(total.field(QStringLiteral("iid")).asInt());
        up.exec();
    }

    Dataset head(*session.db, QStringLiteral("statementhead"));
    // Only the first head supplies the contact name and telephone.
    head.sql({QStringLiteral("select * from x_cwhzb order  by iid ")});
    head.open();

    Dataset numbers(*session.db, QStringLiteral("statementnumbers"));
    numbers.sql({QStringLiteral("select distinct zdjh from x_cwmxb order by zdjh ")});
    numbers.open();
    // ddbh is the djh of the first row shown, which after a title sort may not be the first row in
    // iid order.
    insertPeriodPrintHeads(session, numbers,
                           {.ddbh = ddbh,
                            .khbh = khbh,
                            .khmc = khmc,
                            .lxr = head.field(QStringLiteral("lxr")).asString(),
                            .lxdh = head.field(QStringLiteral("lxdh")).asString(),
                            .bzsm = period});
    head.close();
    rows.close();
    total.close();
    t.commit();
    return true;
}
