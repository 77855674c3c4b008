#include "documents/purchaseentrytab.h"
#include "ui_purchaseentrytab.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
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
    setEnterFlow({{u.Edit81, focusTo(u.Edit83)},         {u.Edit83, [this] { PickParty(); }},
                  {u.Edit84, focusTo(u.Edit85)},         {u.Edit85, focusTo(u.Edit86)},
                  {u.Edit86, focusTo(u.ComboBox10)},     {u.ComboBox10, focusTo(u.ComboBox11)},
                  {u.ComboBox11, focusTo(u.ComboBox12)}, {u.ComboBox12, focusTo(u.Edit88)},
                  {u.Edit88, focusTo(u.Edit87)},         {u.Edit87, [this] { PickGoodsBatch(); }},
                  {u.Edit89, focusTo(u.ComboBox13)},     {u.ComboBox13, focusTo(u.Edit90)},
                  {u.Edit90, focusTo(u.Edit91)},         {u.Edit91, focusTo(u.Edit92)},
                  {u.Edit92, focusTo(u.Edit93)},         {u.Edit93, focusTo(u.Edit95)},
                  {u.Edit95, focusTo(u.Edit97)},         {u.Edit97, focusTo(u.Edit96)},
                  {u.Edit96, focusTo(u.Edit94)},         {u.Edit94, focusTo(u.ComboBox14)},
                  {u.ComboBox14, focusTo(u.BitBtn81)}});

    Prompter &p = *session_.prompter;
    onClick(u.BitBtn112, p, [this] { BitBtn112Click(); });
    onClick(u.BitBtn79, p, [this] { BitBtn79Click(); });
    onClick(u.BitBtn82, p, [this] { BitBtn82Click(); });
    onClick(u.BitBtn107, p, [this] { BitBtn107Click(); });
    onClick(u.BitBtn81, p, [this] { BitBtn81Click(); });
    onClick(u.BitBtn80, p, [this] { BitBtn80Click(); });
    onClick(u.BitBtn106, p, [this] { BitBtn106Click(); });
    onClick(u.comjer, p, [this] { comjerClick(); });
    onClick(u.BitBtn103, p, [this] { BitBtn103Click(); });
    onClick(u.BitBtn83, p, [this] { BitBtn83Click(); });
    onClick(u.BitBtn111, p, [this] { BitBtn111Click(); });
    onClick(u.BitBtn110, p, [this] { BitBtn110Click(); });
    onClick(u.prtr, p, [this] { prtrClick(); });
    onClick(u.btnfhr, p, [this] { btnfhrClick(); });
    onClick(u.BitBtn115, p, [this] { BitBtn115Click(); });
    onClick(u.BitBtn113, p, [this] { BitBtn113Click(); });
    onClick(u.BitBtn114, p, [this] { BitBtn114Click(); });
    connect(u.DBGrid21, &QAbstractItemView::doubleClicked, this,
            [this] { guarded(*session_.prompter, [this] { DBGrid21DblClick(); }); });
}

PurchaseEntryTab::~PurchaseEntryTab() = default;

void PurchaseEntryTab::presetBiller(const QString &operatorName)
{
    setItems(ui->ComboBox10, lines_.staffNames());
    ui->ComboBox10->setEditText(operatorName);
}

void PurchaseEntryTab::BitBtn112Click()
{
    if (refusedToSalesOnly(session_))
        return;
    auto &u = *ui;
    refillUnits();
    setItems(u.ComboBox11, lines_.staffNames());
    const QString number = NextPurchaseNumber(session_);
    u.Edit82->setText(number);
    u.Edit88->setText(number);
    ResetLineEditors();
    lines_.clear();
    ReloadWorkingLines();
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

void PurchaseEntryTab::BitBtn79Click()
{
    if (refusedToSalesOnly(session_))
        return;
    PickParty();
}
void PurchaseEntryTab::BitBtn82Click()
{
    if (refusedToSalesOnly(session_))
        return;
    PickGoodsBatch();
}
void PurchaseEntryTab::BitBtn107Click()
{
    if (refusedToSalesOnly(session_))
        return;
    PickManufacturer();
}
void PurchaseEntryTab::BitBtn78Click()
{
    pickDate(ui->Edit81);
}
void PurchaseEntryTab::BitBtn109Click()
{
    pickDate(ui->Edit97);
}
void PurchaseEntryTab::BitBtn108Click()
{
    pickDate(ui->Edit96);
}
void PurchaseEntryTab::BitBtn81Click()
{
    if (refusedToSalesOnly(session_))
        return;
    AddWorkingLine();
}
void PurchaseEntryTab::BitBtn80Click()
{
    ResetLineEditors();
}
void PurchaseEntryTab::BitBtn106Click()
{
    if (refusedToSalesOnly(session_))
        return;
    DeleteWorkingLine();
}
void PurchaseEntryTab::comjerClick()
{
    ComputeLineAmount();
}

void PurchaseEntryTab::DBGrid21DblClick()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qsplsb;
    if (!q.active() || q.isEmpty())
        return;
    // Only the header comes from the line; the line editors are left as they are.
    loadHeaderFromLine();
    loadSavedHeaderExtras();
    ShowWorkingTotals();
    BitBtn103Click();
}

void PurchaseEntryTab::BitBtn103Click()
{
    if (refusedToSalesOnly(session_))
        return;
    editWorkingLine();
}

void PurchaseEntryTab::BitBtn83Click()
{
    if (refusedToSalesOnly(session_))
        return;
    if (!SavePurchaseDocument(session_, documentHeader(), [this] { prtrClick(); }))
        return;
    BitBtn112Click();
    ui->Edit83->setFocus();
}

void PurchaseEntryTab::BitBtn111Click()
{
    if (refusedToSalesOnly(session_))
        return;
    if (DeletePurchaseDocument(session_))
        BitBtn112Click();
}

void PurchaseEntryTab::BitBtn110Click()
{
    if (refusedToSalesOnly(session_))
        return;
    previewDocument();
}
void PurchaseEntryTab::prtrClick()
{
    if (refusedToSalesOnly(session_))
        return;
    printDocumentDirect();
}
void PurchaseEntryTab::btnfhrClick()
{
    if (refusedToSalesOnly(session_))
        return;
    assignPrintPages();
}
void PurchaseEntryTab::BitBtn115Click()
{
    if (refusedToSalesOnly(session_))
        return;
    designDocumentTemplate();
}

void PurchaseEntryTab::BitBtn113Click()
{
    if (refusedToSalesOnly(session_))
        return;
    LoadAdjacentDocument(Adjacent::Previous);
}

void PurchaseEntryTab::BitBtn114Click()
{
    if (refusedToSalesOnly(session_))
        return;
    LoadAdjacentDocument(Adjacent::Next);
}

void PurchaseEntryTab::OpenDocumentForEdit(const ReopenedLine &line)
{
    if (refusedToSalesOnly(session_))
        return;
    BitBtn112Click();
    loadSavedDocument(line.djh, &line, true);
}
