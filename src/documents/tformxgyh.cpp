#include "documents/tformxgyh.h"
#include "ui_tformxgyh.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "masterdata/pickprotocol.h"
#include "platform/guard.h"
#include "platform/pickdialog.h"

#include <QScreen>

TFormxgyh::TFormxgyh(Session &session, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TFormxgyh>()), session_(session)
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
    onClick(ui->comje, prompter, [this] { comjeClick(); });
    onClick(ui->BitBtn1, prompter, [this] { BitBtn1Click(); });
    onClick(ui->BitBtn2, prompter, [this] {
        if (!acceptCheck || acceptCheck())
            done(mrYes);
    });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { done(mrNo); });
    // A text that is not a number shows the error box and leaves the dialog open.
    for (QLineEdit *box : {ui->Edit4, ui->Edit5})
        connect(box, &QLineEdit::textChanged, this,
                [this, &prompter] { guarded(prompter, [this] { comjeClick(); }); });
}

TFormxgyh::~TFormxgyh() = default;

void TFormxgyh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen()) // centred on the screen, not over its owner
        move(s->availableGeometry().center() - rect().center());
}

void TFormxgyh::setGoodsEditable(bool editable)
{
    for (QLineEdit *box :
         {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit7, ui->Edit8, ui->Edit9, ui->Edit10, ui->Edit11})
        box->setReadOnly(!editable);
    ui->ComboBox6->setEnabled(editable);
    ui->BitBtn1->setVisible(editable);
}

void TFormxgyh::comjeClick()
{
    if (ui->Edit4->text().isEmpty() || ui->Edit5->text().isEmpty())
        return;
    // Not rounded, unlike the entry tab's amount.
    ui->Edit6->setText(
        generalFormat(floatFromText(ui->Edit4->text()) * floatFromText(ui->Edit5->text())));
}

void TFormxgyh::BitBtn1Click()
{
    Dataset &q = session_.dm->qdcsp;
    q.close();
    // Goods and stock are joined on the whole batch key, so each batch is listed once with its
    // own stock.
    q.sql({QStringLiteral("select x_spmcb.sccj,x_spmcb.scrq,x_spmcb.ph,x_spmcb.yxrq,x_spmcb.pzwj,"
                          "x_spmcb.jx,x_spmcb.pyzjh,x_spmcb.spmc,x_spmcb.xhgg,x_spmcb.dw,"
                          "x_spmcb.dj,x_jxcb.sl,x_spmcb.jhdj from x_spmcb,x_jxcb where "
                          "x_spmcb.spmc=x_jxcb.spmc and  x_spmcb.xhgg=x_jxcb.xhgg     "),
           QStringLiteral(" and  x_spmcb.dw=x_jxcb.dw and    x_spmcb.jx=x_jxcb.jx  and  "
                          "x_spmcb.ph=x_jxcb.ph and  x_spmcb.yxrq=x_jxcb.yxrq and  "
                          "x_spmcb.pzwj=x_jxcb.pzwj and  x_spmcb.sccj=x_jxcb.sccj and  "
                          "x_spmcb.scrq=x_jxcb.scrq and  (x_spmcb.spmc like :spmc escape char(92) "
                          "or x_spmcb.pyzjh like :pyzjh escape char(92) or x_spmcb.xhgg like :xhgg "
                          "escape char(92)) ")});
    const QString pattern = likePrefix(ui->Edit1->text());
    for (const char *p : {"spmc", "pyzjh", "xhgg"})
        q.param(QLatin1String(p)).setString(pattern);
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
