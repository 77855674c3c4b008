/*
 * Lists stocktaking records from dataset qpdcx by name text and a date range, both dates set to
 * today whenever the program shows the dialog. New counts are entered in a modal TFormxzpd; a
 * record is deleted only after the question is answered yes, by Stocktaking::reverse on the
 * current row, and the list is then reopened. done closes qpdcx before the dialog finishes,
 * whichever way it is left.
 */
#include "stock/tformckpd.h"
#include "ui_tformckpd.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "domain/rights.h"
#include "domain/stock/stocktaking.h"
#include "platform/datepickerfield.h"
#include "platform/gridexport.h"
#include "platform/guard.h"
#include "platform/prompter.h"
#include "stock/tformxzpd.h"

#include <QShowEvent>

TFormckpd::TFormckpd(Session &session, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TFormckpd>()), session_(session)
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->DBGrid1->setColumns({{"spmc", "商品名称", 130},
                             {"xhgg", "型号规格", 90},
                             {"dw", "单位", 40},
                             {"ph", "生产批号", 80},
                             {"scrq", "生产日期", 80},
                             {"yxrq", "有效期", 80},
                             {"pzwj", "批准文号", 110},
                             {"sccj", "生产厂家", 120},
                             {"kcsl", "库存数量", 70},
                             {"pdsl", "盘点数量", 70},
                             {"yksl", "盈亏数量", 70},
                             {"drq", "盘点日期", 80},
                             {"bz", "备注", 150}});
    ui->DBGrid1->setDataset(&session_.dm->qpdcx);
    attachDatePickers(this, session_, QStringLiteral("TFormckpd"));

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn1, p, [this] { BitBtn1Click(); });
    onClick(ui->BitBtn2, p, [this] { BitBtn2Click(); });
    onClick(ui->BitBtn3, p, [this] { BitBtn3Click(); });
    onClick(ui->BitBtn7, p, [this] { BitBtn7Click(); });
    onClick(ui->BitBtn4, p, [this] { BitBtn4Click(); });
}

TFormckpd::~TFormckpd() = default;

void TFormckpd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events, such as restoring a minimized window, skip FormShow, so the filter
    // boxes and dates are not reset then.
    if (!event->spontaneous())
        guarded(*session_.prompter, [this] { FormShow(); });
}

void TFormckpd::FormShow()
{
    ui->Edit1->clear();
    const QString today = dateText(session_.today());
    ui->Edit2->setText(today);
    ui->Edit3->setText(today);
    // Searches straight away with an empty name and today's dates.
    BitBtn1Click();
}

void TFormckpd::BitBtn1Click()
{
    Dataset &q = session_.dm->qpdcx;
    q.close(); // a date that is no date leaves the list empty
    Stocktaking::records(ui->Edit1->text(), ui->Edit2->text(), ui->Edit3->text()).openIn(q);
}

void TFormckpd::BitBtn2Click()
{
    if (refusedToSalesOnly(session_))
        return;
    TFormxzpd dialog(session_, this);
    session_.prompter->execDialog(dialog);
}

void TFormckpd::BitBtn3Click()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qpdcx;
    // Deleting needs an open list with a current row; with none the click does nothing.
    if (!q.active() || q.isEmpty())
        return;
    if (!session_.prompter->question(QStringLiteral("您确定删除此条盘点记录吗？")))
        return;
    Stocktaking::reverse(session_, q);
    // Closing and opening reruns the statement qpdcx already has, with the same filters, so the
    // deleted record drops out.
    q.close();
    q.open();
}

void TFormckpd::BitBtn7Click()
{
    const Dataset &q = session_.dm->qpdcx;
    if (q.active() && !q.isEmpty())
        ExportDBGridToExcel(*ui->DBGrid1, *session_.prompter);
}

void TFormckpd::BitBtn4Click()
{
    reject();
}

void TFormckpd::FormClose()
{
    session_.dm->qpdcx.close();
}

void TFormckpd::done(int result)
{
    // FormClose runs on every done, so BitBtn4Click's reject, Esc and the window's close button
    // all close qpdcx.
    FormClose();
    QDialog::done(result);
}
