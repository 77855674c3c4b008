/*
 * Lists stocktaking records in dataset qpdcx, filtered by the name text and a from and to date
 * that are both set to today each time the program shows the form. Adding opens
 * StocktakingEntryDialog, which reloads qpdcx itself after each save; deleting asks first,
 * reverses the current record through Stocktaking::reverse and reopens the list. Every way of
 * closing goes through done, which closes qpdcx.
 */
#include "stock/stocktakingform.h"
#include "ui_stocktakingform.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/rights.h"
#include "domain/stock/stocktaking.h"
#include "platform/datepickerfield.h"
#include "platform/gridexport.h"
#include "platform/guard.h"
#include "platform/prompter.h"
#include "stock/stocktakingentrydialog.h"

#include <QShowEvent>

StocktakingForm::StocktakingForm(Session &session, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::StocktakingForm>()), session_(session)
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
    onClick(ui->BitBtn1, p, [this] { onSearch(); });
    onClick(ui->BitBtn2, p, [this] { onAddRecord(); });
    onClick(ui->BitBtn3, p, [this] { onDeleteRecord(); });
    onClick(ui->BitBtn7, p, [this] { onExportRecords(); });
    onClick(ui->BitBtn4, p, [this] { onCloseForm(); });
}

StocktakingForm::~StocktakingForm() = default;

void StocktakingForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(*session_.prompter, [this] { onShow(); });
}

void StocktakingForm::onShow()
{
    ui->Edit1->clear();
    const QString today = dateText(session_.today());
    ui->Edit2->setText(today);
    ui->Edit3->setText(today);
    // The search runs at once, so the form opens on today's records.
    onSearch();
}

void StocktakingForm::onSearch()
{
    Dataset &q = session_.dm->qpdcx;
    q.close(); // a date that is no date leaves the list empty
    Stocktaking::records(ui->Edit1->text(), ui->Edit2->text(), ui->Edit3->text()).openIn(q);
}

void StocktakingForm::onAddRecord()
{
    if (refusedToSalesOnly(session_))
        return;
    // No reload here: the entry dialog refreshes qpdcx after each save.
    StocktakingEntryDialog dialog(session_, this);
    session_.prompter->execDialog(dialog);
}

void StocktakingForm::onDeleteRecord()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qpdcx;
    if (!q.active() || q.isEmpty())
        return;
    if (!session_.prompter->question(QStringLiteral("您确定删除此条盘点记录吗？")))
        return;
    // Reverse works on the current row of qpdcx, so the list is reopened only afterwards, with the
    // statement it already had.
    Stocktaking::reverse(session_, q);
    q.close();
    q.open();
}

void StocktakingForm::onExportRecords()
{
    const Dataset &q = session_.dm->qpdcx;
    if (q.active() && !q.isEmpty())
        exportDBGridToExcel(*ui->DBGrid1, *session_.prompter);
}

void StocktakingForm::onCloseForm()
{
    reject();
}

void StocktakingForm::onClose()
{
    session_.dm->qpdcx.close();
}

void StocktakingForm::done(int result)
{
    onClose();
    // Overriding done makes accept, reject and the window's close button all close qpdcx first, so
    // the list is not left open behind the closed form.
    QDialog::done(result);
}
