/*
 * A tab widget that lists saved document lines on the shared dataset qdzcx and shows their totals
 * through LaterTotals. It prints one statement per party for what is listed. onSearch records its
 * filter in listed_; the print and the header query use that filter, or the current boxes when
 * nothing has been searched yet. Switching between outbound and inbound retitles the party column
 * and closes the list, so a list of one kind never stays under the other kind's title.
 */
#include "accounts/batchstatementtab.h"
#include "ui_batchstatementtab.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "documents/blankforms.h"
#include "domain/admin/operators.h"
#include "domain/rights.h"
#include "platform/datepickerfield.h"
#include "platform/gridexport.h"
#include "platform/guard.h"

#include <QCursor>
#include <QMenu>

namespace
{

// The party column, the only one whose title changes between customer and supplier.
const QString PartyField = QStringLiteral("khmc");

} // namespace

BatchStatementTab::BatchStatementTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::BatchStatementTab>()), session_(session)
{
    ui->setupUi(this);
    DataGrid *grid = ui->DBGridqmr;
    grid->setSerialColumn(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Field, title and width of each column, in display order.
    grid->setColumns({
        {"drq", "日期", 90},       {"djh", "单据号", 130},    {PartyField, "购买单位", 160},
        {"khdh", "电话", 100},     {"khdz", "地址", 160},     {"spmc", "商品名称", 150},
        {"xhgg", "规格", 100},     {"dw", "单位", 50},        {"scrq", "生产日期", 90},
        {"yxrq", "有效日期", 90},  {"sccj", "生产厂家", 150}, {"jx", "生产许可证号", 120},
        {"ylk", "储运方式", 80},   {"djlx", "单据类型", 70},  {"ywy", "业务员", 70},
        {"sl", "数量", 70},        {"dj", "单价", 70},        {"je", "金额", 90},
        {"jsr", "开票员", 70},     {"ph", "批号", 90},        {"zl", "注册证号", 130},
        {"sgdh", "手工单号", 110},
    });
    grid->setDataset(&session_.dm->qdzcx);
    // The totals go to the status panels sbdz_1 and sbdz_3.
    totals_ = new LaterTotals(*session_.prompter, ui->sbdz_1, ui->sbdz_3, this);

    designMenu_ = new QMenu(this);
    designMenu_->setObjectName(QStringLiteral("pop1"));
    QAction *item1 = designMenu_->addAction(QStringLiteral("出库对帐单设计"));
    item1->setObjectName(QStringLiteral("MenuItem1"));
    QAction *item2 = designMenu_->addAction(QStringLiteral("入库对帐单设计"));
    item2->setObjectName(QStringLiteral("MenuItem2"));

    Prompter &p = *session_.prompter;
    onClick(ui->BitBtn84, p, [this] { onSearch(); });
    onClick(ui->BitBtn85, p, [this] { onPrintStatements(); });
    onClick(ui->BitBtn86, p, [this] { onExportLines(); });
    onClick(ui->BitBtn89, p, [this] { onShowDesignMenu(); });
    onClick(ui->BitBtn90, p, [this] { onFilterHeadersForPrint(); });
    onSelected(ui->rbdz1, p, [this] { onShowOutbound(); });
    onSelected(ui->rbdz2, p, [this] { onShowInbound(); });
    connect(item1, &QAction::triggered, this,
            [this] { guarded(*session_.prompter, [this] { onDesignOutboundTemplate(); }); });
    connect(item2, &QAction::triggered, this,
            [this] { guarded(*session_.prompter, [this] { onDesignInboundTemplate(); }); });
    // erq1 and erq2 with their ">>>" buttons, shown while the box has the focus.
    attachDatePickers(this, session_);
}

BatchStatementTab::~BatchStatementTab() = default;

void BatchStatementTab::presetAtStart(const QString &from, const QString &to)
{
    ui->erq1->setText(from);
    ui->erq2->setText(to);
    ui->ekhmc->clear();
    ui->edjh->clear();
    titlePartyColumn(QStringLiteral("客户名称"));
    ui->cbywy->clear();
    ui->cbywy->addItems(staffNames(*session_.dm));
    // Nothing is chosen until the operator chooses.
    ui->cbywy->setCurrentIndex(-1);
}

void BatchStatementTab::restrictToCustomers()
{
    ui->rbdz1->setChecked(true);
    // Called directly because setChecked emits no toggle when rbdz1 is already checked, and the
    // party title must still become the customer one.
    onShowOutbound();
    // Hidden and disabled: no key or shortcut selects it.
    ui->rbdz2->hide();
    ui->rbdz2->setEnabled(false);
}

StatementFilter BatchStatementTab::boxes() const
{
    StatementFilter f;
    f.party = ui->ekhmc->text();
    f.number = ui->edjh->text();
    f.dateFrom = ui->erq1->text();
    f.dateTo = ui->erq2->text();
    f.salesman = ui->cbywy->currentText();
    // Inbound only while the supplier radio is checked, so an unchecked or hidden rbdz2 means
    // outbound.
    f.inbound = ui->rbdz2->isChecked();
    return f;
}

void BatchStatementTab::onSearch()
{
    listed_ = boxes();
    // listed_ is set before the query runs, so it holds this filter even if the query throws.
    totals_->show(*session_.db, queryStatementLines(session_, *listed_));
}

void BatchStatementTab::onPrintStatements()
{
    // value_or evaluates boxes() every time, but its result is used only when no search has been
    // made.
    printBatchStatements(session_, listed_.value_or(boxes()));
}

void BatchStatementTab::onExportLines()
{
    exportDBGridEhToXls(*ui->DBGridqmr, *session_.prompter);
}

void BatchStatementTab::onShowDesignMenu()
{
    designMenu_->popup(QCursor::pos());
}

void BatchStatementTab::onFilterHeadersForPrint()
{
    queryStatementHeaders(session_, listed_.value_or(boxes()));
}

void BatchStatementTab::onPickStartDate()
{
    attachDatePicker(ui->erq1, session_)->pick();
}

void BatchStatementTab::onPickEndDate()
{
    attachDatePicker(ui->erq2, session_)->pick();
}

void BatchStatementTab::onDesignOutboundTemplate()
{
    designStatementTemplate(session_, DocumentKind::Outbound);
}

void BatchStatementTab::onDesignInboundTemplate()
{
    designStatementTemplate(session_, DocumentKind::Inbound);
}

void BatchStatementTab::onShowOutbound()
{
    setKind(QStringLiteral("客户名称"));
}

void BatchStatementTab::onShowInbound()
{
    // Supplier statements are not the sales-only operator's: back to the customer ones.
    if (refusedToSalesOnly(session_)) {
        ui->rbdz1->setChecked(true);
        return;
    }
    setKind(QStringLiteral("供应商"));
}

void BatchStatementTab::setKind(const QString &partyTitle)
{
    // Stops the totals still pending for the list that is about to be closed.
    totals_->cancel();
    session_.dm->qdzcx.close();
    titlePartyColumn(partyTitle);
}

void BatchStatementTab::titlePartyColumn(const QString &partyTitle)
{
    // The columns are copied, the party column is retitled, and the whole set is handed back to
    // the grid.
    QVector<GridColumn> cols = ui->DBGridqmr->columns();
    for (GridColumn &c : cols)
        if (c.field == PartyField)
            c.title = partyTitle;
    ui->DBGridqmr->setColumns(cols);
}
