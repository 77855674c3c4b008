/*
 * Lets an operator delete the documents of a date range, which opens as the last 30 days. The
 * constructor wires both buttons through onClick with the session's prompter and fills the dates
 * at once. onConfirmClearing checks the sales-only rule, then empty boxes, then parses both
 * bounds, then asks; only after all four does clearDocumentData touch the database.
 */
#include "admin/clearingdialog.h"
#include "ui_clearingdialog.h"

#include "data/session.h"
#include "data/values.h"
#include "domain/admin/clearing.h"
#include "domain/rights.h"
#include "platform/datepickerfield.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QLayout>

ClearingDialog::ClearingDialog(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ClearingDialog>()), session_(session)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    attachDatePickers(this, session_, QStringLiteral("TFormqcsj"));
    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn1, p, [this] { onConfirmClearing(); });
    onClick(ui->BitBtn2, p, [this] { onCancel(); });
    onShow();
}

ClearingDialog::~ClearingDialog() = default;

void ClearingDialog::onShow()
{
    const QDate today = session_.today();
    // The range opens as today minus 30 days through today, each written by dateText.
    ui->Edit1->setText(dateText(today.addDays(-30)));
    ui->Edit2->setText(dateText(today));
}

void ClearingDialog::onConfirmClearing()
{
    // The help tab stays visible to the sales-only operator; clearing documents is not theirs.
    if (refusedToSalesOnly(session_))
        return;
    if (ui->Edit1->text().isEmpty() || ui->Edit2->text().isEmpty()) {
        session_.prompter->message(QStringLiteral("日期不能为空！"));
        return;
    }
    // A text that is no date is refused before anything is asked or deleted.
    const QDateTime from = clearingBound(ui->Edit1->text());
    const QDateTime to = clearingBound(ui->Edit2->text());
    // Both bounds are already parsed here, so answering no leaves the database as it was.
    if (!session_.prompter->question(QStringLiteral("您确定要清除本日期段的数据吗？")))
        return;
    clearDocumentData(*session_.db, from, to);
    session_.prompter->message(QStringLiteral("数据清除成功！"));
    // The dialog closes with success only after the deletion has returned.
    accept();
}

void ClearingDialog::onCancel()
{
    reject();
}
