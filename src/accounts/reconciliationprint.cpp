#include "accounts/reconciliationprint.h"

#include "app/session.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "documents/printing.h"
#include "settings/tglobal.h"

namespace {

// A float of the statement as print text: general format, empty when Null.
QString amountText(const Field &f) { return f.isNull() ? QString() : generalFormat(f.asFloat()); }

void bindNumberOrNull(Dataset &q, const char *name, const Field &f)
{
    if (f.isNull())
        q.param(QLatin1String(name)).setNull();
    else
        q.param(QLatin1String(name)).setFloat(f.asFloat());
}

bool statementShown(Session &session)
{
    const Dataset &view = session.dm->qcwhzbd;
    return view.active() && !view.isEmpty();
}

} // namespace

void EmptyPrintBuffers(Session &session)
{
    Dataset &q = session.dm->qup;
    q.sql({QStringLiteral("delete from tb_khb ")});
    q.exec();
    q.sql({QStringLiteral("delete from tb_mxb ")});
    q.exec();
}

void InsertPeriodPrintLine(Session &session, const Dataset &row, int ixh, bool withBalance,
                           const QString *khbh, const QString *khmc)
{
    auto text = [&row](const char *name) { return row.field(QLatin1String(name)).asString(); };
    Dataset &q = session.dm->qins;
    q.sql({QStringLiteral("insert into tb_mxb(strdrq,ddbh,khbh,khmc,spmc,xhgg,dw,ddsl,dj,ddje "),
           QStringLiteral(" ,drq,bzsm,zdjh,ixh,yfkje,qkje,ye)"),
           QStringLiteral(" values(:strdrq,:ddbh,:khbh,:khmc,:spmc,:xhgg,:dw,:ddsl,:dj,:ddje"),
           QStringLiteral(",:drq,:bzsm,:zdjh,:ixh,:yfkje,:qkje,:ye )")});
    q.param("strdrq").setString(text("strdrq"));
    q.param("ddbh").setString(text("djh"));
    q.param("khbh").setString(khbh ? *khbh : text("khbh"));
    q.param("khmc").setString(khmc ? *khmc : text("khmc"));
    q.param("spmc").setString(text("spmc"));
    q.param("xhgg").setString(text("xhgg"));
    q.param("dw").setString(text("dw"));
    q.param("ddsl").setString(amountText(row.field(QStringLiteral("sl"))));
    q.param("dj").setString(amountText(row.field(QStringLiteral("dj"))));
    q.param("ddje").setString(amountText(row.field(QStringLiteral("je"))));
    q.param("drq").setDate(session.today());
    q.param("bzsm").setString(text("bzsm"));
    q.param("zdjh").setString(text("zdjh"));
    q.param("ixh").setInt(ixh);
    bindNumberOrNull(q, "yfkje", row.field(QStringLiteral("yfkje")));
    bindNumberOrNull(q, "qkje", row.field(QStringLiteral("qkje")));
    // Only a balance there is prints; a zero one stays blank.
    const Field ye = withBalance ? row.field(QStringLiteral("ye")) : Field();
    if (ye.isNull() || ye.asFloat() == 0)
        q.param("ye").setNull();
    else
        q.param("ye").setFloat(ye.asFloat());
    q.exec();
}

void InsertPeriodPrintHead(Session &session, const PeriodPrintHead &head)
{
    const TGlobal &settings = *session.settings;
    Dataset &q = session.dm->qins;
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
    q.param("zdjh").setString(head.zdjh);
    q.param("jedx").setString(QString());
    q.param("gsmc").setString(settings.str_gsmc);
    q.param("gsdh").setString(settings.str_gsdh);
    q.param("gsdz").setString(settings.str_gsdz);
    q.exec();
}

void PreviewPeriodStatement(Session &session, const QString &templateName)
{
    session.dm->qkhdz.close();
    session.dm->qdddz.close();
    RunReport(session, templateName, ReportAction::Preview);
}

bool FillPeriodPrintTables(Session &session, const ReconciliationRequest &request)
{
    if (!statementShown(session))
        return false;
    AssignStatementNumber(session);

    TDemoDM &dm = *session.dm;
    Transaction t(*session.db);
    EmptyPrintBuffers(session);

    // The lines in the order the build wrote them.
    Dataset &rows = dm.qcx;
    rows.sql({QStringLiteral("select * from x_cwmxb order by iid ")});
    rows.open();
    int ixh = 0;
    for (rows.first(); !rows.eof(); rows.next())
        InsertPeriodPrintLine(session, rows, ++ixh, true);

    // The total row always shows a balance.
    Dataset &total = dm.qcx;
    total.sql({QStringLiteral("select * from tb_mxb where strdrq= :t0 ")});
    total.param("t0").setString(totalLabel());
    total.open();
    if (!total.isEmpty() && total.field(QStringLiteral("ye")).isNull()) {
        dm.qup.sql({QStringLiteral("update tb_mxb set ye= :ye where iid= :iid ")});
        dm.qup.param("ye").setFloat(0);
        dm.qup.param("iid").setInt(total.field(QStringLiteral("iid")).asInt());
        dm.qup.exec();
    }

    rows.sql({QStringLiteral("select * from x_cwmxb order by iid ")});
    rows.open();
    Dataset &head = dm.qsum;
    head.sql({QStringLiteral("select * from x_cwhzb  where khmc= :khmc order  by iid ")});
    head.param("khmc").setString(request.party);
    head.open();

    Dataset &numbers = dm.qzbd;
    numbers.sql({QStringLiteral("select distinct zdjh from x_cwmxb order by zdjh ")});
    numbers.open();
    for (numbers.first(); !numbers.eof(); numbers.next())
        InsertPeriodPrintHead(
            session,
            {.ddbh = rows.field(QStringLiteral("djh")).asString(),
             .khbh = rows.field(QStringLiteral("khbh")).asString(),
             .khmc = rows.field(QStringLiteral("khmc")).asString(),
             .lxr = head.field(QStringLiteral("lxr")).asString(),
             .lxdh = head.field(QStringLiteral("lxdh")).asString(),
             .bzsm = QStringLiteral("账期：") + request.start + QStringLiteral(" 到 ") + request.end,
             .zdjh = numbers.field(QStringLiteral("zdjh")).asString()});
    numbers.close();
    head.close();
    rows.close();
    t.commit();
    return true;
}

void PrintPeriodStatement(Session &session, ReconciliationSide side,
                          const ReconciliationRequest &request)
{
    if (FillPeriodPrintTables(session, request))
        PreviewPeriodStatement(session, reconciliationKind(side).templateName);
}
