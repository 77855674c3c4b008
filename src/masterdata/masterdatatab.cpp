/*
 * Runs the master data tab: customers and suppliers over qkh2, goods batches over qsp, staff over
 * qzg, and the printing options and company data kept in Settings. Most button handlers first call
 * refusedToSalesOnly. They then read the boxes or the current grid row, write through the
 * functions for goods, parties and operators, and reopen or refresh the list they changed. enter
 * reopens every list and shows the saved options each time the tab is entered. The option boxes
 * and buttons save as soon as they change, unless the operator is sales-only. Search codes are
 * filled in when focus leaves the name boxes Edit18 and Edit24.
 */
#include "masterdata/masterdatatab.h"
#include "ui_masterdatatab.h"

#include "admin/operatornamedialog.h"
#include "admin/passwordchangedialog.h"
#include "admin/salesonlyflagdialog.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"
#include "domain/admin/operators.h"
#include "domain/masterdata/catalogues.h"
#include "domain/masterdata/goods.h"
#include "domain/masterdata/parties.h"
#include "domain/pinyininitials.h"
#include "domain/rights.h"
#include "masterdata/goodssearchdialog.h"
#include "masterdata/partyeditdialog.h"
#include "masterdata/partysearchdialog.h"
#include "masterdata/pickprotocol.h"
#include "masterdata/priceeditdialog.h"
#include "masterdata/selectionflagdelegate.h"
#include "platform/gridexport.h"
#include "platform/gridfinder.h"
#include "platform/guard.h"
#include "platform/modalresult.h"
#include "platform/numerickeyfilter.h"
#include "platform/prompter.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace
{

bool hasRows(const Dataset &q)
{
    // Only an open dataset with a current row has fields to read. The handlers return when this is
    // false.
    return q.active() && !q.isEmpty();
}

QString text(const Dataset &q, const char *field)
{
    return q.field(QLatin1String(field)).asString();
}

using BoxFields = QList<QPair<QLineEdit *, const char *>>;

// Shows the fields of the current row in their boxes.
void showRow(const Dataset &q, const BoxFields &boxes)
{
    // Each pair is a box and the field whose text it shows. Boxes that are not listed keep their
    // text.
    for (const auto &[box, field] : boxes)
        box->setText(text(q, field));
}

// An empty price box reads as 0 and shows it.
double priceOf(QLineEdit *box)
{
    // Writing "0" back makes the value that is used visible. Any other text goes unchanged to
    // floatFromText.
    if (box->text().isEmpty())
        box->setText(QStringLiteral("0"));
    return floatFromText(box->text());
}

} // namespace

MasterDataTab::MasterDataTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MasterDataTab>()), session_(session)
{
    ui->setupUi(this);
    // One password dialog is kept for the tab's lifetime and reused by every onChangePassword.
    passwordDialog = std::make_unique<PasswordChangeDialog>(session_, this);
    bindGrids();
    connectHandlers();
    // Edit52 and Edit27 are the purchase and sale price boxes that onShowGoodsDetails fills with
    // jhdj and dj.
    NumericKeyFilter::install(ui->Edit52);
    NumericKeyFilter::install(ui->Edit27);
    // The decimals box takes digits only.
    ui->Edit66->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui->Edit66));
    // The sales-only box starts at "否", the same value onSaveOperator restores after a save.
    ui->cbqx->setEditText(QStringLiteral("否"));
    ui->ComboBox3->setEditText(QString());
    // No action is defined for importing yet.
    ui->BitBtn45->setEnabled(false);
    ui->BitBtn46->setEnabled(false);
    // Leaving the party name (Edit18) or the goods name (Edit24) fills in its search code; see
    // eventFilter.
    ui->Edit18->installEventFilter(this);
    ui->Edit24->installEventFilter(this);
}

MasterDataTab::~MasterDataTab() = default;

void MasterDataTab::bindGrids()
{
    DataModule &dm = *session_.dm;
    Prompter *p = session_.prompter;

    DataGrid *parties = ui->DBGrid5;
    parties->setSerialColumn(true);
    parties->setColumns({{"khmc", "客户名称", 180, false},
                         {"pyzjh", "拼音助记符", 90},
                         {"khdh", "联系电话", 110},
                         {"khdz", "地址", 200},
                         {"bz", "标志", 60}});
    parties->setDataset(&dm.qkh2);
    new GridFinder(parties, session_);
    // Cells edited in the party grid are written back to table x_khmcb, with the Prompter given
    // for its messages.
    parties->setWriteBack(QStringLiteral("x_khmcb"), p);

    // The key columns are not edited in place: a goods row renamed without its stock row would
    // leave the batch without stock. "修改" renames both.
    DataGrid *goods = ui->dbgrid6;
    goods->setSerialColumn(true);
    goods->setColumns({{"sfxz", "选择", 40, false},
                       {"spmc", "商品名称", 150},
                       {"pyzjh", "拼音助记符", 80},
                       {"xhgg", "商品规格", 110},
                       {"dw", "单位", 50},
                       {"dj", "单价", 70},
                       {"jhdj", "进货单价", 70, false},
                       {"ph", "批号", 90},
                       {"yxrq", "有效日期", 90},
                       {"pzwj", "注册证号", 130},
                       {"sccj", "生产厂家", 150},
                       {"scrq", "生产日期", 90},
                       {"jx", "生产许可证号", 120, false}});
    goods->setDataset(&dm.qsp);
    new GridFinder(goods, session_);
    goods->setWriteBack(QStringLiteral("x_spmcb"), p);
    // The sfxz (选择) column gets its own delegate for the selection flag. That flag is what
    // countSelectedGoods and deleteSelectedGoods work on.
    goods->setItemDelegateForColumn(goods->columnOfField(QStringLiteral("sfxz")),
                                    new SelectionFlagDelegate(goods));
    // A double click loads the row into the editor; cells are edited by typing.
    goods->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);

    // The password column is never shown.
    DataGrid *staff = ui->DBGrid7;
    staff->setColumns({{"zgxm", "姓名", 90},
                       {"py", "编号", 70},
                       {"bz", "类型", 80},
                       {"jqx", "是否仅使用销售和应收款功能", 180}});
    staff->setDataset(&dm.qzg);
    // The staff grid is read-only. Names, the sales-only flag and passwords change only through
    // the dialogs below.
    staff->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void MasterDataTab::connectHandlers()
{
    Prompter &p = *session_.prompter;
    // click is used only inside this function, so capturing p by reference is enough. Each
    // connection keeps only this and the member pointer.
    const auto click = [this, &p](QAbstractButton *b, void (MasterDataTab::*handler)()) {
        onClick(b, p, [this, handler] { (this->*handler)(); });
    };
    onSelected(ui->rbkh1, p, [this] { onShowCustomers(); });
    onSelected(ui->rbkh2, p, [this] { onShowSuppliers(); });
    click(ui->BitBtn21, &MasterDataTab::onSaveParty);
    click(ui->BitBtn66, &MasterDataTab::onSearchParties);
    click(ui->BitBtn67, &MasterDataTab::onEditParty);
    click(ui->BitBtn68, &MasterDataTab::onListAllParties);
    click(ui->BitBtn26, &MasterDataTab::onExportParties);
    click(ui->BitBtn22, &MasterDataTab::onDeleteParty);

    // The double click is connected by hand so it can go through guarded. It loads the current row
    // into the editor boxes.
    connect(ui->dbgrid6, &QAbstractItemView::doubleClicked, this,
            [this, &p] { guarded(p, [this] { onShowGoodsDetails(); }); });
    click(ui->BitBtn29, &MasterDataTab::onSaveGoods);
    click(ui->BitBtn125, &MasterDataTab::onSearchGoods);
    click(ui->BitBtn126, &MasterDataTab::onListAllGoods);
    onToggled(ui->cbxz, p, [this] { onSelectAllGoods(); });
    click(ui->BitBtn72, &MasterDataTab::onClearGoodsBoxes);
    click(ui->BitBtn69, &MasterDataTab::onEditGoodsPrice);
    click(ui->BitBtn70, &MasterDataTab::onPickGoodsManufacturer);
    click(ui->BitBtn27, &MasterDataTab::onExportGoods);
    click(ui->BitBtn28, &MasterDataTab::onDeleteGoods);
    click(ui->BitBtn74, &MasterDataTab::onDeleteSelectedGoods);

    click(ui->SpeedButton17, &MasterDataTab::onSaveOperator);
    click(ui->SpeedButton18, &MasterDataTab::onDeleteOperator);
    click(ui->SpeedButton25, &MasterDataTab::onChangePassword);
    click(ui->SpeedButton3, &MasterDataTab::onChangeOperatorName);
    click(ui->SpeedButton5, &MasterDataTab::onChangeSalesOnlyFlag);

    // Each option box saves its Settings member when toggled. The lambda holds its own copy of the
    // option.
    for (const FlagOption &o : flagOptions())
        onToggled(o.box, p, [this, o] { flagOptionToggled(o); });
    for (const LayoutOption &o : layoutOptions())
        onSelected(o.button, p, [this, o] { layoutOptionSelected(o); });
    click(ui->BitBtn30, &MasterDataTab::onSaveCompany);
}

bool MasterDataTab::eventFilter(QObject *watched, QEvent *event)
{
    // Focus moving inside the program is an exit; another window taking it is not.
    if (event->type() == QEvent::FocusOut && (watched == ui->Edit18 || watched == ui->Edit24)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            guarded(*session_.prompter, [this, watched] {
                if (watched == ui->Edit18)
                    onFillPartyPinyin();
                else
                    onFillGoodsPinyin();
            });
    }
    return QWidget::eventFilter(watched, event);
}

void MasterDataTab::setBillerList(QComboBox *box)
{
    // This is kept so that adding or deleting staff refills the entry tab's biller list. Without
    // this call, refillBillerList does nothing.
    billerList_ = box;
}

void MasterDataTab::enter()
{
    DataModule &dm = *session_.dm;
    const Settings &g = *session_.settings;
    // The lists are opened again below: a rest still unread from the last visit is dropped, not
    // read to its end before the marks are cleared.
    for (Dataset *list : {&dm.qwj, &dm.qkh2, &dm.qsp, &dm.qzg})
        if (list->loading())
            list->close();
    // Marks are cleared before the goods list opens, so every row shows unselected. The select-all
    // box is unticked to match.
    markGoodsBeforeListing(false);
    ui->cbxz->setChecked(false);
    certificateList().openIn(dm.qwj);
    listPartiesOfKind();
    allGoodsList().openIn(dm.qsp);
    staffList().openIn(dm.qzg);
    ui->Edit29->setText(g.companyName);
    ui->Edit30->setText(g.companyPhone);
    ui->Edit31->setText(g.companyAddress);
    // Setting a box that changes state runs its toggled handler, which saves the same value again
    // unless the options are locked.
    for (const FlagOption &o : flagOptions())
        o.box->setChecked(g.*o.setting);
    // Only the button of the saved layout is checked. A saved value that matches none leaves the
    // buttons as they were.
    for (const LayoutOption &o : layoutOptions())
        if (g.paperLayout.value() == o.layout)
            o.button->setChecked(true);
    ui->Edit66->setText(g.decimalPlaces.text());
    refillStaffTypes();
    // Nothing is chosen until the operator chooses.
    ui->ComboBox3->setCurrentIndex(-1);
}

void MasterDataTab::showRefuseBeyondStock(bool on)
{
    // Only the box is set. If its state changes, its toggled handler saves refuseBeyondStock.
    ui->cbkc->setChecked(on);
}

// ---- Customers and suppliers ----

void MasterDataTab::setPartyCaptions(bool suppliers)
{
    const QString who = suppliers ? QStringLiteral("供应商") : QStringLiteral("客户");
    ui->Label28->setText(who + QStringLiteral("名称"));
    ui->Label32->setText(who + QStringLiteral("电话"));
    ui->Label33->setText(who + QStringLiteral("地址"));
    // The columns are copied, retitled and set back. Columns 0, 2 and 3 are khmc, khdh and khdz,
    // in the order bindGrids gave them.
    QVector<GridColumn> cols = ui->DBGrid5->columns();
    cols[0].title = who + QStringLiteral("名称");
    cols[2].title = QStringLiteral("电话");
    cols[3].title = QStringLiteral("地址");
    ui->DBGrid5->setColumns(cols);
}

void MasterDataTab::listPartiesOfKind()
{
    // With rbkh1 checked, partyKind gets false and the customers are listed. Otherwise it gets
    // true and the suppliers are listed, as onShowSuppliers shows.
    partiesOfKind(partyKind(!ui->rbkh1->isChecked())).openIn(session_.dm->qkh2);
}

void MasterDataTab::onShowCustomers()
{
    setPartyCaptions(false);
    listPartiesOfKind();
}

void MasterDataTab::onShowSuppliers()
{
    setPartyCaptions(true);
    listPartiesOfKind();
}

void MasterDataTab::onFillPartyPinyin()
{
    // An empty name leaves the search code as typed. Otherwise the code is overwritten with the
    // name's initials.
    if (!ui->Edit18->text().isEmpty())
        ui->Edit21->setText(pinyinInitials(ui->Edit18->text()));
}

void MasterDataTab::onSaveParty()
{
    if (refusedToSalesOnly(session_))
        return;
    if (ui->Edit18->text().isEmpty()) {
        session_.prompter->message(QStringLiteral("客户名称不能为空！"));
        return;
    }
    // The kind is taken from the radio at save time, so a party saved while suppliers are shown is
    // saved as a supplier.
    saveParty(*session_.dm, {ui->Edit18->text(), ui->Edit22->text(), ui->Edit23->text(),
                             ui->Edit21->text(), partyKind(!ui->rbkh1->isChecked())});
    for (QLineEdit *box : {ui->Edit18, ui->Edit21, ui->Edit22, ui->Edit23})
        box->clear();
    listPartiesOfKind();
}

void MasterDataTab::onSearchParties()
{
    if (refusedToSalesOnly(session_))
        return;
    PartySearchDialog d(this);
    if (session_.prompter->execDialog(d) != mrYes)
        return;
    Dataset &q = session_.dm->qkh2;
    // The search replaces the list on show. An empty result leaves the empty list on show and adds
    // the message.
    partySearch(d.name(), d.phone()).openIn(q);
    if (q.isEmpty())
        session_.prompter->message(QStringLiteral("没有查询到您需要的记录！"));
}

void MasterDataTab::onEditParty()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qkh2;
    // Grid edits still pending are posted first, so the dialog shows the row as it is stored.
    ui->DBGrid5->postEdits();
    if (!hasRows(q))
        return;
    PartyEditDialog d(this);
    // The search code shown is made afresh from the name.
    d.showParty({text(q, "khmc"), text(q, "khdh"), text(q, "khdz"), pinyinInitials(text(q, "khmc")),
                 text(q, "bz")});
    // The iid is read before the dialog runs, so the update goes to the row that was shown.
    const qint64 iid = q.field(QStringLiteral("iid")).asInt();
    if (session_.prompter->execDialog(d) == mrYes)
        updateParty(*session_.dm, iid, d.party());
    q.refresh(); // the search or the kind it showed
}

void MasterDataTab::onListAllParties()
{
    if (refusedToSalesOnly(session_))
        return;
    listPartiesOfKind();
}

void MasterDataTab::onExportParties()
{
    if (refusedToSalesOnly(session_))
        return;
    exportDBGridEhToXls(*ui->DBGrid5, *session_.prompter);
}

void MasterDataTab::onDeleteParty()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qkh2;
    ui->DBGrid5->postEdits();
    if (!hasRows(q))
        return;
    if (!session_.prompter->question(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // The row is deleted by its iid. The refresh that follows keeps the search or kind that was on
    // show.
    deleteParty(*session_.dm, q.field(QStringLiteral("iid")).asInt());
    q.refresh();
}

// ---- Goods batches ----

void MasterDataTab::onShowGoodsDetails()
{
    const Dataset &q = session_.dm->qsp;
    if (!hasRows(q))
        return;
    // The editor boxes are filled from the current row. onSaveGoods reads these same boxes.
    showRow(q, {{ui->Edit24, "spmc"},
                {ui->Edit25, "pyzjh"},
                {ui->Edit28, "xhgg"},
                {ui->Edit26, "dw"},
                {ui->Edit52, "jhdj"},
                {ui->Edit27, "dj"},
                {ui->Edit38, "jx"},
                {ui->Edit68, "ph"},
                {ui->Edit69, "yxrq"},
                {ui->Edit70, "pzwj"},
                {ui->Edit71, "sccj"},
                {ui->Edit72, "scrq"}});
}

void MasterDataTab::onFillGoodsPinyin()
{
    if (!ui->Edit24->text().isEmpty())
        ui->Edit25->setText(pinyinInitials(ui->Edit24->text()));
}

void MasterDataTab::clearGoodsEditor(bool all)
{
    // A save keeps the purchase price, the manufacturer and the production date for the next
    // batch of the same delivery.
    for (QLineEdit *box : {ui->Edit24, ui->Edit25, ui->Edit28, ui->Edit26, ui->Edit27, ui->Edit38,
                           ui->Edit68, ui->Edit69, ui->Edit70})
        box->clear();
    if (all)
        for (QLineEdit *box : {ui->Edit52, ui->Edit71, ui->Edit72})
            box->clear();
}

void MasterDataTab::onSaveGoods()
{
    if (refusedToSalesOnly(session_))
        return;
    Prompter &p = *session_.prompter;
    if (ui->Edit24->text().isEmpty()) {
        p.message(QStringLiteral("商品名称不能为空！"));
        return;
    }
    if (ui->Edit28->text().isEmpty()) {
        p.message(QStringLiteral("型号规格不能为空！"));
        return;
    }
    GoodsBatch b;
    // Both prices are read before anything is written: a price that is no number stops here.
    b.dj = priceOf(ui->Edit27);
    b.jhdj = priceOf(ui->Edit52);
    // The seven key parts in order: name, model, batch number, expiry date, certificate,
    // manufacturer and production date.
    b.key = {ui->Edit24->text(), ui->Edit28->text(), ui->Edit68->text(), ui->Edit69->text(),
             ui->Edit70->text(), ui->Edit71->text(), ui->Edit72->text()};
    b.dw = ui->Edit26->text();
    b.jx = ui->Edit38->text();
    saveGoodsBatch(*session_.dm, b);
    clearGoodsEditor(false);
    ui->Edit24->setFocus();
    // The whole list is reopened, which drops any search that was shown.
    allGoodsList().openIn(session_.dm->qsp);
}

void MasterDataTab::onSearchGoods()
{
    if (refusedToSalesOnly(session_))
        return;
    GoodsSearchDialog d(this);
    if (session_.prompter->execDialog(d) != mrYes)
        return;
    // Marks are cleared before the search, so no earlier tick carries over into the results.
    markGoodsBeforeListing(false);
    ui->cbxz->setChecked(false);
    Dataset &q = session_.dm->qsp;
    goodsSearch(d.name(), d.model()).openIn(q);
    if (q.isEmpty())
        session_.prompter->message(QStringLiteral("没有您需要查询的数据！"));
}

void MasterDataTab::markGoodsBeforeListing(bool selected)
{
    // The goods list is opened again next: a rest still unread is dropped, not read before the
    // write (every write first reads the lists still loading).
    Dataset &q = session_.dm->qsp;
    if (q.loading())
        q.close();
    setAllGoodsSelected(*session_.dm, selected);
}

void MasterDataTab::onListAllGoods()
{
    if (refusedToSalesOnly(session_))
        return;
    markGoodsBeforeListing(false);
    allGoodsList().openIn(session_.dm->qsp);
}

void MasterDataTab::onSelectAllGoods()
{
    if (refusedToSalesOnly(session_))
        return;
    markGoodsBeforeListing(ui->cbxz->isChecked());
    allGoodsList().openIn(session_.dm->qsp);
}

void MasterDataTab::onClearGoodsBoxes()
{
    if (refusedToSalesOnly(session_))
        return;
    // The marks are cleared first, so the refresh that follows shows every row unticked.
    setAllGoodsSelected(*session_.dm, false);
    // Showing the list again is a courtesy: whatever fails in it is ignored.
    try {
        session_.dm->qsp.refresh();
        // If select-all is ticked, it is unticked under a signal block and onSelectAllGoods is
        // then called directly. That call reads the box as unchecked, clears the marks again and
        // reopens the whole list.
        if (ui->cbxz->isChecked()) {
            const QSignalBlocker block(ui->cbxz);
            ui->cbxz->setChecked(false);
            onSelectAllGoods();
        }
    } catch (const std::exception &) {
    }
    // Clearing with true empties every box, including the purchase price, manufacturer and
    // production date kept between saves.
    clearGoodsEditor(true);
}

void MasterDataTab::onEditGoodsPrice()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qsp;
    ui->dbgrid6->postEdits();
    if (!hasRows(q))
        return;
    PriceEditDialog d(this);
    d.showBatch(q);
    // The iid and the old key are read before the dialog, so modifyGoodsBatch can find the goods
    // row and the stock row it renames.
    const qint64 iid = q.field(QStringLiteral("iid")).asInt();
    const BatchKey oldKey = BatchKey::fromRow(q);
    if (session_.prompter->execDialog(d) != mrYes)
        return;
    // KeyTaken means the new key already names another batch. The list is then not refreshed.
    if (modifyGoodsBatch(*session_.dm, iid, oldKey, d.batch()) == ModifyOutcome::KeyTaken) {
        session_.prompter->message(QStringLiteral("该商品批次已经存在，不能修改！"));
        return;
    }
    q.refresh();
    // After the refresh, the cursor is moved back to the edited row by its iid.
    q.locate(QStringLiteral("iid"), iid);
}

void MasterDataTab::onPickGoodsManufacturer()
{
    if (refusedToSalesOnly(session_))
        return;
    // The pick list is opened on the typed manufacturer's prefix before the dialog shows. The
    // callback writes the picked name into Edit71.
    manufacturerLookup(likePrefix(ui->Edit71->text())).openIn(session_.dm->qdccj);
    const PickOutcome o = pickManufacturer(
        session_, this, [this](const Dataset &row) { ui->Edit71->setText(text(row, "sccj")); });
    // After a pick, focus moves on to the production date. When nothing matched, it stays on the
    // manufacturer box. Other outcomes leave focus where it is.
    if (picked(o))
        ui->Edit72->setFocus();
    else if (o == PickOutcome::NoMatch)
        ui->Edit71->setFocus();
}

void MasterDataTab::onExportGoods()
{
    if (refusedToSalesOnly(session_))
        return;
    exportDBGridEhToXls(*ui->dbgrid6, *session_.prompter);
}

void MasterDataTab::onDeleteGoods()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qsp;
    ui->dbgrid6->postEdits();
    if (!hasRows(q))
        return;
    if (!session_.prompter->question(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // The batch is found by its key, not by its iid, and deleteGoodsBatch removes its goods and
    // stock rows together.
    deleteGoodsBatch(*session_.dm, BatchKey::fromRow(q));
    q.refresh();
}

void MasterDataTab::onDeleteSelectedGoods()
{
    if (refusedToSalesOnly(session_))
        return;
    ui->dbgrid6->postEdits(); // a tick on the current row counts too
    // The count is taken after the post and shown in the question: three ticked rows ask about 3
    // records.
    const int n = countSelectedGoods(*session_.dm);
    if (n == 0)
        return;
    if (!session_.prompter->question(QStringLiteral("您确定要删除选择的%1条商品记录吗？").arg(n)))
        return;
    deleteSelectedGoods(*session_.dm);
    Dataset &q = session_.dm->qsp;
    // The list is refreshed only when open, so a list closed while loading stays closed.
    if (q.active())
        q.refresh();
}

// ---- Staff and operators ----

void MasterDataTab::refillBillerList()
{
    if (!billerList_)
        return;
    // The names are read before the box is touched. The block then keeps the refill from reaching
    // the box's handlers.
    const QStringList names = staffNames(*session_.dm);
    // New choices only: the biller of the document being entered stays.
    const QSignalBlocker block(billerList_);
    const QString typed = billerList_->currentText();
    billerList_->clear();
    billerList_->addItems(names);
    // The typed biller is put back even when the new names do not contain it.
    billerList_->setEditText(typed);
}

void MasterDataTab::refillStaffTypes()
{
    const QStringList types = staffTypes(*session_.dm);
    ui->ComboBox3->clear();
    ui->ComboBox3->addItems(types);
}

void MasterDataTab::onSaveOperator()
{
    if (refusedToSalesOnly(session_))
        return;
    Prompter &p = *session_.prompter;
    // Blanks around a number are never part of it: "005 " is no second "005".
    const QString code = ui->Edit47->text().trimmed();
    // The required inputs with their current text and message, checked in this order. The first
    // empty one is reported and focused.
    const struct {
        QWidget *box;
        QString text;
        const char *message;
    } required[] = {
        {ui->Edit46, ui->Edit46->text(), "员工姓名不能为空！"},
        {ui->Edit47, code, "员工编号不能为空！"},
        {ui->ComboBox3, ui->ComboBox3->currentText(), "员工类型不能为空！"},
        {ui->cbqx, ui->cbqx->currentText(), "是否仅使用销售和应收款不能为空！"},
        {ui->Edit48, ui->Edit48->text(), "登录密码不能为空！"},
        {ui->Edit49, ui->Edit49->text(), "确认密码不能为空！"},
    };
    for (const auto &r : required) {
        if (r.text.isEmpty()) {
            p.message(QString::fromUtf8(r.message));
            r.box->setFocus();
            return;
        }
    }
    // The two passwords are compared only after both were found non-empty.
    if (ui->Edit48->text() != ui->Edit49->text()) {
        p.message(QStringLiteral("登密码和确认密码不相同，不能保存数据！"));
        return;
    }
    DataModule &dm = *session_.dm;
    // The trimmed code is both checked and saved, so "005 " is refused when "005" exists.
    if (staffCodeTaken(dm, code)) {
        p.message(QStringLiteral("员工编号相同，不能保存！"));
        return;
    }
    // The password saved is the confirmation's, which the check above made equal to Edit48.
    addStaff(dm, {ui->Edit46->text(), code, ui->ComboBox3->currentText(), ui->Edit49->text(),
                  ui->cbqx->currentText()});
    refillBillerList();
    refillStaffTypes();
    staffList().openIn(dm.qzg);
    ui->Edit46->clear();
    ui->Edit47->clear();
    ui->ComboBox3->setEditText(QString());
    ui->Edit48->clear();
    ui->Edit49->clear();
    ui->cbqx->setEditText(QStringLiteral("否"));
    ui->Edit46->setFocus();
}

void MasterDataTab::onDeleteOperator()
{
    if (refusedToSalesOnly(session_))
        return;
    DataModule &dm = *session_.dm;
    Dataset &q = dm.qzg;
    if (!hasRows(q))
        return;
    const QString name = text(q, "zgxm");
    // The question comes before the super-operator check, so confirming that row still ends in the
    // refusal message.
    if (!session_.prompter->question(QStringLiteral("您确定要删除员工姓名为：") + name +
                                     QStringLiteral("记录吗？")))
        return;
    // The row whose code is SuperOperatorCode is never deleted here.
    if (text(q, "py") == SuperOperatorCode) {
        session_.prompter->message(QStringLiteral("系统超级用户不能删除"));
        return;
    }
    // Staff are deleted by name, not by code or iid.
    deleteStaffByName(dm, name);
    staffList().openIn(dm.qzg);
    refillBillerList();
}

void MasterDataTab::onChangePassword()
{
    if (refusedToSalesOnly(session_))
        return;
    const Dataset &q = session_.dm->qzg;
    if (!hasRows(q))
        return;
    if (!session_.prompter->question(QStringLiteral("您确定要修改姓名为：") + text(q, "zgxm") +
                                     QStringLiteral("的密码吗？")))
        return;
    // The dialog is the one created in the constructor. It is shown without a row passed from
    // here.
    session_.prompter->execDialog(*passwordDialog);
}

void MasterDataTab::onChangeOperatorName()
{
    if (refusedToSalesOnly(session_))
        return;
    Dataset &q = session_.dm->qzg;
    if (!hasRows(q))
        return;
    // The number shown is read-only: the row is found by its number as stored.
    const QString code = text(q, "py");
    OperatorNameDialog d(this);
    d.showMember(code, text(q, "zgxm"));
    if (session_.prompter->execDialog(d) != mrYes)
        return;
    // The row is renamed by the code read before the dialog ran.
    renameStaff(*session_.dm, code, d.name());
    q.refresh();
}

void MasterDataTab::onChangeSalesOnlyFlag()
{
    if (refusedToSalesOnly(session_))
        return;
    Prompter &p = *session_.prompter;
    // Only the super operator may change this flag, and not on its own row.
    if (session_.CurrentOperatorCode != SuperOperatorCode) {
        p.message(QStringLiteral("您不是005操作员，没有此权限！"));
        return;
    }
    Dataset &q = session_.dm->qzg;
    if (!hasRows(q))
        return;
    const QString code = text(q, "py");
    if (code == SuperOperatorCode) {
        p.message(QStringLiteral("系统超级用户不能设置此功能"));
        return;
    }
    SalesOnlyFlagDialog d(this);
    // jqx is shown as stored, and the dialog's answer replaces it.
    d.showOperator(code, text(q, "jqx"));
    if (p.execDialog(d) != mrYes)
        return;
    setSalesOnly(*session_.dm, code, d.salesOnly());
    q.refresh();
}

// ---- Options and company data ----

void MasterDataTab::saveSettings()
{
    session_.settings->saveSettings();
}

bool MasterDataTab::optionsLocked() const
{
    // For a sales-only operator a clicked option stays as clicked on screen but is not saved;
    // enter shows Settings again.
    return salesOnlyOperator(session_);
}

std::vector<MasterDataTab::FlagOption> MasterDataTab::flagOptions() const
{
    // Each box is paired with the Settings member it holds. enter and connectHandlers both use
    // this list, so adding a pair covers showing and saving.
    return {{ui->cbdy, &Settings::printOnSave},
            {ui->cbkc, &Settings::refuseBeyondStock},
            {ui->cbjy, &Settings::enableCheck},
            {ui->CheckBox1, &Settings::followLastPrice},
            {ui->ccbb2, &Settings::printLicenceNumber}};
}

std::vector<MasterDataTab::LayoutOption> MasterDataTab::layoutOptions() const
{
    // Each radio button is paired with its layout. enter checks the saved one, and a selection
    // saves it.
    return {{ui->rba2, PaperLayout::A4Thirds},
            {ui->rba3, PaperLayout::Halves},
            {ui->rba4, PaperLayout::A4ThirdsThreeLine}};
}

void MasterDataTab::flagOptionToggled(const FlagOption &option)
{
    if (optionsLocked())
        return;
    // The value is written through the member pointer: for example, cbkc sets refuseBeyondStock.
    session_.settings->*option.setting = option.box->isChecked();
    saveSettings();
}

void MasterDataTab::layoutOptionSelected(const LayoutOption &option)
{
    if (optionsLocked())
        return;
    session_.settings->choosePaperLayout(option.layout);
    saveSettings();
}

void MasterDataTab::onSaveCompany()
{
    if (refusedToSalesOnly(session_))
        return;
    Settings &g = *session_.settings;
    g.companyName = ui->Edit29->text();
    g.companyPhone = ui->Edit30->text();
    g.companyAddress = ui->Edit31->text();
    // An empty decimals box is filled with the default text of decimalPlaces before saving, so the
    // box shows what gets saved.
    if (ui->Edit66->text().isEmpty())
        ui->Edit66->setText(g.defaultText(g.decimalPlaces));
    g.decimalPlaces.setText(ui->Edit66->text());
    saveSettings();
    session_.prompter->message(QStringLiteral("保存成功！"));
}
