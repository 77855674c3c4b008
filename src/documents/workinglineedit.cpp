#include "documents/workinglineedit.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"
#include "documents/workinglineeditdialog.h"
#include "domain/documents/workinglines.h"
#include "platform/pickdialog.h"
#include "platform/prompter.h"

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

// The line as the working table holds it, into the dialog.
WorkingLineEditDialog::Values dialogValues(const Dataset &line)
{
    auto text = [&line](const char *column) {
        return line.field(QLatin1String(column)).asString();
    };
    WorkingLineEditDialog::Values v;
    v.xhgg = text("xhgg");
    v.spmc = text("spmc");
    v.dw = text("dw");
    v.sccj = text("sccj");
    v.jx = text("jx");
    v.ph = text("ph");
    v.yxrq = text("yxrq");
    v.zl = text("zl");
    v.scrq = text("scrq");
    v.dj = text("dj");
    v.sl = text("sl");
    v.je = text("je");
    return v;
}

// The batch and quantity of a line as the dialog holds it; the number is the header's.
WorkingLines::Line dialogLine(const WorkingLineEditDialog::Values &v, const QString &djh)
{
    WorkingLines::Line l;
    l.djh = djh;
    l.spmc = v.spmc;
    l.xhgg = v.xhgg;
    l.ph = v.ph;
    l.yxrq = v.yxrq;
    l.zl = v.zl;
    l.sccj = v.sccj;
    l.scrq = v.scrq;
    return l;
}

// The same line as the working table holds it before the edit.
WorkingLines::Line storedLine(const Dataset &line)
{
    WorkingLines::Line l =
        dialogLine(dialogValues(line), line.field(QStringLiteral("djh")).asString());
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

// The edited line with the header boxes, converted: the date first, then price, quantity and
// amount, each refused before anything is written.
WorkingLines::Line editedLine(const LineEditHeader &h, const WorkingLineEditDialog::Values &v)
{
    WorkingLines::Line l = dialogLine(v, h.number);
    l.khmc = h.party;
    l.khdh = h.phone;
    l.khdz = h.address;
    l.jsr = h.biller;
    l.dw = v.dw;
    l.jx = v.jx;
    l.drq = dateFromText(h.date);
    l.dj = floatFromText(v.dj);
    l.sl = floatFromText(v.sl);
    l.je = floatFromText(v.je);
    return l;
}

} // namespace

bool editWorkingLine(Session &session, QWidget *owner, const LineEditHeader &header, bool *written)
{
    if (written)
        *written = false;
    Dataset &lines = session.dm->qsplsb;
    if (!lines.active() || lines.isEmpty())
        return false;
    if (!headerComplete(*session.prompter, header))
        return false;
    WorkingLines working(session);
    const bool saved = working.hasSavedLines(header.number);

    const qint64 iid = lines.field(QStringLiteral("iid")).asInt();
    const WorkingLines::Line before = storedLine(lines);
    const double jhdjBefore = lines.field(QStringLiteral("jhdj")).asFloat();
    {
        WorkingLineEditDialog dialog(session, owner);
        dialog.setGoodsEditable(!saved);
        dialog.showValues(dialogValues(lines));
        if (header.sales && session.settings->refuseBeyondStock)
            dialog.acceptCheck = [&] {
                const WorkingLineEditDialog::Values v = dialog.values();
                return fitsInStock(session, before, dialogLine(v, header.number), v.sl, iid);
            };
        if (session.prompter->execDialog(dialog) == mrYes) {
            const WorkingLineEditDialog::Values v = dialog.values();
            // A sales line moved to another batch carries that batch's purchase price.
            const WorkingLines::Line after = dialogLine(v, header.number);
            const double jhdj = header.sales && !sameBatch(before, after)
                                    ? working.purchasePriceOf(after)
                                    : jhdjBefore;
            working.update(iid, editedLine(header, v),
                           header.sales ? WorkingLines::Kind::Sales : WorkingLines::Kind::Purchase,
                           jhdj);
            if (written)
                *written = true;
        }
    }

    // The working lines listed again, then back to the opened line: the sales grid knows it by
    // the click that preceded the double click.
    working.reload();
    lines.locate(QStringLiteral("iid"), header.sales ? header.clickedLine : iid, true, true);
    return true;
}
