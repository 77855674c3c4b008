/*
 * Runs the sales document entry screen on top of EntryTabBase. The constructor binds every header,
 * line and total widget to a role through bindControls, sets the Enter order, and connects the
 * buttons, the blank-form menu and the grid. A document starts in onNewDocument, which gives it a
 * fresh number, clears the boxes and empties the working lines. Line handlers then add, clear,
 * delete or edit working lines, and onSaveDocument or onDeleteDocument ends it and prepares the
 * next number. Both kind radios lead to onNewDocument, which selects rrb7 again. A clicked line's
 * iid goes into session_.CurrentRowIid for the sales line query.
 */
#include "documents/salesentrytab.h"
#include "ui_salesentrytab.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"
#include "documents/blankforms.h"
#include "documents/printing.h"
#include "documents/workinglineedit.h"
#include "domain/accounts/receipts.h"
#include "domain/documents/posting.h"
#include "domain/numbering.h"
#include "platform/guard.h"
#include "platform/numerickeyfilter.h"

#include <QCursor>
#include <QMenu>

SalesEntryTab::SalesEntryTab(Session &session, QWidget *parent)
    : EntryTabBase(session, WorkingLines::Kind::Sales, parent),
      ui(std::make_unique<Ui::SalesEntryTab>())
{
    ui->setupUi(this);
    auto &u = *ui;
    // Each field names the widget that plays that role for the EntryTabBase helpers called below,
    // such as pickDocumentParty and addWorkingLine.
    bindControls({.date = u.Edit1,
                  .number = u.Edit2,
                  .party = u.Edit3,
                  .phone = u.Edit4,
                  .address = u.Edit5,
                  .remark = u.Edit51,
                  .manualNumber = u.Edit74,
                  .biller = u.ComboBox2,
                  .salesperson = u.ComboBox4,
                  .storage = u.ComboBox5,
                  .model = u.Edit6,
                  .name = u.Edit7,
                  .unit = u.ComboBox1,
                  .price = u.Edit8,
                  .quantity = u.Edit9,
                  .amount = u.Edit10,
                  .maker = u.Edit32,
                  .batch = u.Edit36,
                  .madeOn = u.Edit73,
                  .expiry = u.Edit37,
                  .licence = u.Edit33,
                  .certificate = u.ComboBox6,
                  .received = u.Edit57,
                  .dateButton = u.BitBtn6,
                  .partyButton = u.BitBtn7,
                  .modelButton = u.BitBtn8,
                  .makerButton = u.BitBtn36,
                  .madeOnButton = u.BitBtn71,
                  .expiryButton = u.BitBtn37,
                  .grid = u.DBGrid1,
                  .totalQuantity = u.sb1p1,
                  .totalAmount = u.sb1p3,
                  .save = u.BitBtn2},
                 QStringLiteral("销售金额"));
    for (QLineEdit *box : {u.Edit8, u.Edit9, u.Edit57})
        NumericKeyFilter::install(box);

    // After the pick, focus moves to the phone box, so Enter on the party box both picks a party
    // and moves on.
    const auto pickParty = [this] {
        pickDocumentParty();
        ui->Edit4->setFocus();
    };
    // After the pick, focus moves to the batch box, so Enter continues the line.
    const auto pickManufacturer = [this] {
        pickLineManufacturer();
        ui->Edit36->setFocus();
    };
    // Enter walks the boxes in entry order; the manual number and the production date are
    // reached by mouse or Tab only.
    setEnterFlow({{u.Edit1, focusTo(u.Edit3)},         {u.Edit3, pickParty},
                  {u.Edit4, focusTo(u.Edit5)},         {u.Edit5, focusTo(u.Edit51)},
                  {u.Edit51, focusTo(u.ComboBox2)},    {u.ComboBox2, focusTo(u.ComboBox4)},
                  {u.ComboBox4, focusTo(u.ComboBox5)}, {u.ComboBox5, focusTo(u.Edit6)},
                  {u.Edit57, focusTo(u.Edit6)},        {u.Edit6, [this] { pickLineGoodsBatch(); }},
                  {u.Edit7, focusTo(u.ComboBox1)},     {u.ComboBox1, focusTo(u.Edit8)},
                  {u.Edit8, focusTo(u.Edit9)},         {u.Edit9, focusTo(u.Edit10)},
                  {u.Edit10, focusTo(u.Edit32)},       {u.Edit32, pickManufacturer},
                  {u.Edit36, focusTo(u.Edit37)},       {u.Edit73, focusTo(u.Edit37)},
                  {u.Edit37, focusTo(u.Edit33)},       {u.Edit33, focusTo(u.ComboBox6)},
                  {u.ComboBox6, focusTo(u.BitBtn5)}});

    // Each button, menu action and grid signal runs its handler through the session's prompter, by
    // onClick or guarded.
    Prompter &p = *session_.prompter;
    onClick(u.BitBtn9, p, [this] { onNewDocument(); });
    // Selecting either kind radio starts a new document.
    onSelected(u.rrb7, p, [this] { onChooseOutbound(); });
    onSelected(u.rrb8, p, [this] { onChooseInbound(); });
    onClick(u.BitBtn7, p, [this] { onPickParty(); });
    onClick(u.BitBtn8, p, [this] { onPickGoodsBatch(); });
    onClick(u.BitBtn36, p, [this] { onPickManufacturer(); });
    onClick(u.BitBtn5, p, [this] { onConfirmLine(); });
    onClick(u.BitBtn1, p, [this] { onClearLine(); });
    onClick(u.BitBtn13, p, [this] { onDeleteLine(); });
    onClick(u.comje, p, [this] { onComputeLineAmount(); });
    onClick(u.BitBtn12, p, [this] { onEditLineHidden(); });
    onClick(u.BitBtn2, p, [this] { onSaveDocument(); });
    onClick(u.BitBtn4, p, [this] { onDeleteDocument(); });
    onClick(u.BitBtn3, p, [this] { onPreviewDocument(); });
    onClick(u.prt, p, [this] { onPrintDocument(); });
    onClick(u.btnfh, p, [this] { onNumberLinePages(); });
    onClick(u.BitBtn31, p, [this] { onDesignTemplate(); });
    onClick(u.BitBtn76, p, [this] { onShowBlankFormMenu(); });
    onClick(u.BitBtn10, p, [this] { onPreviousDocument(); });
    onClick(u.BitBtn11, p, [this] { onNextDocument(); });
    // The menu is a child of this tab; its actions carry the object names pop2, N1 and N2.
    blankFormMenu_ = new QMenu(this);
    blankFormMenu_->setObjectName(QStringLiteral("pop2"));
    printBlankFormAction_ = blankFormMenu_->addAction(QStringLiteral("空白报表打印"));
    printBlankFormAction_->setObjectName(QStringLiteral("N1"));
    designBlankFormAction_ = blankFormMenu_->addAction(QStringLiteral("空白表格设计"));
    designBlankFormAction_->setObjectName(QStringLiteral("N2"));
    connect(printBlankFormAction_, &QAction::triggered, this,
            [this] { guarded(*session_.prompter, [this] { onPrintBlankForm(); }); });
    connect(designBlankFormAction_, &QAction::triggered, this,
            [this] { guarded(*session_.prompter, [this] { onDesignBlankForm(); }); });
    // A single click only records the row's iid; a double click loads the line into the editors
    // through onEditLine.
    connect(u.DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        guarded(*session_.prompter, [&] { onSelectLine(index); });
    });
    connect(u.DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { guarded(*session_.prompter, [this] { onEditLine(); }); });
}

SalesEntryTab::~SalesEntryTab() = default;

// Each call replaces the earlier list. Entries are QPointers, so a destroyed box becomes null, and
// onNewDocument skips it.
void SalesEntryTab::setStaffDropDowns(const QList<QComboBox *> &boxes)
{
    otherStaffLists_.clear();
    for (QComboBox *b : boxes)
        otherStaffLists_ << b;
}

void SalesEntryTab::presetAtStart(const QString &today, const QString &operatorName)
{
    ui->Edit37->setText(today);
    ui->ComboBox6->setEditText(QString());
    ui->ComboBox2->setEditText(operatorName);
    ui->Edit1->setText(today);
}

void SalesEntryTab::limitToOutbound()
{
    // The radio is selected already, so its click handler is run once here by hand.
    ui->rrb7->setChecked(true);
    onChooseOutbound();
    // Hidden controls are disabled too: no key or shortcut selects them.
    ui->rrb8->hide();
    ui->rrb8->setEnabled(false);
}

void SalesEntryTab::onNewDocument()
{
    auto &u = *ui;
    // The tab always works as an outbound tab.
    u.rrb7->setChecked(true);
    // The units and the staff lists are refilled at every new document. The same staff names go to
    // the biller and salesperson boxes and to every box registered by setStaffDropDowns.
    refillUnits();
    const QStringList staff = lines_.staffNames();
    for (QComboBox *box : {u.ComboBox2, u.ComboBox4})
        setItems(box, staff);
    for (QComboBox *box : otherStaffLists_)
        if (box)
            setItems(box, staff);

    // With numbering by entry date, an empty date box is first set to today, so the number is
    // always made for a date. For example, an empty Edit1 gets today's text, and
    // nextSalesNumberForDate is then asked for that text.
    const bool numberByDate = session_.settings->numberByEntryDate;
    if (numberByDate && u.Edit1->text().isEmpty())
        u.Edit1->setText(dateText(session_.today()));
    const QString number = numberByDate ? nextSalesNumberForDate(session_, u.Edit1->text())
                                        : nextSalesNumber(session_);
    u.Edit2->setText(number);
    // The manual number starts equal to the generated number.
    u.Edit74->setText(number);
    for (QLineEdit *box : {u.Edit73, u.Edit37, u.Edit3, u.Edit4, u.Edit5, u.Edit6, u.Edit7, u.Edit8,
                           u.Edit9, u.Edit10})
        box->clear();
    clearText(u.ComboBox6);
    clearText(u.ComboBox1);
    // The biller becomes the last biller kept in settings, not the operator preset by
    // presetAtStart.
    u.ComboBox2->setEditText(session_.settings->lastBiller);
    u.Edit57->clear();
    u.Edit51->clear();
    // Totals, line editors and working lines are cleared before focus goes to the party box.
    clearTotals();
    clearLineEditors();
    emptyWorkingLines();
    focusPartyForNewDocument();
}

void SalesEntryTab::onChooseOutbound()
{
    // The party caption is set before the new document starts and the received caption after it.
    ui->Label3->setText(QStringLiteral("购货单位"));
    onNewDocument();
    ui->Label75->setText(QStringLiteral("已收款金额"));
}

void SalesEntryTab::onChooseInbound()
{
    // A new document selects rrb7 again: the tab stays outbound.
    onNewDocument();
    // Only the received caption reflects the inbound choice; Label3 keeps its last text.
    ui->Label75->setText(QStringLiteral("已付款金额"));
}

void SalesEntryTab::onPickParty()
{
    pickDocumentParty();
}
void SalesEntryTab::onPickGoodsBatch()
{
    pickLineGoodsBatch();
}
void SalesEntryTab::onPickManufacturer()
{
    pickLineManufacturer();
}
void SalesEntryTab::onPickDate()
{
    pickDate(ui->Edit1);
}
void SalesEntryTab::onPickProductionDate()
{
    pickDate(ui->Edit73);
}
void SalesEntryTab::onPickExpiryDate()
{
    pickDate(ui->Edit37);
}
void SalesEntryTab::onConfirmLine()
{
    addWorkingLine();
}
void SalesEntryTab::onClearLine()
{
    resetLineEditors();
}
void SalesEntryTab::onDeleteLine()
{
    deleteWorkingLine();
}
void SalesEntryTab::onComputeLineAmount()
{
    computeLineAmount();
}

void SalesEntryTab::onSelectLine(const QModelIndex &index)
{
    Dataset &q = session_.dm->qsplsb;
    if (!q.active() || q.isEmpty())
        return;
    // An invalid index falls back to the record qsplsb is currently on.
    const int row = index.isValid() ? index.row() : q.recNo();
    clickedLine_ = q.value(row, q.fieldIndex(QStringLiteral("iid"))).asInt();
    // The last clicked row of any recording grid: entering the sales line query finds it too.
    session_.CurrentRowIid = clickedLine_;
}

void SalesEntryTab::onEditLine()
{
    Dataset &q = session_.dm->qsplsb;
    if (!q.active() || q.isEmpty())
        return;
    auto &u = *ui;
    const auto text = [&q](const char *field) { return q.field(QLatin1String(field)).asString(); };
    // The document kind is read from the current record before the header and editors are reloaded
    // from that record. The salesperson then comes from ywy and the storage condition from ylk.
    const QString djlx = text("djlx");
    loadHeaderFromLine();
    showLineInEditors(q, q.recNo());
    u.ComboBox4->setEditText(text("ywy"));
    u.ComboBox5->setEditText(text("ylk"));

    // An inbound line starts a new, outbound document: the working table is emptied.
    if (djlx == QStringLiteral("出库单"))
        u.rrb7->setChecked(true);
    else if (djlx == QStringLiteral("入库单"))
        u.rrb8->setChecked(true);
    // When qsplsb no longer holds a line here, the number box is cleared instead of read.
    u.Edit2->setText(q.active() && !q.isEmpty() ? text("djh") : QString());

    loadSavedHeaderExtras();
    // This runs after Edit2 is set, because the received amount is looked up by that document
    // number and then shown through generalFormat.
    u.Edit57->setText(generalFormat(amountBookedAgainst(session_, u.Edit2->text())));
    showWorkingTotals();
    // Ends by opening the line-edit dialog on the current line.
    onEditLineHidden();
}

void SalesEntryTab::onEditLineHidden()
{
    editCurrentLine();
}

void SalesEntryTab::onSaveDocument()
{
    // When saveSalesDocument reports failure, the entered document stays on screen. It is given
    // the print action as a callback.
    if (!saveSalesDocument(
            session_, documentHeader(), [this] { onPrintDocument(); }, true))
        return;
    onNewDocument();
    ui->Edit57->clear();
}

void SalesEntryTab::onDeleteDocument()
{
    if (!deleteSalesDocument(session_))
        return;
    auto &u = *ui;
    // Unlike onNewDocument, the next number here always comes from nextSalesNumber, even with
    // numbering by entry date, and the date is reset to today.
    const QString number = nextSalesNumber(session_);
    u.Edit2->setText(number);
    u.Edit74->setText(number);
    u.Edit1->setText(dateText(session_.today()));
    // The biller, salesperson, storage condition and batch editors keep their contents.
    for (QLineEdit *box :
         {u.Edit3, u.Edit4, u.Edit5, u.Edit6, u.Edit7, u.Edit8, u.Edit9, u.Edit10, u.Edit51})
        box->clear();
    u.ComboBox1->setEditText(QString());
    // What was received belonged to the deleted document.
    u.Edit57->clear();
    u.Edit1->setFocus();
    clearTotals();
}

void SalesEntryTab::onPreviewDocument()
{
    previewCurrentDocument();
}
void SalesEntryTab::onPrintDocument()
{
    printCurrentDocument();
}
void SalesEntryTab::onNumberLinePages()
{
    numberCurrentPages();
}
void SalesEntryTab::onDesignTemplate()
{
    designCurrentTemplate();
}
void SalesEntryTab::onShowBlankFormMenu()
{
    // The menu opens at the mouse position.
    blankFormMenu_->popup(QCursor::pos());
}

void SalesEntryTab::onPrintBlankForm()
{
    // The blank form is printed from the current entryDocument values.
    EntryDocument d = entryDocument();
    printBlankForm(session_, d);
}

void SalesEntryTab::onDesignBlankForm()
{
    designBlankForm(session_);
}

void SalesEntryTab::onPreviousDocument()
{
    // Previous and next share loadAdjacentDocument and differ only in the direction passed.
    loadAdjacentDocument(Adjacent::Previous);
}

void SalesEntryTab::onNextDocument()
{
    loadAdjacentDocument(Adjacent::Next);
}

void SalesEntryTab::resetForDocumentType(const QString &djlx)
{
    // The kind radio starts a new document first; rrb7 is already selected, so its action is run
    // here, while selecting rrb8 runs its own.
    if (djlx == QStringLiteral("出库单")) {
        ui->rrb7->setChecked(true);
        onChooseOutbound();
    } else if (djlx == QStringLiteral("入库单")) {
        ui->rrb8->setChecked(true);
    }
}

void SalesEntryTab::openDocumentForEdit(const ReopenedLine &line)
{
    // onNewDocument runs first, so the saved document loads into cleared boxes. Selecting rrb7
    // there may run onChooseOutbound, which sets Label3 to 购货单位. For that reason 客户名称 is set
    // afterwards.
    onNewDocument();
    ui->Label3->setText(QStringLiteral("客户名称"));
    loadSavedDocument(line.djh, &line, true);
}
