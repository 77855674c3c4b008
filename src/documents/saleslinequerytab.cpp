/*
 * Lists the saved lines of outbound (出库单) documents and acts on the selected line: search, reopen
 * in the sales entry tab, reprint, export, pick a customer and number reprint pages. boxes()
 * builds the single filter that both onSearch and enter use, so the listing and the lookup of a
 * remembered line agree. session_.CurrentRowIid holds the iid of the last clicked line, whether it
 * was clicked in this grid or in the sales entry grid. enter() selects that line in qdjcx when the
 * filter lists it. Enter in the salesperson box also runs the search.
 */
#include "documents/saleslinequerytab.h"
#include "ui_saleslinequerytab.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "documents/linequery.h"
#include "documents/linequerysetup.h"
#include "documents/printing.h"
#include "documents/salesentrytab.h"
#include "domain/documents/reopening.h"
#include "platform/gridexport.h"
#include "platform/guard.h"

#include <QKeyEvent>

SalesLineQueryTab::SalesLineQueryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SalesLineQueryTab>()), session_(session)
{
    ui->setupUi(this);
    setUpLineQueryGrid(ui->DBGrid2, session_, QStringLiteral("购买单位"), QStringLiteral("单据号"),
                       QStringLiteral("销售金额"));
    setUpLineQueryControls(ui->Edit12, ui->BitBtn127, ui->btnfh2);
    totals_ = new LaterTotals(*session_.prompter, ui->sb2_1, ui->sb2_3, this);

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn14, p, [this] { onSearch(); });
    onClick(ui->BitBtn15, p, [this] { onEditDocument(); });
    onClick(ui->BitBtn16, p, [this] { onReprintDocument(); });
    onClick(ui->BitBtn17, p, [this] { onExportLines(); });
    onClick(ui->BitBtn127, p, [this] { onPickCustomer(); });
    onClick(ui->btnfh2, p, [this] { onNumberReprintPages(); });
    connect(ui->DBGrid2, &QAbstractItemView::clicked, this,
            [this] { guarded(*session_.prompter, [this] { onRememberLine(); }); });
    // The tab filters ComboBox8's own events; see eventFilter.
    ui->ComboBox8->installEventFilter(this);
}

SalesLineQueryTab::~SalesLineQueryTab() = default;

bool SalesLineQueryTab::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the salesperson box runs the query.
    if (watched == ui->ComboBox8 && event->type() == QEvent::KeyPress) {
        // Return and Enter are consumed after the search runs, so the combo box does not handle
        // them too. Every other event passes to QWidget's filter.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(*session_.prompter, [this] { onSearch(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

LineQueryFilter SalesLineQueryTab::boxes() const
{
    LineQueryFilter f;
    f.kind = QStringLiteral("出库单");
    f.party = ui->Edit12->text();
    f.number = ui->Edit11->text();
    f.goods = ui->Edit13->text();
    f.dateFrom = ui->Edit14->text();
    f.dateTo = ui->Edit15->text();
    // Only the sales query filters by salesman, using the combo's current text as it stands.
    f.salesman = ui->ComboBox8->currentText();
    f.order = sortRadio({ui->px1, ui->px2, ui->px3, ui->px4});
    return f;
}

void SalesLineQueryTab::onSearch()
{
    totals_->show(session_.dm->democnn, queryDocumentLines(*session_.dm, boxes()));
}

void SalesLineQueryTab::enter()
{
    onSearch();
    // Only a listed line is looked for, so a line that is not listed (or none clicked yet) costs
    // no reading of the rest of the list; a listed one is read up to.
    Dataset holds(session_.dm->democnn, QStringLiteral("line query holds"));
    // With the same filter, lineQueryHolds counts how many listed lines have the remembered iid,
    // and returns the count in the field lines.
    lineQueryHolds(boxes(), session_.CurrentRowIid).openIn(holds);
    const bool listed = holds.field(QStringLiteral("lines")).asInt() > 0;
    holds.close();
    Dataset &q = session_.dm->qdjcx;
    const int iid = q.fieldIndex(QStringLiteral("iid"));
    // A negative index means qdjcx has no iid column.
    if (!listed || iid < 0)
        return;
    // Rows are read until the first null iid. For example, with the remembered iid on row 2, rows
    // 0 and 1 are compared and then setRecNo(2) selects it.
    Field v;
    for (int row = 0; !(v = q.value(row, iid)).isNull(); ++row)
        if (v.asInt() == session_.CurrentRowIid) {
            q.setRecNo(row);
            return;
        }
}

void SalesLineQueryTab::presetQuery(const QString &from, const QString &to)
{
    ui->Edit14->setText(from);
    ui->Edit15->setText(to);
    ui->Edit11->clear();
    ui->Edit12->clear();
    ui->Edit13->clear();
}

QComboBox *SalesLineQueryTab::salespersonBox() const
{
    // The sales entry tab gets this box through setStaffDropDowns and refills it with staff at
    // each new document.
    return ui->ComboBox8;
}

void SalesLineQueryTab::setEntryTab(SalesEntryTab *tab, std::function<void(QWidget *)> showPage)
{
    entryTab_ = tab;
    showPage_ = std::move(showPage);
}

void SalesLineQueryTab::onEditDocument()
{
    // Nothing happens when no outbound line is selected or the entry tab is unset or destroyed.
    // The page is raised through showPage_ before the document is loaded.
    const auto line = selectedQueryLine(session_, QStringLiteral("出库单"));
    if (!line || !entryTab_)
        return;
    if (showPage_)
        showPage_(entryTab_);
    entryTab_->openDocumentForEdit(*line);
}

void SalesLineQueryTab::onReprintDocument()
{
    reprintDocument(session_, EntryTab::Sales);
}

void SalesLineQueryTab::onNumberReprintPages()
{
    assignSavedPrintPages(session_);
}

void SalesLineQueryTab::onExportLines()
{
    exportDBGridEhToXls(*ui->DBGrid2, *session_.prompter);
}

void SalesLineQueryTab::onPickCustomer()
{
    // The flags are the reverse of the purchase query's supplier pick.
    pickQueryParty(session_, ui->Edit12, ui->Edit11, false, true);
}

void SalesLineQueryTab::onRememberLine()
{
    // The iid is stored only when qdjcx is open and has rows, so a click on an empty list keeps
    // the earlier value for enter().
    const Dataset &q = session_.dm->qdjcx;
    if (q.active() && !q.isEmpty())
        session_.CurrentRowIid = q.field(QStringLiteral("iid")).asInt();
}
