/*
 * Implements the period reconciliation dialog for both customers and suppliers. The side chooses
 * its texts, party pick, date-picker key, template and the payables rights check. The first tab
 * builds, exports, prints, deletes and archives the current statement in qcwhzbd through the
 * reconciliationprint functions. The hidden history tab works on archived heads in qckhzcx and
 * rows in qckmxcx through reconciliationarchive. Each programmatic show fills default dates and
 * reads the statement rows, and every close through done() closes all three datasets.
 */
#include "accounts/reconciliationform.h"
#include "ui_reconciliationform.h"

#include "accounts/reconciliationarchive.h"
#include "accounts/reconciliationprint.h"
#include "accounts/statementroweditdialog.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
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

// The function-local statics are built on the first call and live for the program, so the returned
// reference stays valid. Customer yields the customer texts; any other side yields the supplier
// texts.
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

    // The tab is renamed through its index, so it keeps its place in the tab widget.
    ui->pgc->setTabText(ui->pgc->indexOf(ui->TabSheet1), texts.firstTab);
    // The history tab and the archive button are kept out of the operator's reach.
    ui->pgc->setTabVisible(ui->pgc->indexOf(ui->TabSheet2), false);
    ui->btnfh->hide();
    ui->BitBtn3->hide();
    ui->btnfh2->hide();
    ui->Label1->setText(texts.partyLabel);
    ui->Label4->setText(texts.hint);
    ui->Label8->setText(QStringLiteral("如欠款为负数的话，则转到余款里！"));

    // Statement grid: only the je and yfkje titles follow the side, for example "销售金额"/"收款金额" on
    // the customer form and "购货金额"/"付款金额" on the supplier form.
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
    // The archive row grid keeps the customer titles for je and yfkje on both forms.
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
    // Both history grids get the serial column and whole-row selection, like the statement grid.
    for (DataGrid *grid : {ui->DBGridEh1, ui->DBGridEh3}) {
        grid->setSerialColumn(true);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    archiveRowMenu_ = new QMenu(this);
    archiveRowMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    editRowAction_ = archiveRowMenu_->addAction(QStringLiteral("修改一行记录"));
    editRowAction_->setObjectName(QStringLiteral("N1"));
    // The menu opens at the click point, mapped from the grid's viewport to screen coordinates.
    connect(ui->DBGridEh3, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        archiveRowMenu_->popup(ui->DBGridEh3->viewport()->mapToGlobal(pos));
    });

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn9, p, [this] { onPickParty(); });
    onClick(ui->BitBtn1, p, [this] { onBuildStatement(); });
    onClick(ui->BitBtn5, p, [this] { onExportStatement(); });
    onClick(ui->BitBtn17, p, [this] { onPrintStatement(); });
    onClick(ui->BitBtn6, p, [this] { onCloseForm(); });
    onClick(ui->BitBtn2, p, [this] { onDesignTemplate(); });
    onClick(ui->BitBtn4, p, [this] { onDeleteStatement(); });
    onClick(ui->btnfh, p, [this] { onNumberStatementPages(); });
    onClick(ui->BitBtn3, p, [this] { onArchiveStatement(); });
    onClick(ui->BitBtn10, p, [this] { onSearchArchive(); });
    onClick(ui->BitBtn21, p, [this] { onDeleteArchivedStatement(); });
    onClick(ui->BitBtn11, p, [this] { onExportArchivedRows(); });
    onClick(ui->BitBtn13, p, [this] { onPrintArchivedStatement(); });
    onClick(ui->btnfh2, p, [this] { onNumberArchivedPages(); });
    onClick(ui->BitBtn16, p, [this] { onPickArchiveParty(); });
    onClick(ui->BitBtn12, p, [this] { onCloseArchive(); });
    // Signals that do not come through onClick are wrapped in guarded with the same prompter, so
    // these handlers are guarded the same way the button handlers are.
    connect(editRowAction_, &QAction::triggered, this,
            [this] { guarded(*session_.prompter, [this] { onEditArchivedRow(); }); });
    connect(ui->DBGridEh1, &QAbstractItemView::clicked, this,
            [this] { guarded(*session_.prompter, [this] { onShowArchivedRows(); }); });
    connect(ui->DBGridEh3, &QAbstractItemView::clicked, this,
            [this] { guarded(*session_.prompter, [this] { onRememberArchivedRow(); }); });
    connect(ui->pgc, &QTabWidget::currentChanged, this,
            [this] { guarded(*session_.prompter, [this] { onOpenCurrentPage(); }); });
    new FocusButton(ui->Edit1, ui->BitBtn9);
    new FocusButton(ui->Edit5, ui->BitBtn16);
    // The date pickers are keyed by side: "TFormcwskgl" for customers, "TFormcwskgl_fk" for
    // suppliers.
    attachDatePickers(this, session_,
                      side == ReconciliationSide::Customer ? QStringLiteral("TFormcwskgl")
                                                           : QStringLiteral("TFormcwskgl_fk"));
}

ReconciliationForm::~ReconciliationForm() = default;

void ReconciliationForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only programmatic shows reset the boxes. Spontaneous show events from the window system,
    // such as restoring a minimized window, keep what was typed.
    if (!event->spontaneous())
        guarded(*session_.prompter, [this] { onShow(); });
}

ReconciliationRequest ReconciliationForm::request() const
{
    // The request is built from the party (Edit1), the from-date (Edit2) and the to-date (Edit3),
    // in that order.
    return {ui->Edit1->text(), ui->Edit2->text(), ui->Edit3->text()};
}

void ReconciliationForm::onShow()
{
    const QDate today = session_.today();
    ui->Edit1->clear();
    // The statement period defaults to the 30 days up to today. The history search (Edit6, Edit7)
    // defaults to the 60 days up to today.
    ui->Edit2->setText(dateText(today.addDays(-30)));
    ui->Edit3->setText(dateText(today));
    ui->Edit6->setText(dateText(today.addDays(-60)));
    ui->Edit7->setText(dateText(today));
    showStatementRows(session_);
}

void ReconciliationForm::onClose()
{
    DataModule &dm = *session_.dm;
    // These datasets live in the shared data module. Closing them on each exit means the next form
    // opened does not show this form's rows.
    dm.qcwhzbd.close();
    dm.qckhzcx.close();
    dm.qckmxcx.close();
}

// accept, reject and the window's close button all reach done, so the datasets are closed on every
// exit path before the dialog finishes.
void ReconciliationForm::done(int result)
{
    onClose();
    QDialog::done(result);
}

void ReconciliationForm::onOpenCurrentPage()
{
    // Switching tabs refreshes the new page. The statement tab reads its rows again; the history
    // tab runs the archive query with the current boxes, which reports an empty date box.
    if (ui->pgc->currentWidget() == ui->TabSheet1)
        showStatementRows(session_);
    else if (ui->pgc->currentWidget() == ui->TabSheet2)
        onSearchArchive();
}

bool ReconciliationForm::refusedOnPayables()
{
    // The supplier side is payables: an operator limited to sales and receivables may look but
    // neither build, print, archive nor change its statements.
    return side_ == ReconciliationSide::Supplier && refusedToSalesOnly(session_);
}

void ReconciliationForm::onPickParty()
{
    const bool suppliers = side_ == ReconciliationSide::Supplier;
    // likeContains matches the typed text anywhere in the name. Whether customers or suppliers are
    // offered follows the side.
    const PickOutcome outcome = pickPartyMatching(
        session_, this, likeContains(ui->Edit1->text()), suppliers, [this](const Dataset &d) {
            ui->Edit1->setText(d.field(QStringLiteral("khmc")).asString());
        });
    // After a pick, focus moves to the from-date. After NoMatch, focus goes back to the party box
    // on the customer form only; the supplier form leaves focus where it is.
    if (picked(outcome))
        ui->Edit2->setFocus();
    else if (outcome == PickOutcome::NoMatch && !suppliers)
        ui->Edit1->setFocus();
}

void ReconciliationForm::onBuildStatement()
{
    if (refusedOnPayables())
        return;
    QProgressBar *bar = ui->pgg1;
    // The build reports progress as (minimum, maximum, position). repaint paints the bar at once,
    // while the build is still inside this call.
    const bool built = buildPeriodStatement(session_, side_, request(),
                                            [bar](int minimum, int maximum, int position) {
                                                bar->setRange(minimum, maximum);
                                                bar->setValue(position);
                                                bar->repaint();
                                            });
    // When a supplier build fails and the party box is empty, focus goes to the box so the party
    // can be entered.
    if (!built && side_ == ReconciliationSide::Supplier && ui->Edit1->text().isEmpty())
        ui->Edit1->setFocus();
}

void ReconciliationForm::onExportStatement()
{
    const Dataset &view = session_.dm->qcwhzbd;
    // The export runs only when the statement has rows; otherwise the button does nothing.
    if (view.active() && !view.isEmpty())
        exportDBGridEhToXls(*ui->DBGridEh2, *session_.prompter);
}

void ReconciliationForm::onPrintStatement()
{
    if (refusedOnPayables())
        return;
    printPeriodStatement(session_, side_);
}

void ReconciliationForm::onCloseForm()
{
    reject();
}

void ReconciliationForm::onDesignTemplate()
{
    // Template design has no payables check, so the supplier form's template can be designed by
    // any operator.
    runReport(session_, reconciliationKind(side_).templateName, ReportAction::Design);
}

void ReconciliationForm::onDeleteStatement()
{
    if (refusedOnPayables())
        return;
    const Dataset &view = session_.dm->qcwhzbd;
    if (!view.active() || view.isEmpty())
        return;
    // The delete asks first. After deleting, the statement rows are read again before success is
    // reported.
    if (!session_.prompter->question(QStringLiteral("您确定要删除当前对账数据吗？")))
        return;
    deletePeriodStatement(session_);
    showStatementRows(session_);
    session_.prompter->message(QStringLiteral("数据删除成功！"));
}

void ReconciliationForm::onNumberStatementPages()
{
    assignStatementNumber(session_);
}

void ReconciliationForm::onArchiveStatement()
{
    if (refusedOnPayables())
        return;
    QProgressBar *bar = ui->pgg1;
    // The archive takes its rows from the statement currently open in qcwhzbd, together with the
    // party and period from the boxes.
    archivePeriodStatement(session_, side_, request(), session_.dm->qcwhzbd,
                           [bar](int minimum, int maximum, int position) {
                               bar->setRange(minimum, maximum);
                               bar->setValue(position);
                               bar->repaint();
                           });
}

void ReconciliationForm::onSearchArchive()
{
    queryArchivedStatements(session_, ui->Edit5->text(), ui->Edit6->text(), ui->Edit7->text());
}

void ReconciliationForm::onShowArchivedRows()
{
    // Clicking a head loads the rows of the head now current; with no heads the rows stay as they
    // are.
    if (session_.dm->qckhzcx.active() && !session_.dm->qckhzcx.isEmpty())
        loadArchivedRows(session_);
}

void ReconciliationForm::onRememberArchivedRow()
{
    const Dataset &rows = session_.dm->qckmxcx;
    if (!rows.active() || rows.isEmpty())
        return;
    // The iid is kept so that reloading after an edit can return to this row.
    clickedRow_ = rows.field(QStringLiteral("iid")).asInt();
    // The last clicked row of any recording grid: entering the sales line query finds it too.
    session_.CurrentRowIid = clickedRow_;
}

void ReconciliationForm::onEditArchivedRow()
{
    if (refusedOnPayables())
        return;
    const Dataset &rows = session_.dm->qckmxcx;
    if (!rows.active() || rows.isEmpty())
        return;
    // The edit dialog is created locally and run through the prompter. It shows the row's four
    // editable values, and only an mrYes result writes them.
    StatementRowEditDialog dialog(this);
    dialog.showRow(rows.field(QStringLiteral("je")).asFloat(),
                   rows.field(QStringLiteral("yfkje")).asFloat(),
                   rows.field(QStringLiteral("qkje")).asFloat(),
                   rows.field(QStringLiteral("bzsm")).asString());
    if (session_.prompter->execDialog(dialog) != mrYes)
        return;
    // The update targets the iid of the rows' current record.
    updateArchivedRow(session_, rows.field(QStringLiteral("iid")).asInt(), dialog.je(),
                      dialog.yfkje(), dialog.qkje(), dialog.bzsm());
    // The rows again, on the row last clicked.
    reloadArchivedRows(session_, clickedRow_);
}

void ReconciliationForm::onDeleteArchivedStatement()
{
    if (refusedOnPayables())
        return;
    deleteArchivedStatement(session_);
}

void ReconciliationForm::onExportArchivedRows()
{
    const Dataset &rows = session_.dm->qckmxcx;
    // The export runs only when archived rows are showing.
    if (rows.active() && !rows.isEmpty())
        exportDBGridEhToXls(*ui->DBGridEh3, *session_.prompter);
}

void ReconciliationForm::onPrintArchivedStatement()
{
    if (refusedOnPayables())
        return;
    printArchivedStatement(session_);
}

void ReconciliationForm::onNumberArchivedPages()
{
    assignArchivedStatementNumber(session_);
}

void ReconciliationForm::onPickArchiveParty()
{
    // Customers on both forms.
    const PickOutcome outcome = pickPartyMatching(
        session_, this, likeContains(ui->Edit5->text()), false, [this](const Dataset &d) {
            ui->Edit5->setText(d.field(QStringLiteral("khmc")).asString());
        });
    // Unlike onPickParty, a NoMatch puts focus back in the box on both forms.
    if (picked(outcome))
        ui->Edit6->setFocus();
    else if (outcome == PickOutcome::NoMatch)
        ui->Edit5->setFocus();
}

void ReconciliationForm::onCloseArchive()
{
    // Closes the same way as the statement tab: reject goes through done, so the datasets are
    // closed.
    reject();
}
