#include "documents/workinglineedit.h"

#include "app/session.h"
#include "common/pinyininitials.h"
#include "data/dataset.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "documents/tformxgyh.h"
#include "masterdata/pickdialog.h"
#include "platform/prompter.h"
#include "ui_tformxgyh.h"

namespace {

// The first empty header box refuses with its message.
bool headerComplete(Prompter &prompter, const LineEditHeader &h)
{
    const struct {
        const QString &box;
        QString message;
    } checks[] = {
        {h.date, QStringLiteral("日期不能为空！")},
        {h.number, h.sales ? QStringLiteral("单据号不能为空！") : QStringLiteral("入库单号不能为空！")},
        {h.party, h.sales ? QStringLiteral("客户名称不能为空！") : QStringLiteral("供应商名称不能为空！")},
    };
    for (const auto &c : checks) {
        if (c.box.isEmpty()) {
            prompter.message(c.message);
            return false;
        }
    }
    if (h.sales && h.goodsName.isEmpty()) {
        prompter.message(QStringLiteral("商品名称不能为空！"));
        return false;
    }
    return true;
}

bool hasSavedLines(Session &session, const QString &djh)
{
    Dataset &qq = session.dm->qq;
    qq.sql({QStringLiteral("select * from x_djmxb where djh= :djh ")});
    qq.param(QStringLiteral("djh")).setString(djh);
    qq.open();
    const bool saved = !qq.isEmpty();
    qq.close();
    return saved;
}

void fillDialog(Ui::TFormxgyh &ui, const Dataset &line)
{
    auto text = [&line](const char *column) { return line.field(QLatin1String(column)).asString(); };
    ui.Edit1->setText(text("xhgg"));
    ui.Edit2->setText(text("spmc"));
    ui.Edit3->setText(text("dw"));
    ui.Edit7->setText(text("sccj"));
    ui.Edit8->setText(text("jx"));
    ui.Edit9->setText(text("ph"));
    ui.Edit10->setText(text("yxrq"));
    ui.ComboBox6->setEditText(text("zl"));
    ui.Edit11->setText(text("scrq"));
    // The amount computation runs on the way; the stored amount has the last word.
    ui.Edit4->setText(text("dj"));
    ui.Edit5->setText(text("sl"));
    ui.Edit6->setText(text("je"));
}

void writeBack(Session &session, const LineEditHeader &h, const Ui::TFormxgyh &ui, qint64 iid)
{
    Dataset &qin = session.dm->qin;
    qin.sql({QStringLiteral("update x_djmxlsb set djh= :djh,khmc= :khmc,khzjh= :khzjh,khdh= :khdh,"
                            "khdz= :khdz,drq= :drq,jsr= :jsr,spmc= :spmc,spzjh= :spzjh,"
                            "xhgg= :xhgg,dw= :dw,dj= :dj,sl= :sl,je= :je, "),
             QStringLiteral(" sccj= :sccj,jx= :jx,ph= :ph,yxrq= :yxrq,zl= :zl,djlx= :djlx,"
                            "scrq= :scrq where iid= :iid ")});
    qin.param(QStringLiteral("djh")).setString(h.number);
    qin.param(QStringLiteral("khmc")).setString(h.party);
    qin.param(QStringLiteral("khzjh")).setString(PinyinInitials(h.party));
    qin.param(QStringLiteral("khdh")).setString(h.phone);
    qin.param(QStringLiteral("khdz")).setString(h.address);
    qin.param(QStringLiteral("drq")).setDate(dateFromText(h.date));
    qin.param(QStringLiteral("jsr")).setString(h.biller);
    qin.param(QStringLiteral("spmc")).setString(ui.Edit2->text());
    qin.param(QStringLiteral("spzjh")).setString(PinyinInitials(ui.Edit2->text()));
    qin.param(QStringLiteral("xhgg")).setString(ui.Edit1->text());
    qin.param(QStringLiteral("dw")).setString(ui.Edit3->text());
    qin.param(QStringLiteral("dj")).setFloat(floatFromText(ui.Edit4->text()));
    qin.param(QStringLiteral("sl")).setFloat(floatFromText(ui.Edit5->text()));
    qin.param(QStringLiteral("je")).setFloat(floatFromText(ui.Edit6->text()));
    qin.param(QStringLiteral("sccj")).setString(ui.Edit7->text());
    qin.param(QStringLiteral("jx")).setString(ui.Edit8->text());
    qin.param(QStringLiteral("ph")).setString(ui.Edit9->text());
    qin.param(QStringLiteral("yxrq")).setString(ui.Edit10->text());
    qin.param(QStringLiteral("zl")).setString(ui.ComboBox6->currentText());
    qin.param(QStringLiteral("djlx"))
        .setString(h.sales ? QStringLiteral("出库单") : QStringLiteral("入库单"));
    qin.param(QStringLiteral("scrq")).setString(ui.Edit11->text());
    qin.param(QStringLiteral("iid")).setInt(iid);
    qin.exec();
}

} // namespace

bool EditWorkingLine(Session &session, QWidget *owner, const LineEditHeader &header)
{
    Dataset &lines = session.dm->qsplsb;
    if (!lines.active() || lines.isEmpty())
        return false;
    if (!headerComplete(*session.prompter, header))
        return false;
    const bool saved = hasSavedLines(session, header.number);

    const qint64 iid = lines.field(QStringLiteral("iid")).asInt();
    {
        TFormxgyh dialog(session, owner);
        dialog.setGoodsEditable(!saved);
        fillDialog(*dialog.ui, lines);
        if (session.prompter->execDialog(dialog) == mrYes)
            writeBack(session, header, *dialog.ui, iid);
    }

    // ReloadWorkingLines, then back to the opened line: the sales grid knows it by the click
    // that preceded the double click.
    lines.sql({QStringLiteral("select * from x_djmxlsb order by iid ")});
    lines.open();
    lines.last();
    lines.locate(QStringLiteral("iid"), header.sales ? qint64(session.CurrentRowIid) : iid, true,
                 true);
    return true;
}

SavedHeaderExtras LookupSavedHeader(Session &session, const QString &djh)
{
    Dataset &q = session.dm->qcx;
    q.sql({QStringLiteral("select * from x_djhzb where djh= :djh ")});
    q.param(QStringLiteral("djh")).setString(djh);
    q.open();
    SavedHeaderExtras out;
    if (!q.isEmpty()) {
        out.found = true;
        out.bz = q.field(QStringLiteral("bz")).asString();
        out.ylk = q.field(QStringLiteral("ylk")).asString();
        out.ywy = q.field(QStringLiteral("ywy")).asString();
        out.sgdh = q.field(QStringLiteral("sgdh")).asString();
    }
    q.close();
    return out;
}

QString FirstReceiptAmount(Session &session, const QString &djh)
{
    Dataset &q = session.dm->qcx;
    q.sql({QStringLiteral("select * from x_hkb where qkdh= :qkdh order by zddh  ")});
    q.param(QStringLiteral("qkdh")).setString(djh);
    q.open();
    const QString amount = q.isEmpty() ? QString() : q.field(QStringLiteral("hkje")).asString();
    q.close();
    return amount;
}
