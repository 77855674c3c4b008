/*
 * Implements the new-entry dialog that income and expense share. The Kind given at construction
 * supplies the object name, captions, labels, the kind written, the party kind of the pick and the
 * list to refresh. The buttons are bound through onClick with the session's prompter to reset,
 * save, close, phrase pick and party pick. A save checks the amount, party and date, writes one
 * MoneyEntry, reopens the page's list and resets the dialog with a fresh number for the next
 * entry.
 */
#include "accounts/incomeexpensedialog.h"
#include "ui_incomeexpensedialog.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/accounts/incomeexpense.h"
#include "domain/numbering.h"
#include "masterdata/pickprotocol.h"
#include "platform/datepickerfield.h"
#include "platform/guard.h"
#include "platform/prompter.h"

IncomeExpenseDialog::IncomeExpenseDialog(Session &session, const Kind &kind, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::IncomeExpenseDialog>()), session_(session),
      kind_(kind)
{
    ui->setupUi(this);
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    ui->Label2->setText(kind.amountLabel);
    ui->GroupBox1->setTitle(kind.partyGroup);
    ui->Label5->setText(kind.partyLabel);
    // A fixed dialog border without title-bar buttons: "返回" closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Prompter &p = *session_.prompter;
    onClick(ui->ini, p, [this] { onReset(); });
    onClick(ui->BitBtn1, p, [this] { onSave(); });
    onClick(ui->BitBtn2, p, [this] { onCloseDialog(); });
    onClick(ui->BitBtn4, p, [this] { onPickPhrase(); });
    onClick(ui->BitBtn5, p, [this] { onPickDate(); });
    // The date pickers are keyed by the object name with a leading 'T', for example "TFormxzsr"
    // for the income dialog.
    attachDatePickers(this, session_, QLatin1Char('T') + kind.objectName);
}

IncomeExpenseDialog::~IncomeExpenseDialog() = default;

void IncomeExpenseDialog::onReset()
{
    // A new record number is drawn from the session on every reset, so one is drawn after each
    // save and whenever reset is pressed.
    ui->edjh->setText(nextMoneyRecordNumber(session_));
    for (QLineEdit *box : {ui->Edit1, ui->Edit2, ui->Edit5, ui->Edit6, ui->Edit7})
        box->clear();
    ui->Edit3->setText(dateText(session_.today()));
}

void IncomeExpenseDialog::onSave()
{
    Prompter &p = *session_.prompter;
    // The checks run in the order amount, party, date. The first empty box is reported and nothing
    // is written. Only emptiness is checked here; reading the amount is left to floatFromText.
    if (ui->Edit2->text().isEmpty()) {
        p.message(QStringLiteral("金额不能为空！"));
        return;
    }
    if (ui->Edit5->text().isEmpty()) {
        p.message(kind_.missingParty);
        return;
    }
    if (ui->Edit3->text().isEmpty()) {
        p.message(QStringLiteral("登记日期不能为空！"));
        return;
    }
    MoneyEntry entry;
    entry.zddh = ui->edjh->text();
    entry.sddh = ui->Edit6->text();
    entry.zy = ui->Edit1->text();
    entry.hkje = floatFromText(ui->Edit2->text());
    entry.djrq = dateFromText(ui->Edit3->text());
    entry.lxdh = ui->Edit7->text();
    entry.khmc = ui->Edit5->text();
    // bz takes this dialog's kind, so the same save code writes both income and expense entries.
    entry.bz = kind_.kind;
    saveMoneyEntry(session_, entry);

    // The page's list shows the new entry at once; a list that cannot be reopened stays as is.
    try {
        kind_.list->close();
        kind_.list->open();
    } catch (const std::exception &) {
    }
    onReset();
    p.message(QStringLiteral("数据保存成功！"));
}

void IncomeExpenseDialog::onCloseDialog()
{
    close();
}

void IncomeExpenseDialog::onPickPhrase()
{
    Dataset &q = session_.dm->qzy;
    summaryPhrasesList(ui->Edit1->text()).openIn(q);
    pickPhrase(session_, this,
               [this](const Dataset &d) { ui->Edit1->setText(d.field("zymc").asString()); });
    // The phrase list is closed once the pick returns, whether or not a phrase was taken.
    q.close();
}

void IncomeExpenseDialog::onPickDate()
{
    const PickOutcome outcome = pickPartyMatching(
        session_, this, likePrefix(ui->Edit5->text()), kind_.suppliers, [this](const Dataset &d) {
            ui->Edit5->setText(d.field("khmc").asString());
            ui->Edit7->setText(d.field("khdh").asString());
        });
    // Focus goes back to the party box for every outcome except Left.
    if (outcome != PickOutcome::Left)
        ui->Edit5->setFocus();
}
