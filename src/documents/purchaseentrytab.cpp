/*
 * The purchase entry tab maps its generated form onto the shared EntryTabBase roles, sets the
 * Enter order and wires each button to a handler. Most handlers first call refusedToSalesOnly and
 * return when it refuses. The date pickers, clearing the line, computing the amount and presetting
 * the biller do not check it. Saving or deleting a document starts a fresh one only on success. A
 * reopened line is loaded into a fresh document.
 */
#include "documents/purchaseentrytab.h"
#include "ui_purchaseentrytab.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/values.h"
#include "domain/documents/posting.h"
#include "domain/numbering.h"
#include "domain/rights.h"
#include "platform/guard.h"

PurchaseEntryTab::PurchaseEntryTab(Session &session, QWidget *parent)
    : EntryTabBase(session, WorkingLines::Kind::Purchase, parent),
      ui(std::make_unique<Ui::PurchaseEntryTab>())
{
    ui->setupUi(this);
    auto &u = *ui;
    // received is null because this tab has no received-amount box, and "入库金额" is the title of the
    // grid's amount column.
    bindControls({.date = u.Edit81,
                  .number = u.Edit82,
                  .party = u.Edit83,
                  .phone = u.Edit84,
                  .address = u.Edit85,
                  .remark = u.Edit86,
                  .manualNumber = u.Edit88,
                  .biller = u.ComboBox10,
                  .salesperson = u.ComboBox11,
                  .storage = u.ComboBox12,
                  .model = u.Edit87,
                  .name = u.Edit89,
                  .unit = u.ComboBox13,
                  .price = u.Edit90,
                  .quantity = u.Edit91,
                  .amount = u.Edit92,
                  .maker = u.Edit93,
                  .batch = u.Edit95,
                  .madeOn = u.Edit97,
                  .expiry = u.Edit96,
                  .licence = u.Edit94,
                  .certificate = u.ComboBox14,
                  .received = nullptr,
                  .dateButton = u.BitBtn78,
                  .partyButton = u.BitBtn79,
                  .modelButton = u.BitBtn82,
                  .makerButton = u.BitBtn107,
                  .madeOnButton = u.BitBtn109,
                  .expiryButton = u.BitBtn108,
                  .grid = u.DBGrid21,
                  .totalQuantity = u.sb1rp1,
                  .totalAmount = u.sb1rp3,
                  .save = u.BitBtn83},
                 QStringLiteral("入库金额"));

    // Enter walks the boxes in entry order, the production date between batch and expiry.
    setEnterFlow(
        {{u.Edit81, focusTo(u.Edit83)},         {u.Edit83, [this] { pickDocumentParty(); }},
         {u.Edit84, focusTo(u.Edit85)},         {u.Edit85, focusTo(u.Edit86)},
         {u.Edit86, focusTo(u.ComboBox10)},     {u.ComboBox10, focusTo(u.ComboBox11)},
         {u.ComboBox11, focusTo(u.ComboBox12)}, {u.ComboBox12, focusTo(u.Edit88)},
         {u.Edit88, focusTo(u.Edit87)},         {u.Edit87, [this] { pickLineGoodsBatch(); }},
         {u.Edit89, focusTo(u.ComboBox13)},     {u.ComboBox13, focusTo(u.Edit90)},
         {u.Edit90, focusTo(u.Edit91)},         {u.Edit91, focusTo(u.Edit92)},
         {u.Edit92, focusTo(u.Edit93)},         {u.Edit93, focusTo(u.Edit95)},
         {u.Edit95, focusTo(u.Edit97)},         {u.Edit97, focusTo(u.Edit96)},
         {u.Edit96, focusTo(u.Edit94)},         {u.Edit94, focusTo(u.ComboBox14)},
         {u.ComboBox14, focusTo(u.BitBtn81)}});

    // Every button goes through onClick with the session's prompter. The grid's double click is
    // wrapped in guarded with the same prompter.
    Prompter &p = *session_.prompter;
    onClick(u.BitBtn112, p, [this] { onNewDocument(); });
    onClick(u.BitBtn79, p, [this] { onPickParty(); });
    onClick(u.BitBtn82, p, [this] { onPickGoodsBatch(); });
    onClick(u.BitBtn107, p, [this] { onPickManufacturer(); });
    onClick(u.BitBtn81, p, [this] { onConfirmLine(); });
    onClick(u.BitBtn80, p, [this] { onClearLine(); });
    onClick(u.BitBtn106, p, [this] { onDeleteLine(); });
    onClick(u.comjer, p, [this] { onComputeLineAmount(); });
    // BitBtn103 opens the line edit straight away. A double click on the grid runs onEditLine,
    // which loads the header and totals first and then calls the same handler.
    onClick(u.BitBtn103, p, [this] { onEditLineHidden(); });
    onClick(u.BitBtn83, p, [this] { onSaveDocument(); });
    onClick(u.BitBtn111, p, [this] { onDeleteDocument(); });
    onClick(u.BitBtn110, p, [this] { onPreviewDocument(); });
    onClick(u.prtr, p, [this] { onPrintDocument(); });
    onClick(u.btnfhr, p, [this] { onNumberLinePages(); });
    onClick(u.BitBtn115, p, [this] { onDesignTemplate(); });
    onClick(u.BitBtn113, p, [this] { onPreviousDocument(); });
    onClick(u.BitBtn114, p, [this] { onNextDocument(); });
    connect(u.DBGrid21, &QAbstractItemView::doubleClicked, this,
            [this] { guarded(*session_.prompter, [this] { onEditLine(); }); });
}

PurchaseEntryTab::~PurchaseEntryTab() = default;

// setItems leaves the list's text empty, so the operator's name has to be set after it.
void PurchaseEntryTab::presetBiller(const QString &operatorName)
{
    setItems(ui->ComboBox10, lines_.staffNames());
    ui->ComboBox10->setEditText(operatorName);
}

void PurchaseEntryTab::onNewDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    auto &u = *ui;
    // The unit and salesperson lists are refilled before the boxes are cleared; clearText below
    // empties only their shown text.
    refillUnits();
    setItems(u.ComboBox11, lines_.staffNames());
    // The new purchase number goes into both the number box and the manual-number box.
    const QString number = nextPurchaseNumber(session_);
    u.Edit82->setText(number);
    u.Edit88->setText(number);
    // Line editors, working lines and totals are emptied before the header boxes, so an old line's
    // totals do not stay on screen.
    clearLineEditors();
    emptyWorkingLines();
    clearTotals();
    u.Edit81->setText(dateText(session_.today()));
    // The biller stays: it is the operator who logged in.
    for (QLineEdit *box : {u.Edit83, u.Edit84, u.Edit85, u.Edit86, u.Edit87, u.Edit89, u.Edit90,
                           u.Edit91, u.Edit92, u.Edit93, u.Edit95, u.Edit96, u.Edit97, u.Edit94})
        box->clear();
    for (QComboBox *box : {u.ComboBox11, u.ComboBox12, u.ComboBox13, u.ComboBox14})
        clearText(box);
    focusPartyForNewDocument();
}

void PurchaseEntryTab::onPickParty()
{
    if (refusedToSalesOnly(session_))
        return;
    pickDocumentParty();
}
void PurchaseEntryTab::onPickGoodsBatch()
{
    if (refusedToSalesOnly(session_))
        return;
    pickLineGoodsBatch();
}
void PurchaseEntryTab::onPickManufacturer()
{
    if (refusedToSalesOnly(session_))
        return;
    pickLineManufacturer();
}
void PurchaseEntryTab::onPickDate()
{
    pickDate(ui->Edit81);
}
void PurchaseEntryTab::onPickProductionDate()
{
    pickDate(ui->Edit97);
}
void PurchaseEntryTab::onPickExpiryDate()
{
    pickDate(ui->Edit96);
}
void PurchaseEntryTab::onConfirmLine()
{
    if (refusedToSalesOnly(session_))
        return;
    addWorkingLine();
}
void PurchaseEntryTab::onClearLine()
{
    resetLineEditors();
}
void PurchaseEntryTab::onDeleteLine()
{
    if (refusedToSalesOnly(session_))
        return;
    deleteWorkingLine();
}
void PurchaseEntryTab::onComputeLineAmount()
{
    computeLineAmount();
}

void PurchaseEntryTab::onEditLine()
{
    if (refusedToSalesOnly(session_))
        return;
    // Nothing to edit while qsplsb is closed or has no rows.
    Dataset &q = session_.dm->qsplsb;
    if (!q.active() || q.isEmpty())
        return;
    // Only the header comes from the line; the line editors are left as they are.
    loadHeaderFromLine();
    loadSavedHeaderExtras();
    // Totals are refreshed before the dialog opens, and editCurrentLine refreshes them again after
    // an edit.
    showWorkingTotals();
    onEditLineHidden();
}

void PurchaseEntryTab::onEditLineHidden()
{
    if (refusedToSalesOnly(session_))
        return;
    editCurrentLine();
}

void PurchaseEntryTab::onSaveDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    // Printing during the save goes through onPrintDocument, so it passes the same rights check.
    // When the save fails, the header, the lines and the focus stay as they were.
    if (!savePurchaseDocument(
            session_, documentHeader(), [this] { onPrintDocument(); }, true))
        return;
    // A successful save clears the tab for the next document, and the focus goes back to the
    // supplier box.
    onNewDocument();
    ui->Edit83->setFocus();
}

void PurchaseEntryTab::onDeleteDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    // A new document follows only when deletePurchaseDocument returns true; otherwise the shown
    // document stays.
    if (deletePurchaseDocument(session_))
        onNewDocument();
}

void PurchaseEntryTab::onPreviewDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    previewCurrentDocument();
}
void PurchaseEntryTab::onPrintDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    printCurrentDocument();
}
void PurchaseEntryTab::onNumberLinePages()
{
    if (refusedToSalesOnly(session_))
        return;
    numberCurrentPages();
}
void PurchaseEntryTab::onDesignTemplate()
{
    if (refusedToSalesOnly(session_))
        return;
    designCurrentTemplate();
}

void PurchaseEntryTab::onPreviousDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    // Stepping is refused like the other document actions; loadAdjacentDocument finds the
    // neighbouring saved document.
    loadAdjacentDocument(Adjacent::Previous);
}

void PurchaseEntryTab::onNextDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    loadAdjacentDocument(Adjacent::Next);
}

void PurchaseEntryTab::openDocumentForEdit(const ReopenedLine &line)
{
    if (refusedToSalesOnly(session_))
        return;
    // The tab is emptied first, so the saved document loads into clean boxes and an empty working
    // table. Passing &line makes the header show this line rather than the first working line.
    // full adds the salesperson and the storage condition.
    onNewDocument();
    loadSavedDocument(line.djh, &line, true);
}
