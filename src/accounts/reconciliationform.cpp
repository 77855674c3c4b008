#include "accounts/reconciliationform.h"
#include "ui_reconciliationform.h"

#include "accounts/reconciliationarchive.h"
#include "accounts/reconciliationprint.h"
#include "accounts/tformxgcwdz.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/values.h"
#include "documents/printing.h"
#include "domain/accounts/incomeexpense.h"
#include "domain/accounts/statementarchive.h"
#include "domain/rights.h"
#include "masterdata/pickprotocol.h"
#include "platform/datepickerfield.h"
#include "platform/focusbutton.h"
#include "platform/gridexport.h"
#include "platform/gridfinder.h"
#include "platform/guard.h"
#include "platform/modalresult.h"
#include "platform/programfont.h"
#include "platform/prompter.h"

#include <QMenu>
#include <QShowEvent>

namespace
{

// What the two forms show differently.
struct FormTexts {
    QString objectName;
    QString caption;
    QString firstTab;
    QString partyLabel;
    QString hint;
    QString amountTitle; // je
    QString moneyTitle;  // yfkje
};

const FormTexts &formTexts(ReconciliationSide side)
{
    static const FormTexts customer{
        QStringLiteral("Formcwskgl"),
        QStringLiteral("财务应收账期对账管理"),
        QStringLiteral("财务应收款账期对账管理"),
        QStringLiteral("客户名称"),
        QStringLiteral("提示：最后一行总的\"欠款\"=上期欠款“加”最后一行总的销售金额“减”最后一行总的"
                       "收款金额"),
        QStringLiteral("销售金额"),
        QStringLiteral("收款金额")};
    static const FormTexts supplier{
        QStringLiteral("Formcwskgl_fk"),
        QStringLiteral("财务应付款对账管理(和供应商对账)"),
        QStringLiteral("财务应付款账期对账管理"),
        QStringLiteral("供应商名"),
        QStringLiteral("提示：最后一行总的\"欠款\"=上期欠款“加”最后一行总的销售金额“减”最后一行总的"
                       "付款金额"),
        QStringLiteral("购货金额"),
        QStringLiteral("付款金额")};
    return side == ReconciliationSide::Customer ? customer : supplier;
}

} // namespace

ReconciliationForm::ReconciliationForm(Session &session, ReconciliationSide side, QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::ReconciliationForm>()), session_(session), side_(side)
{
    ui->setupUi(this);
    const FormTexts &texts = formTexts(side);
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setFont(programFont(12));
    setWindowState(windowState() | Qt::WindowMaximized);

    ui->pgc->setTabText(ui->pgc->indexOf(ui->TabSheet1), texts.firstTab);
    // The history tab and the archive button are kept out of the operator's reach.
    ui->pgc->setTabVisible(ui->pgc->indexOf(ui->TabSheet2), false);
    ui->btnfh->hide();
    ui->BitBtn3->hide();
    ui->btnfh2->hide();
    ui->Label1->setText(texts.partyLabel);
    ui->Label4->setText(texts.hint);
    ui->Label8->setText(QStringLiteral("如欠款为负数的话，则转到余款里！"));

    ui->DBGridEh2->setColumns({{"strdrq", "日期", 160},
                               {"djh", "单据号", 111},
                               {"spmc", "商品名称", 150},
                               {"xhgg", "规格", 99},
                               {"dw", "单位", 55},
                               {"sl", "数量", 99},
                               {"dj", "单价", 99},
                               {"je", texts.amountTitle, 99},
                               {"yfkje", texts.moneyTitle, 99},
                               {"qkje", "欠款", 99},
                               {"ye", "余款", 100},
                               {"bzsm", "备注说明", 450}});
    ui->DBGridEh2->setSerialColumn(true);
    ui->DBGridEh2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->DBGridEh2->setDataset(&session_.dm->qcwhzbd);
    new GridFinder(ui->DBGridEh2, session_);

    ui->DBGridEh1->setColumns({{"khbh", "客户编号", 100},
                               {"khmc", "客户名称", 150},
                               {"lxr", "联系人", 80},
                               {"lxdh", "联系电话", 100},
                               {"czhm", "传真号码", 100},
                               {"ksrq", "账期开始日期", 90},
                               {"jsrq", "截止日期", 90},
                               {"sqje", "上期余额(欠款)", 100},
                               {"bqxsje", "本账期销售金额", 100},
                               {"bqjyje", "本账期余额(欠款)", 110},
                               {"dzrq", "对账日期", 90},
                               {"zdr", "对账人", 80}});
    ui->DBGridEh1->setDataset(&session_.dm->qckhzcx);
    ui->DBGridEh3->setColumns({{"strdrq", "日期", 120},
                               {"djh", "单据号", 111},
                               {"spmc", "商品名称", 150},
                               {"xhgg", "规格", 99},
                               {"dw", "单位", 55},
                               {"sl", "数量", 80},
                               {"dj", "单价", 80},
                               {"je", "销售金额", 90},
                               {"yfkje", "收款金额", 90},
                               {"qkje", "余额(欠款)", 90},
                               {"bzsm", "备注说明", 300}});
    ui->DBGridEh3->setDataset(&session_.dm->qckmxcx);
    for (DataGrid *grid : {ui->DBGridEh1, ui->DBGridEh3}) {
        grid->setSerialColumn(true);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("修改一行记录"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(ui->DBGridEh3, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(ui->DBGridEh3->viewport()->mapToGlobal(pos));
    });

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn9, p, [this] { BitBtn9Click(); });
    onClick(ui->BitBtn1, p, [this] { BitBtn1Click(); });
    onClick(ui->BitBtn5, p, [this] { BitBtn5Click(); });
    onClick(ui->BitBtn17, p, [this] { BitBtn17Click(); });
    onClick(ui->BitBtn6, p, [this] { BitBtn6Click(); });
    onClick(ui->BitBtn2, p, [this] { BitBtn2Click(); });
    onClick(ui->BitBtn4, p, [this] { BitBtn4Click(); });
    onClick(ui->btnfh, p, [this] { btnfhClick(); });
    onClick(ui->BitBtn3, p, [this] { BitBtn3Click(); });
    onClick(ui->BitBtn10, p, [this] { BitBtn10Click(); });
    onClick(ui->BitBtn21, p, [this] { BitBtn21Click(); });
    onClick(ui->BitBtn11, p, [this] { BitBtn11Click(); });
    onClick(ui->BitBtn13, p, [this] { BitBtn13Click(); });
    onClick(ui->btnfh2, p, [this] { btnfh2Click(); });
    onClick(ui->BitBtn16, p, [this] { BitBtn16Click(); });
    onClick(ui->BitBtn12, p, [this] { BitBtn12Click(); });
    connect(N1, &QAction::triggered, this,
            [this] { guarded(*session_.prompter, [this] { N1Click(); }); });
    connect(ui->DBGridEh1, &QAbstractItemView::clicked, this,
            [this] { guarded(*session_.prompter, [this] { DBGridEh1CellClick(); }); });
    connect(ui->DBGridEh3, &QAbstractItemView::clicked, this,
            [this] { guarded(*session_.prompter, [this] { DBGridEh3CellClick(); }); });
    connect(ui->pgc, &QTabWidget::currentChanged, this,
            [this] { guarded(*session_.prompter, [this] { pgcChange(); }); });
    new FocusButton(ui->Edit1, ui->BitBtn9);
    new FocusButton(ui->Edit5, ui->BitBtn16);
    attachDatePickers(this, session_,
                      side == ReconciliationSide::Customer ? QStringLiteral("TFormcwskgl")
                                                           : QStringLiteral("TFormcwskgl_fk"));
}

ReconciliationForm::~ReconciliationForm() = default;

void ReconciliationForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded(*session_.prompter, [this] { FormShow(); });
}

ReconciliationRequest ReconciliationForm::request() const
{
    return {ui->Edit1->text(), ui->Edit2->text(), ui->Edit3->text()};
}

void ReconciliationForm::FormShow()
{
    const QDate today = session_.today();
    ui->Edit1->clear();
    ui->Edit2->setText(dateText(today.addDays(-30)));
    ui->Edit3->setText(dateText(today));
    ui->Edit6->setText(dateText(today.addDays(-60)));
    ui->Edit7->setText(dateText(today));
    ShowStatementRows(session_);
}

void ReconciliationForm::FormClose()
{
    TDemoDM &dm = *session_.dm;
    dm.qcwhzbd.close();
    dm.qckhzcx.close();
    dm.qckmxcx.close();
}

void ReconciliationForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void ReconciliationForm::pgcChange()
{
    if (ui->pgc->currentWidget() == ui->TabSheet1)
        ShowStatementRows(session_);
    else if (ui->pgc->currentWidget() == ui->TabSheet2)
        BitBtn10Click();
}

bool ReconciliationForm::refusedOnPayables()
{
    // The supplier side is payables: an operator limited to sales and receivables may look but
    // neither build, print, archive nor change its statements.
    return side_ == ReconciliationSide::Supplier && refusedToSalesOnly(session_);
}

void ReconciliationForm::BitBtn9Click()
{
    const bool suppliers = side_ == ReconciliationSide::Supplier;
    const PickOutcome outcome = pickPartyMatching(
        session_, this, likeContains(ui->Edit1->text()), suppliers, [this](const Dataset &d) {
            ui->Edit1->setText(d.field(QStringLiteral("khmc")).asString());
        });
    if (picked(outcome))
        ui->Edit2->setFocus();
    else if (outcome == PickOutcome::NoMatch && !suppliers)
        ui->Edit1->setFocus();
}

void ReconciliationForm::BitBtn1Click()
{
    if (refusedOnPayables())
        return;
    QProgressBar *bar = ui->pgg1;
    const bool built = BuildPeriodStatement(session_, side_, request(),
                                            [bar](int minimum, int maximum, int position) {
                                                bar->setRange(minimum, maximum);
                                                bar->setValue(position);
                                                bar->repaint();
                                            });
    if (!built && side_ == ReconciliationSide::Supplier && ui->Edit1->text().isEmpty())
        ui->Edit1->setFocus();
}

void ReconciliationForm::BitBtn5Click()
{
    const Dataset &view = session_.dm->qcwhzbd;
    if (view.active() && !view.isEmpty())
        ExportDBGridEhToXls(*ui->DBGridEh2, *session_.prompter);
}

void ReconciliationForm::BitBtn17Click()
{
    if (refusedOnPayables())
        return;
    PrintPeriodStatement(session_, side_);
}

void ReconciliationForm::BitBtn6Click()
{
    reject();
}

void ReconciliationForm::BitBtn2Click()
{
    RunReport(session_, reconciliationKind(side_).templateName, ReportAction::Design);
}

void ReconciliationForm::BitBtn4Click()
{
    if (refusedOnPayables())
        return;
    const Dataset &view = session_.dm->qcwhzbd;
    if (!view.active() || view.isEmpty())
        return;
    if (!session_.prompter->question(QStringLiteral("您确定要删除当前对账数据吗？")))
        return;
    DeletePeriodStatement(session_);
    ShowStatementRows(session_);
    session_.prompter->message(QStringLiteral("数据删除成功！"));
}

void ReconciliationForm::btnfhClick()
{
    AssignStatementNumber(session_);
}

void ReconciliationForm::BitBtn3Click()
{
    if (refusedOnPayables())
        return;
    QProgressBar *bar = ui->pgg1;
    ArchivePeriodStatement(session_, side_, request(), session_.dm->qcwhzbd,
                           [bar](int minimum, int maximum, int position) {
                               bar->setRange(minimum, maximum);
                               bar->setValue(position);
                               bar->repaint();
                           });
}

void ReconciliationForm::BitBtn10Click()
{
    QueryArchivedStatements(session_, ui->Edit5->text(), ui->Edit6->text(), ui->Edit7->text());
}

void ReconciliationForm::DBGridEh1CellClick()
{
    if (session_.dm->qckhzcx.active() && !session_.dm->qckhzcx.isEmpty())
        LoadArchivedRows(session_);
}

void ReconciliationForm::DBGridEh3CellClick()
{
    const Dataset &rows = session_.dm->qckmxcx;
    if (!rows.active() || rows.isEmpty())
        return;
    clickedRow_ = rows.field(QStringLiteral("iid")).asInt();
    // The last clicked row of any recording grid: entering the sales line query finds it too.
    session_.CurrentRowIid = clickedRow_;
}

void ReconciliationForm::N1Click()
{
    if (refusedOnPayables())
        return;
    const Dataset &rows = session_.dm->qckmxcx;
    if (!rows.active() || rows.isEmpty())
        return;
    TFormxgcwdz dialog(this);
    dialog.showRow(rows.field(QStringLiteral("je")).asFloat(),
                   rows.field(QStringLiteral("yfkje")).asFloat(),
                   rows.field(QStringLiteral("qkje")).asFloat(),
                   rows.field(QStringLiteral("bzsm")).asString());
    if (session_.prompter->execDialog(dialog) != mrYes)
        return;
    UpdateArchivedRow(session_, rows.field(QStringLiteral("iid")).asInt(), dialog.je(),
                      dialog.yfkje(), dialog.qkje(), dialog.bzsm());
    // The rows again, on the row last clicked.
    ReloadArchivedRows(session_, clickedRow_);
}

void ReconciliationForm::BitBtn21Click()
{
    if (refusedOnPayables())
        return;
    DeleteArchivedStatement(session_);
}

void ReconciliationForm::BitBtn11Click()
{
    const Dataset &rows = session_.dm->qckmxcx;
    if (rows.active() && !rows.isEmpty())
        ExportDBGridEhToXls(*ui->DBGridEh3, *session_.prompter);
}

void ReconciliationForm::BitBtn13Click()
{
    if (refusedOnPayables())
        return;
    PrintArchivedStatement(session_);
}

void ReconciliationForm::btnfh2Click()
{
    AssignArchivedStatementNumber(session_);
}

void ReconciliationForm::BitBtn16Click()
{
    // Customers on both forms.
    const PickOutcome outcome = pickPartyMatching(
        session_, this, likeContains(ui->Edit5->text()), false, [this](const Dataset &d) {
            ui->Edit5->setText(d.field(QStringLiteral("khmc")).asString());
        });
    if (picked(outcome))
        ui->Edit6->setFocus();
    else if (outcome == PickOutcome::NoMatch)
        ui->Edit5->setFocus();
}

void ReconciliationForm::BitBtn12Click()
{
    reject();
}
