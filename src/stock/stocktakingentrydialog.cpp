/*
 * Enters one stocktaking count: a stock row found from the name in Edit1 fills the batch boxes and
 * the book quantity, the counted quantity is typed into Edit6, and saving posts the count through
 * Stocktaking::post. After a save the record list qpdcx is reloaded when it has a statement, and
 * all twelve boxes are cleared for the next count. onShow runs only on non-spontaneous show
 * events, so when the program shows the dialog, not when the window system restores it.
 */
#include "stock/stocktakingentrydialog.h"
#include "ui_stocktakingentrydialog.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/rights.h"
#include "domain/stock/batchstock.h"
#include "domain/stock/stocktaking.h"
#include "masterdata/pickprotocol.h"
#include "platform/guard.h"
#include "platform/prompter.h"
#include "stock/countkeyfilter.h"

#include <QShowEvent>

StocktakingEntryDialog::StocktakingEntryDialog(Session &session, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::StocktakingEntryDialog>()), session_(session)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    CountKeyFilter::install(ui->Edit6);
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn1, p, [this] { onPickBatch(); });
    onClick(ui->BitBtn2, p, [this] { onSave(); });
    onClick(ui->BitBtn3, p, [this] { onCloseDialog(); });
}

StocktakingEntryDialog::~StocktakingEntryDialog() = default;

QList<QLineEdit *> StocktakingEntryDialog::boxes() const
{
    return {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4,  ui->Edit5,  ui->Edit6,
            ui->Edit7, ui->Edit8, ui->Edit9, ui->Edit10, ui->Edit11, ui->Edit12};
}

void StocktakingEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(*session_.prompter, [this] { onShow(); });
}

void StocktakingEntryDialog::onShow()
{
    for (QLineEdit *box : boxes())
        box->clear();
    ui->Edit1->setFocus();
}

void StocktakingEntryDialog::onPickBatch()
{
    Dataset &q = session_.dm->qdcsp;
    Stocktaking::stockRowsMatching(ui->Edit1->text()).openIn(q);
    if (q.isEmpty()) {
        session_.prompter->message(QStringLiteral("没有查询到您需要的数据！"));
        // The empty result is closed and focus moves to Edit5, leaving the typed name in Edit1 for
        // another try.
        q.close();
        ui->Edit5->setFocus();
        return;
    }
    pickStockRow(session_, this, [this](const Dataset &row) {
        auto text = [&row](const char *name) { return row.field(QLatin1String(name)).asString(); };
        ui->Edit1->setText(text("spmc"));
        ui->Edit4->setText(text("xhgg"));
        ui->Edit2->setText(text("dw"));
        ui->Edit3->setText(text("jx"));
        // The book quantity goes in through generalFormat, not as raw field text, and is parsed
        // back from this box when saving.
        ui->Edit5->setText(generalFormat(row.field(QStringLiteral("sl")).asFloat()));
        ui->Edit8->setText(text("ph"));
        ui->Edit9->setText(text("yxrq"));
        ui->Edit10->setText(text("pzwj"));
        ui->Edit11->setText(text("scrq"));
        ui->Edit12->setText(text("sccj"));
        ui->Edit6->setFocus();
    });
}

void StocktakingEntryDialog::onSave()
{
    if (refusedToSalesOnly(session_))
        return;
    if (ui->Edit1->text().isEmpty()) {
        session_.prompter->message(QStringLiteral("名称不能为空！"));
        return;
    }
    if (ui->Edit6->text().isEmpty()) {
        session_.prompter->message(QStringLiteral("盘点库存数量不能为空！"));
        return;
    }
    // The book quantity is taken from Edit5 as the pick filled it; only the name and the count are
    // checked for emptiness before parsing.
    const double book = floatFromText(ui->Edit5->text());
    const double counted = floatFromText(ui->Edit6->text());
    const BatchStock batch{ui->Edit1->text(), ui->Edit4->text(),  ui->Edit8->text(),
                           ui->Edit9->text(), ui->Edit10->text(), ui->Edit12->text(),
                           ui->Edit11->text()};
    Stocktaking::post(session_, batch, ui->Edit2->text(), ui->Edit3->text(), book, counted,
                      ui->Edit7->text());
    // The record list behind this dialog shows the new count at once.
    Dataset &records = session_.dm->qpdcx;
    // An empty statement means qpdcx was never given a query, so there is no list to refresh.
    if (!records.sqlText().isEmpty()) {
        records.close();
        records.open();
    }
    session_.prompter->message(QStringLiteral("新增成功！"));
    // Clears the boxes and puts focus back on the name, the same as when the dialog is shown.
    onShow();
}

void StocktakingEntryDialog::onCloseDialog()
{
    reject();
}
