/*
 * Lists the saved lines of inbound (入库单) documents and acts on the selected line: search, reopen
 * in the purchase entry tab, reprint, export to Excel, pick a supplier, and number the pages for a
 * reprint. The constructor connects each button to its handler through onClick with the session's
 * prompter. Each button handler first calls refusedToSalesOnly and does nothing when it refuses. A
 * search builds a LineQueryFilter from the boxes and hands the result to totals_, which fills the
 * status panel's quantity and amount. 修改 does nothing until setEntryTab has given it a tab.
 */
#include "documents/purchaselinequerytab.h"
#include "ui_purchaselinequerytab.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "documents/linequery.h"
#include "documents/linequerysetup.h"
#include "documents/printing.h"
#include "documents/purchaseentrytab.h"
#include "domain/documents/reopening.h"
#include "domain/rights.h"
#include "platform/gridexport.h"
#include "platform/guard.h"

PurchaseLineQueryTab::PurchaseLineQueryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PurchaseLineQueryTab>()), session_(session)
{
    ui->setupUi(this);
    // The party, number and amount captions are the purchase ones; the sales query passes 购买单位,
    // 单据号 and 销售金额 instead.
    setUpLineQueryGrid(ui->DBGridEh1, session_, QStringLiteral("供应商单位"),
                       QStringLiteral("入库单号"), QStringLiteral("入库金额"));
    setUpLineQueryControls(ui->Edit99, ui->BitBtn128, ui->btnfh2r);
    totals_ = new LaterTotals(*session_.prompter, ui->sb2r_1, ui->sb2r_3, this);

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn116, p, [this] { onSearch(); });
    onClick(ui->BitBtn117, p, [this] { onEditDocument(); });
    onClick(ui->BitBtn118, p, [this] { onReprintDocument(); });
    onClick(ui->BitBtn119, p, [this] { onExportLines(); });
    onClick(ui->BitBtn128, p, [this] { onPickSupplier(); });
    onClick(ui->btnfh2r, p, [this] { onNumberReprintPages(); });
}

PurchaseLineQueryTab::~PurchaseLineQueryTab() = default;

void PurchaseLineQueryTab::onSearch()
{
    if (refusedToSalesOnly(session_))
        return;
    LineQueryFilter f;
    f.kind = QStringLiteral("入库单");
    f.party = ui->Edit99->text();
    f.number = ui->Edit98->text();
    f.goods = ui->Edit100->text();
    f.dateFrom = ui->Edit101->text();
    f.dateTo = ui->Edit102->text();
    // The sort order is taken from whichever of the four rbpx radios is selected.
    f.order = sortRadio({ui->rbpx1, ui->rbpx2, ui->rbpx3, ui->rbpx4});
    totals_->show(session_.dm->democnn, queryDocumentLines(*session_.dm, f));
}

void PurchaseLineQueryTab::presetQuery(const QString &from, const QString &to)
{
    ui->Edit101->setText(from);
    ui->Edit102->setText(to);
    ui->Edit99->clear();
    ui->Edit98->clear();
    ui->Edit100->clear();
}

void PurchaseLineQueryTab::setEntryTab(PurchaseEntryTab *tab,
                                       std::function<void(QWidget *)> showPage)
{
    entryTab_ = tab;
    showPage_ = std::move(showPage);
}

void PurchaseLineQueryTab::onEditDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    // Nothing happens when no inbound line is selected, when setEntryTab was never called, or when
    // the entry tab has been destroyed, since the QPointer is then null.
    const auto line = selectedQueryLine(session_, QStringLiteral("入库单"));
    if (!line || !entryTab_)
        return;
    // The page is raised before the document is loaded, and through showPage_ rather than its
    // start action.
    if (showPage_)
        showPage_(entryTab_);
    entryTab_->openDocumentForEdit(*line);
}

void PurchaseLineQueryTab::onReprintDocument()
{
    if (refusedToSalesOnly(session_))
        return;
    reprintDocument(session_, EntryTab::Purchase);
}

void PurchaseLineQueryTab::onNumberReprintPages()
{
    if (refusedToSalesOnly(session_))
        return;
    assignSavedPrintPages(session_);
}

void PurchaseLineQueryTab::onExportLines()
{
    if (refusedToSalesOnly(session_))
        return;
    exportDBGridEhToXls(*ui->DBGridEh1, *session_.prompter);
}

void PurchaseLineQueryTab::onPickSupplier()
{
    if (refusedToSalesOnly(session_))
        return;
    // A supplier that matches nothing leaves the box without a word.
    pickQueryParty(session_, ui->Edit99, ui->Edit98, true, false);
}
