#include "documents/workinglineedit.h"

#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/tglobal.h"
#include "data/values.h"
#include "documents/tformxgyh.h"
#include "domain/documents/workinglines.h"
#include "domain/pinyininitials.h"
#include "platform/pickdialog.h"
#include "platform/prompter.h"
#include "ui_tformxgyh.h"

namespace
{

// The first empty header box refuses with its message.
bool headerComplete(Prompter &prompter, const LineEditHeader &h)
{
    const struct {
        const QString &box;
        QString message;
    } checks[] = {
        {h.date, QStringLiteral("日期不能为空！")},
        {h.number,
         h.sales ? QStringLiteral("单据号不能为空！") : QStringLiteral("入库单号不能为空！")},
        {h.party,
         h.sales ? QStringLiteral("客户名称不能为空！") : QStringLiteral("供应商名称不能为空！")},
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
    auto text = [&line](const char *column) {
        return line.field(QLatin1String(column)).asString();
    };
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

// The batch and quantity of a line as the dialog holds it; the number is the header's.
WorkingLines::Line dialogLine(const Ui::TFormxgyh &ui, const QString &djh)
{
    WorkingLines::Line l;
    l.djh = djh;
    l.spmc = ui.Edit2->text();
    l.xhgg = ui.Edit1->text();
    l.ph = ui.Edit9->text();
    l.yxrq = ui.Edit10->text();
    l.zl = ui.ComboBox6->currentText();
    l.sccj = ui.Edit7->text();
    l.scrq = ui.Edit11->text();
    return l;
}

// The same line as the working table holds it before the edit.
WorkingLines::Line storedLine(const Dataset &line)
{
    auto text = [&line](const char *column) {
        return line.field(QLatin1String(column)).asString();
    };
    WorkingLines::Line l;
    l.djh = text("djh");
    l.spmc = text("spmc");
    l.xhgg = text("xhgg");
    l.ph = text("ph");
    l.yxrq = text("yxrq");
    l.zl = text("zl");
    l.sccj = text("sccj");
    l.scrq = text("scrq");
    l.sl = line.field(QStringLiteral("sl")).asFloat();
    return l;
}

bool sameBatch(const WorkingLines::Line &a, const WorkingLines::Line &b)
{
    return a.spmc == b.spmc && a.xhgg == b.xhgg && a.ph == b.ph && a.yxrq == b.yxrq &&
           a.zl == b.zl && a.sccj == b.sccj && a.scrq == b.scrq;
}

// "确定" on a sales line with the stock check on: a change that takes more out of a batch (a
// raised quantity, or a line that takes something out moved to another batch) must fit in what
// the batch still has for this line. Lowering a quantity, returns included, always passes. A
// quantity that is no number passes here; the write-back reports it.
bool fitsInStock(Session &session, const WorkingLines::Line &before, WorkingLines::Line after,
                 const QString &quantityText, qint64 iid)
{
    try {
        after.sl = floatFromText(quantityText);
    } catch (const AppError &) {
        return true;
    }
    const bool takesMore = sameBatch(before, after) ? after.sl > before.sl : after.sl > 0;
    if (!takesMore || after.sl <= WorkingLines(session).availableFor(after, iid))
        return true;
    session.prompter->message(QStringLiteral("数量超出库存数量，不能出库！"));
    return false;
}

void writeBack(Session &session, const LineEditHeader &h, const Ui::TFormxgyh &ui, qint64 iid,
               double jhdj)
{
    Dataset &qin = session.dm->qin;
    qin.sql({QStringLiteral("update x_djmxlsb set djh= :djh,khmc= :khmc,khzjh= :khzjh,khdh= :khdh,"
                            "khdz= :khdz,drq= :drq,jsr= :jsr,spmc= :spmc,spzjh= :spzjh,"
                            "xhgg= :xhgg,dw= :dw,dj= :dj,sl= :sl,je= :je, "),
             QStringLiteral(" sccj= :sccj,jx= :jx,ph= :ph,yxrq= :yxrq,zl= :zl,djlx= :djlx,"
                            "scrq= :scrq,jhdj= :jhdj where iid= :iid ")});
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
    qin.param(QStringLiteral("jhdj")).setFloat(jhdj);
    qin.param(QStringLiteral("iid")).setInt(iid);
    qin.exec();
}

} // namespace

bool EditWorkingLine(Session &session, QWidget *owner, const LineEditHeader &header, bool *written)
{
    if (written)
        *written = false;
    Dataset &lines = session.dm->qsplsb;
    if (!lines.active() || lines.isEmpty())
        return false;
    if (!headerComplete(*session.prompter, header))
        return false;
    const bool saved = hasSavedLines(session, header.number);

    const qint64 iid = lines.field(QStringLiteral("iid")).asInt();
    const WorkingLines::Line before = storedLine(lines);
    const double jhdjBefore = lines.field(QStringLiteral("jhdj")).asFloat();
    {
        TFormxgyh dialog(session, owner);
        dialog.setGoodsEditable(!saved);
        fillDialog(*dialog.ui, lines);
        const Ui::TFormxgyh &ui = *dialog.ui;
        if (header.sales && session.settings->refuseBeyondStock)
            dialog.acceptCheck = [&] {
                return fitsInStock(session, before, dialogLine(ui, header.number), ui.Edit5->text(),
                                   iid);
            };
        if (session.prompter->execDialog(dialog) == mrYes) {
            // A sales line moved to another batch carries that batch's purchase price.
            const WorkingLines::Line after = dialogLine(ui, header.number);
            const double jhdj = header.sales && !sameBatch(before, after)
                                    ? WorkingLines(session).purchasePriceOf(after)
                                    : jhdjBefore;
            writeBack(session, header, ui, iid, jhdj);
            if (written)
                *written = true;
        }
    }

    // ReloadWorkingLines, then back to the opened line: the sales grid knows it by the click
    // that preceded the double click.
    lines.sql({QStringLiteral("select * from x_djmxlsb order by iid ")});
    lines.open();
    lines.last();
    lines.locate(QStringLiteral("iid"), header.sales ? session.CurrentRowIid : iid, true, true);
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
