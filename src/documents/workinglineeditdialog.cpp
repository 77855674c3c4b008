#include "documents/workinglineeditdialog.h"
#include "ui_workinglineeditdialog.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/documents/picks.h"
#include "masterdata/pickprotocol.h"
#include "platform/guard.h"
#include "platform/pickdialog.h"

#include <QScreen>

WorkingLineEditDialog::WorkingLineEditDialog(Session &session, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::WorkingLineEditDialog>()), session_(session)
{
    ui->setupUi(this);
    setFixedSize(sizeHint()); // a fixed dialog border
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // A certificate number set from the line reads from its start; setting a text puts the cursor,
    // and so the visible part, at its end, and a disabled box cannot be scrolled.
    connect(ui->ComboBox6, &QComboBox::editTextChanged, this, [this] {
        if (QLineEdit *box = ui->ComboBox6->lineEdit(); box && !box->hasFocus())
            box->setCursorPosition(0);
    });

    Prompter &prompter = *session.prompter;
    onClick(ui->comje, prompter, [this] { onComputeAmount(); });
    onClick(ui->BitBtn1, prompter, [this] { onPickGoodsBatch(); });
    onClick(ui->BitBtn2, prompter, [this] {
        if (!acceptCheck || acceptCheck())
            done(mrYes);
    });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { done(mrNo); });
    // A text that is not a number shows the error box and leaves the dialog open.
    for (QLineEdit *box : {ui->Edit4, ui->Edit5})
        connect(box, &QLineEdit::textChanged, this,
                [this, &prompter] { guarded(prompter, [this] { onComputeAmount(); }); });
}

WorkingLineEditDialog::~WorkingLineEditDialog() = default;

void WorkingLineEditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen()) // centred on the screen, not over its owner
        move(s->availableGeometry().center() - rect().center());
}

void WorkingLineEditDialog::setGoodsEditable(bool editable)
{
    for (QLineEdit *box :
         {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit7, ui->Edit8, ui->Edit9, ui->Edit10, ui->Edit11})
        box->setReadOnly(!editable);
    ui->ComboBox6->setEnabled(editable);
    ui->BitBtn1->setVisible(editable);
}

void WorkingLineEditDialog::showValues(const Values &v)
{
    ui->Edit1->setText(v.xhgg);
    ui->Edit2->setText(v.spmc);
    ui->Edit3->setText(v.dw);
    ui->Edit7->setText(v.sccj);
    ui->Edit8->setText(v.jx);
    ui->Edit9->setText(v.ph);
    ui->Edit10->setText(v.yxrq);
    ui->ComboBox6->setEditText(v.zl);
    ui->Edit11->setText(v.scrq);
    // The amount computation runs on the way; the stored amount has the last word.
    ui->Edit4->setText(v.dj);
    ui->Edit5->setText(v.sl);
    ui->Edit6->setText(v.je);
}

WorkingLineEditDialog::Values WorkingLineEditDialog::values() const
{
    Values v;
    v.xhgg = ui->Edit1->text();
    v.spmc = ui->Edit2->text();
    v.dw = ui->Edit3->text();
    v.sccj = ui->Edit7->text();
    v.jx = ui->Edit8->text();
    v.ph = ui->Edit9->text();
    v.yxrq = ui->Edit10->text();
    v.zl = ui->ComboBox6->currentText();
    v.scrq = ui->Edit11->text();
    v.dj = ui->Edit4->text();
    v.sl = ui->Edit5->text();
    v.je = ui->Edit6->text();
    return v;
}

void WorkingLineEditDialog::onComputeAmount()
{
    if (ui->Edit4->text().isEmpty() || ui->Edit5->text().isEmpty())
        return;
    // Not rounded, unlike the entry tab's amount.
    ui->Edit6->setText(
        generalFormat(floatFromText(ui->Edit4->text()) * floatFromText(ui->Edit5->text())));
}

void WorkingLineEditDialog::onPickGoodsBatch()
{
    Dataset &q = session_.dm->qdcsp;
    q.close();
    batchesStartingWith(ui->Edit1->text()).applyTo(q);
    q.open();
    pickGoods(session_, this, [this](const Dataset &row) {
        auto text = [&row](const char *column) {
            return row.field(QLatin1String(column)).asString();
        };
        ui->Edit1->setText(text("xhgg"));
        ui->Edit2->setText(text("spmc"));
        ui->Edit3->setText(text("dw"));
        ui->Edit8->setText(text("jx"));
        ui->Edit9->setText(text("ph"));
        ui->Edit10->setText(text("yxrq"));
        ui->ComboBox6->setEditText(text("pzwj"));
        ui->Edit7->setText(text("sccj"));
        ui->Edit11->setText(text("scrq"));
    });
    q.close();
}
