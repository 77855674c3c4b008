/*
 * Records money received against a sales document or paid against a purchase document. The
 * constructor wires the buttons and date pickers. showHeader must run before the dialog is shown:
 * it chooses the receipt or payment wording from the mode fixed at construction and fills the
 * read-only figures from the header's current row. onSave checks the required boxes, builds one
 * Repayment from the boxes and posts it. It then reopens the shared money list qhkmxcx so the tab
 * shows the new record, and closes the dialog.
 */
#include "documents/documentpaymentdialog.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"
#include "ui_documentpaymentdialog.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/accounts/receipts.h"
#include "domain/documents/picks.h"
#include "domain/numbering.h"
#include "masterdata/pickprotocol.h"
#include "platform/datepickerfield.h"
#include "platform/guard.h"
#include "platform/modalresult.h"
#include "platform/prompter.h"

DocumentPaymentDialog::DocumentPaymentDialog(Session &session, QWidget *owner, bool receipt)
    : QDialog(owner), ui(std::make_unique<Ui::DocumentPaymentDialog>()), session_(session),
      receipt_(receipt)
{
    ui->setupUi(this);
    // The size constraint lets the layout fix the dialog to its contents, so the two wordings,
    // with or without Label12 shown differently, never leave a resizable gap.
    removeTitleButtons(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Prompter &p = *session_.prompter;
    onClick(ui->spSkinButton1, p, [this] { onSave(); });
    onClick(ui->spSkinButton2, p, [this] { onCloseDialog(); });
    onClick(ui->BitBtn4, p, [this] { onPickPhrase(); });
    // The ">>>" of the entry date is always shown here.
    attachDatePickers(this, session_, QStringLiteral("TFormxzhk"));
}

DocumentPaymentDialog::~DocumentPaymentDialog() = default;

void DocumentPaymentDialog::showHeader(const Dataset &header)
{
    // Label12 is retitled only for payments; for receipts it keeps the text from the form.
    if (receipt_) {
        setWindowTitle(QStringLiteral("应收管理"));
        ui->Label5->setText(QStringLiteral("本张单据已收款"));
        ui->Label8->setText(QStringLiteral("收款摘要"));
        ui->Label9->setText(QStringLiteral("收款金额"));
        ui->Label1->setText(QStringLiteral("销售单号"));
        ui->Label2->setText(QStringLiteral("客户名称"));
    } else {
        setWindowTitle(QStringLiteral("应付管理"));
        ui->Label5->setText(QStringLiteral("本张单据已付款"));
        ui->Label8->setText(QStringLiteral("付款摘要"));
        ui->Label9->setText(QStringLiteral("付款金额"));
        ui->Label1->setText(QStringLiteral("进货单号"));
        ui->Label2->setText(QStringLiteral("供应商名称"));
        ui->Label12->setText(QStringLiteral("本张单采购总额"));
    }
    // Boxes are paired with header field names, so a renamed column only needs changing here; each
    // box gets the field's text as read from the current row.
    const std::pair<QLineEdit *, const char *> fills[] = {
        {ui->Edit1, "djh"},   {ui->Edit2, "khmc"},  {ui->Edit12, "zje"},
        {ui->Edit4, "wfkje"}, {ui->Edit5, "yfkje"}, {ui->Edit11, "khdh"}};
    for (const auto &[box, field] : fills)
        box->setText(header.field(QLatin1String(field)).asString());
    // The operator's boxes start empty, except the entry number, which is the next money record
    // number, and the date, which is today.
    ui->Edit3->clear();
    ui->Edit6->setText(nextMoneyRecordNumber(session_));
    ui->Edit7->clear();
    ui->Edit8->clear();
    ui->Edit9->clear();
    ui->Edit10->setText(dateText(session_.today()));
}

void DocumentPaymentDialog::onSave()
{
    Prompter &p = *session_.prompter;
    // Checked in this order and stopped at the first empty box, so with both Edit2 and Edit9 empty
    // only the customer-name message appears.
    const std::pair<QLineEdit *, const char *> required[] = {{ui->Edit1, "欠款单号不能为空！"},
                                                             {ui->Edit2, "客户名称单号不能为空！"},
                                                             {ui->Edit9, "还款金额不能为空！"}};
    for (const auto &[box, refusal] : required) {
        if (box->text().isEmpty()) {
            p.message(QString::fromUtf8(refusal));
            return;
        }
    }
    // Empty owed or paid figures are shown as 0 before posting.
    for (QLineEdit *box : {ui->Edit4, ui->Edit5})
        if (box->text().isEmpty())
            box->setText(QStringLiteral("0"));

    // Both conversions before anything is written.
    Repayment r;
    r.hkje = floatFromText(ui->Edit9->text());
    r.djrq = dateFromText(ui->Edit10->text());
    r.zddh = ui->Edit6->text();
    r.sddh = ui->Edit7->text();
    r.qkdh = ui->Edit1->text();
    r.zy = ui->Edit8->text();
    r.lxdh = ui->Edit11->text();
    r.khmc = ui->Edit2->text();
    // The receipt flag set at construction tells the posting which side the money is on.
    r.receipt = receipt_;
    postRepayment(session_, r);

    // The tab's list shows the new record; a list that cannot be reopened stays as it is.
    try {
        // The list is the one both money grids of the summary tab read.
        Dataset &list = session_.dm->qhkmxcx;
        list.close();
        list.open();
    } catch (const std::exception &) {
    }
    p.message(QStringLiteral("数据保存成功！"));
    close();
}

void DocumentPaymentDialog::onCloseDialog()
{
    close();
}

void DocumentPaymentDialog::onPickPhrase()
{
    Dataset &q = session_.dm->qzy;
    // The typed summary narrows the phrase list to entries starting with it; the list is opened
    // for the pick and closed once the pick returns.
    phraseLookup(likePrefix(ui->Edit8->text())).applyTo(q);
    q.open();
    pickPhrase(session_, this, [this](const Dataset &d) {
        ui->Edit8->setText(d.field(QStringLiteral("zymc")).asString());
    });
    q.close();
}

void DocumentPaymentDialog::onPickDate()
{
    // Attaches a picker to the entry date box and opens it at once.
    attachDatePicker(ui->Edit10, session_)->pick();
}
