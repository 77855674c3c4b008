/*
 * Holds the behaviour shared by the sales and purchase entry tabs, chosen by sales(). bindControls
 * copies the Controls set and sets the working-line grid on qsplsb and the date pickers. It makes
 * the pick buttons appear only while their box or the button itself has focus, and links price and
 * quantity to the line amount. The event filter carries the Enter flow given by setEnterFlow, the
 * Tab shortcut to "保存整张单据" and the pick-button visibility. Working lines live in lines_ and are
 * shown through qsplsb: addWorkingLine checks the boxes, checks stock on sales, adds the line,
 * refreshes the totals and resets the editors. loadAdjacentDocument and loadSavedDocument copy a
 * saved document into the working lines and the boxes.
 */
#include "documents/entrytabbase.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/rounding.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"
#include "documents/printing.h"
#include "documents/workinglineedit.h"
#include "domain/accounts/receipts.h"
#include "domain/documents/picks.h"
#include "domain/documents/posting.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"
#include "masterdata/goodspickdialog.h"
#include "masterdata/pickprotocol.h"
#include "platform/datagrid.h"
#include "platform/datepickerfield.h"
#include "platform/focusbutton.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace
{

bool isEnter(QEvent *event)
{
    // Both the main Return key and the keypad Enter count.
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Focus that moves between windows (a pick list opening, another program) is no leaving of a
// box, and its return no entering.
bool windowChange(QEvent *event)
{
    const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

void focus(QWidget *w)
{
    // A null target is ignored, so optional controls can be passed.
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

QString fieldText(const Dataset &q, const char *name)
{
    return q.field(QLatin1String(name)).asString();
}

} // namespace

// kind_ is kept for lines_.add; nothing is bound until bindControls.
EntryTabBase::EntryTabBase(Session &session, WorkingLines::Kind kind, QWidget *parent)
    : QWidget(parent), session_(session), lines_(session), kind_(kind)
{
}

void EntryTabBase::bindControls(const Controls &controls, const QString &amountTitle)
{
    // Most other members read c_, so this must run before any of them.
    c_ = controls;
    // Only the amount column's title differs between the tabs.
    c_.grid->setColumns({{"djh", "单据号", 130},
                         {"sccj", "生产厂家", 120},
                         {"spmc", "商品名称", 120},
                         {"xhgg", "商品规格", 100},
                         {"dw", "单位", 40},
                         {"sl", "数量", 60},
                         {"dj", "单价", 60},
                         {"je", amountTitle, 80},
                         {"ph", "批号", 80},
                         {"scrq", "生产日期", 80},
                         {"yxrq", "有效日期", 80},
                         {"zl", "注册证号", 110},
                         {"jx", "生产许可证号", 100},
                         {"djlx", "单据类型", 60}});
    // The grid shows qsplsb, the working lines of the document being entered.
    c_.grid->setDataset(&session_.dm->qsplsb);

    // After a date is picked the focus goes to next.
    const auto dateField = [this](QLineEdit *box, QAbstractButton *button, QWidget *next) {
        DatePickerOptions options;
        options.nextFocus = next;
        options.button = button;
        attachDatePicker(box, session_, options);
    };
    dateField(c_.date, c_.dateButton, c_.party);
    // The production date leads to the certificate on the sales tab and to the expiry date on the
    // purchase tab.
    dateField(c_.madeOn, c_.madeOnButton,
              sales() ? static_cast<QWidget *>(c_.certificate) : c_.expiry);
    dateField(c_.expiry, c_.expiryButton, c_.licence);

    const QList<QPair<QLineEdit *, QAbstractButton *>> picks = {
        {c_.party, c_.partyButton}, {c_.model, c_.modelButton}, {c_.maker, c_.makerButton}};
    // Each button sits inside its box and is mapped both ways, so the filter can tell which
    // partner focus moved to.
    for (const auto &[box, button] : picks) {
        placeInsideBox(box, button);
        pickButtonOfBox_.insert(box, button);
        boxOfPickButton_.insert(button, box);
        box->installEventFilter(this);
        button->installEventFilter(this);
        showPickButton(button, false);
    }

    // Typing in either box recomputes the amount.
    for (QLineEdit *box : {c_.price, c_.quantity})
        connect(box, &QLineEdit::textChanged, this, [this] { computeLineAmount(); });
}

std::function<void()> EntryTabBase::focusTo(QWidget *next)
{
    // A ready-made step for setEnterFlow that only moves the focus.
    return [next] { focus(next); };
}

void EntryTabBase::setEnterFlow(const QList<QPair<QWidget *, std::function<void()>>> &steps)
{
    for (const auto &[box, step] : steps) {
        enterSteps_.insert(box, step);
        box->installEventFilter(this);
        // An editable list hands its keys to its edit line: Enter is caught there too.
        if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit()) {
            enterSteps_.insert(combo->lineEdit(), step);
            combo->lineEdit()->installEventFilter(this);
        }
    }
}

bool EntryTabBase::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A line not begun is passed over: Tab from the empty first line box goes on to
        // "保存整张单据" once the document has lines.
        if (watched == c_.model && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab &&
            static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier && lineNotBegun() &&
            session_.dm->qsplsb.active() && !session_.dm->qsplsb.isEmpty() &&
            c_.save->isEnabled()) {
            c_.save->setFocus(Qt::TabFocusReason);
            return true;
        }
        // The Enter is consumed, so the box never sees it; errors from the step go to the
        // prompter.
        if (isEnter(event) && enterSteps_.contains(watched)) {
            const auto step = enterSteps_.value(watched);
            guarded(*session_.prompter, step);
            return true;
        }
        break;
    case QEvent::FocusIn:
        // Focus coming back from another window does not show the button.
        if (QAbstractButton *b = pickButtonOfBox_.value(watched); b && !windowChange(event))
            showPickButton(b, true);
        break;
    case QEvent::FocusOut:
        if (windowChange(event))
            break;
        // Leaving a box for its own button keeps the button; leaving the pair hides it.
        if (QAbstractButton *b = pickButtonOfBox_.value(watched)) {
            if (QApplication::focusWidget() != b)
                showPickButton(b, false);
        } else if (QObject *box = boxOfPickButton_.value(watched)) {
            if (QApplication::focusWidget() != box)
                showPickButton(static_cast<QAbstractButton *>(watched), false);
        }
        break;
    default:
        break;
    }
    // Everything not consumed above goes on as usual.
    return QWidget::eventFilter(watched, event);
}

void EntryTabBase::showPickButton(QAbstractButton *button, bool shown)
{
    button->setVisible(shown);
}

void EntryTabBase::setItems(QComboBox *box, const QStringList &items)
{
    // The list is rebuilt only when some text differs; e.g. the same three units in the same order
    // keep the list, but the current text is cleared either way.
    bool same = box->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = box->itemText(i) == items[i];
    if (!same) {
        box->clear();
        box->addItems(items);
    }
    clearText(box);
}

void EntryTabBase::clearText(QComboBox *box)
{
    // Index -1 clears the selection; an editable box also needs its typed text emptied.
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
}

void EntryTabBase::refillUnits()
{
    setItems(c_.unit, lines_.units());
}

void EntryTabBase::reloadWorkingLines()
{
    lines_.reload();
}

void EntryTabBase::showWorkingTotals()
{
    // Both totals come from lines_, not from the grid.
    const WorkingLines::Totals t = lines_.totals();
    c_.totalQuantity->setText(generalFormat(t.quantity));
    c_.totalAmount->setText(generalFormat(t.amount));
}

void EntryTabBase::clearTotals()
{
    // Clearing a label lays out and repaints the whole page even when it is empty already.
    for (QLabel *panel : {c_.totalQuantity, c_.totalAmount})
        if (!panel->text().isEmpty())
            panel->clear();
}

QString EntryTabBase::totalQuantityText() const
{
    return c_.totalQuantity->text();
}
QString EntryTabBase::totalAmountText() const
{
    return c_.totalAmount->text();
}

void EntryTabBase::pickDocumentParty()
{
    // The pattern matches the typed text anywhere in the name; the !sales() flag asks for
    // suppliers.
    Dataset &q = session_.dm->qdckh;
    q.close();
    partyLookup(likeContains(c_.party->text()), !sales()).applyTo(q);
    q.open();
    const PickOutcome outcome = pickParty(session_, window(), !sales(), [this](const Dataset &row) {
        c_.party->setText(fieldText(row, "khmc"));
        c_.phone->setText(fieldText(row, "khdh"));
        c_.address->setText(fieldText(row, "khdz"));
    });
    // No match closes the list; any ending but Left moves on to the phone box.
    if (outcome == PickOutcome::NoMatch)
        q.close();
    if (outcome != PickOutcome::Left)
        focus(c_.phone);
    // The purchase tab never leaves the party list open.
    if (!sales())
        q.close();
}

void EntryTabBase::pickLineGoodsBatch()
{
    Dataset &q = session_.dm->qdcsp;
    q.close();
    // The statement stays for a later reopen; the rows come from the index in memory.
    batchesContaining(c_.model->text()).applyTo(q);
    // The rows come from the batch index filtered by the typed model text.
    session_.dm->batches.open(q, c_.model->text(), false, BatchIndex::Order::NameModelBatch);
    // No batch found: the goods are typed by hand from the name box.
    if (q.isEmpty()) {
        q.close();
        focus(c_.name);
        return;
    }
    // The sales tab proposes the sale price, the purchase tab the purchase price.
    const auto showPrice = [this](GoodsPickDialog &d) { d.showOnlyPrice(sales()); };
    const PickOutcome outcome = pickGoods(
        session_, window(),
        [this](const Dataset &row) {
            c_.model->setText(fieldText(row, "xhgg"));
            c_.name->setText(fieldText(row, "spmc"));
            c_.unit->setEditText(fieldText(row, "dw"));
            c_.price->setText(fieldText(row, sales() ? "dj" : "jhdj"));
            c_.licence->setText(fieldText(row, "jx"));
            c_.batch->setText(fieldText(row, "ph"));
            c_.expiry->setText(fieldText(row, "yxrq"));
            c_.certificate->setEditText(fieldText(row, "pzwj"));
            c_.maker->setText(fieldText(row, "sccj"));
            c_.madeOn->setText(fieldText(row, "scrq"));
        },
        showPrice);
    // The customer price replaces the picked price only after a pick.
    if (picked(outcome)) {
        // Customer prices are kept for sales only: a supplier who shares a customer's name
        // must not be offered that customer's sale price as a purchase price.
        if (sales() && session_.settings->followLastPrice) {
            // lineTexts now carries the party and the goods just picked.
            if (const auto price = lines_.customerPrice(lineTexts()))
                c_.price->setText(generalFormat(*price));
        }
        // Sales goes on to the name box, purchase straight to the quantity.
        focus(sales() ? c_.name : c_.quantity);
    }
    if (!sales())
        q.close();
}

void EntryTabBase::pickLineManufacturer()
{
    Dataset &q = session_.dm->qdccj;
    q.close();
    manufacturerLookup(likePrefix(c_.maker->text())).applyTo(q);
    q.open();
    // No match is no stop: the typed name stays and the entry goes on.
    const PickOutcome outcome = pickManufacturer(session_, window(), [this](const Dataset &row) {
        c_.maker->setText(fieldText(row, "sccj"));
    });
    // Left stops the entry flow; any other ending moves to the batch box.
    if (outcome != PickOutcome::Left)
        focus(c_.batch);
    if (!sales())
        q.close();
}

void EntryTabBase::pickDate(QLineEdit *box)
{
    attachDatePicker(box, session_)->pick();
}

// Units are refilled before the editors clear, so the unit box ends empty but with the current
// list.
void EntryTabBase::resetLineEditors()
{
    refillUnits();
    clearLineEditors();
    reloadWorkingLines();
}

void EntryTabBase::clearLineEditors()
{
    for (QLineEdit *box : {c_.model, c_.name, c_.price, c_.quantity, c_.amount, c_.maker, c_.batch,
                           c_.madeOn, c_.expiry})
        box->clear();
    // The purchase tab keeps the licence number for the next line.
    if (sales())
        c_.licence->clear();
    clearText(c_.certificate);
}

void EntryTabBase::emptyWorkingLines()
{
    lines_.clearAndList();
}

WorkingLines::Line EntryTabBase::lineTexts() const
{
    // Only the texts; addWorkingLine fills drq, dj, sl and je.
    WorkingLines::Line l;
    l.djh = c_.number->text();
    l.khmc = c_.party->text();
    l.khdh = c_.phone->text();
    l.khdz = c_.address->text();
    l.jsr = c_.biller->currentText();
    l.spmc = c_.name->text();
    l.xhgg = c_.model->text();
    l.dw = c_.unit->currentText();
    l.ylk = c_.storage->currentText();
    l.ywy = c_.salesperson->currentText();
    l.sccj = c_.maker->text();
    l.jx = c_.licence->text();
    l.ph = c_.batch->text();
    l.zl = c_.certificate->currentText();
    l.yxrq = c_.expiry->text();
    l.scrq = c_.madeOn->text();
    l.sgdh = c_.manualNumber->text();
    return l;
}

void EntryTabBase::addWorkingLine()
{
    Prompter &prompter = *session_.prompter;
    // Checked in order and stopped at the first empty box: with date and name both empty only the
    // date message shows.
    const QList<QPair<QLineEdit *, QString>> required = {
        {c_.date, QStringLiteral("日期不能为空！")},
        {c_.number,
         sales() ? QStringLiteral("单据号不能为空！") : QStringLiteral("自动入库单号不能为空！")},
        {c_.party,
         sales() ? QStringLiteral("客户名称不能为空！") : QStringLiteral("供应商名称不能为空！")},
        {c_.model, QStringLiteral("商品规格不能为空！")},
        {c_.name, QStringLiteral("商品名称不能为空！")}};
    for (const auto &[box, message] : required) {
        if (box->text().isEmpty()) {
            prompter.message(message);
            return;
        }
    }
    // Empty number boxes become 0 so the conversions below cannot meet an empty text.
    zeroEmptyNumbers();

    WorkingLines::Line line = lineTexts();
    Settings &g = *session_.settings;
    if (sales()) {
        // Kept in memory for the next document; the ini file gets them at the next save.
        g.lastSalesperson = line.ywy;
        g.lastBiller = line.jsr;
        // What the document's other lines already take counts against the stock; a line that
        // takes nothing out (a return) always passes.
        const double quantity = floatFromText(c_.quantity->text());
        // Only a positive quantity is checked: with 5 available, 8 is refused, 5 passes and -2
        // passes.
        if (g.refuseBeyondStock && quantity > 0 && quantity > lines_.availableFor(line)) {
            prompter.message(QStringLiteral("数量超出库存数量，不能出库！"));
            return;
        }
    }
    // The amount is taken from its box as shown, not recomputed here.
    line.drq = dateFromText(c_.date->text());
    line.dj = floatFromText(c_.price->text());
    line.sl = floatFromText(c_.quantity->text());
    line.je = floatFromText(c_.amount->text());
    // Remembering the price for the customer applies on sales only.
    lines_.add(line, kind_, sales() && g.followLastPrice);

    showWorkingTotals();
    resetLineEditors();
    // Ready for the next line, whether the line was confirmed by key or by click.
    focus(c_.model);
}

void EntryTabBase::zeroEmptyNumbers()
{
    // received may be null, and is then skipped.
    for (QLineEdit *box : {c_.price, c_.quantity, c_.amount, c_.received})
        if (box && box->text().isEmpty())
            box->setText(QStringLiteral("0"));
}

void EntryTabBase::deleteWorkingLine()
{
    Dataset &q = session_.dm->qsplsb;
    if (!q.active() || q.isEmpty())
        return;
    // The row removed is the grid's current one, by its iid.
    if (!session_.prompter->question(QStringLiteral("您确定要删除型号规格为") +
                                     fieldText(q, "xhgg") + QStringLiteral("的一行记录吗？")))
        return;
    lines_.remove(q.field(QStringLiteral("iid")).asInt());
    resetLineEditors();
    showWorkingTotals();
    focus(c_.model);
}

void EntryTabBase::focusPartyForNewDocument()
{
    // Walking the pages from the tab bar keeps the focus on the tab bar.
    if (qobject_cast<QTabBar *>(QApplication::focusWidget()))
        return;
    focus(c_.party);
}

bool EntryTabBase::lineNotBegun() const
{
    // A line counts as begun once any editor holds text; the licence counts on sales only, since
    // the purchase tab keeps it between lines.
    for (const QLineEdit *box : {c_.model, c_.name, c_.price, c_.quantity, c_.amount, c_.maker,
                                 c_.batch, c_.madeOn, c_.expiry})
        if (!box->text().isEmpty())
            return false;
    return c_.unit->currentText().isEmpty() && c_.certificate->currentText().isEmpty() &&
           (!sales() || c_.licence->text().isEmpty());
}

void EntryTabBase::computeLineAmount()
{
    const QString price = c_.price->text(), quantity = c_.quantity->text();
    // Only the exact text "0" is skipped; e.g. price 12.345 and quantity 2 give 24.69 after
    // rounding to two decimals.
    if (price.isEmpty() || quantity.isEmpty() || price == QStringLiteral("0") ||
        quantity == QStringLiteral("0"))
        return;
    // Half-typed numbers ("-", "1.") leave the amount as it was.
    try {
        const double amount = floatFromText(price) * floatFromText(quantity);
        c_.amount->setText(generalFormat(roundToDecimals(2, amount)));
    } catch (const AppError &) {
    }
}

DocumentHeader EntryTabBase::documentHeader() const
{
    DocumentHeader h;
    h.date = c_.date->text();
    h.number = c_.number->text();
    h.party = c_.party->text();
    h.phone = c_.phone->text();
    h.address = c_.address->text();
    h.biller = c_.biller->currentText();
    h.salesperson = c_.salesperson->currentText();
    h.storage = c_.storage->currentText();
    h.remark = c_.remark->text();
    h.manualNumber = c_.manualNumber->text();
    // Totals come from the labels as shown, so they must be current before a print.
    h.totalQuantity = totalQuantityText();
    h.totalAmount = totalAmountText();
    return h;
}

EntryDocument EntryTabBase::entryDocument()
{
    EntryDocument d;
    // Fills the header part of the document from the boxes.
    static_cast<DocumentHeader &>(d) = documentHeader();
    d.tab = sales() ? EntryTab::Sales : EntryTab::Purchase;
    // The sales tab always works as an outbound tab.
    d.kind = sales() ? DocumentKind::Outbound : DocumentKind::Inbound;
    if (sales())
        d.afterChecks = [this] { zeroEmptyNumbers(); };
    // Lets the printing code write a total back into the label.
    d.setTotalAmount = [this](const QString &text) { c_.totalAmount->setText(text); };
    return d;
}

void EntryTabBase::loadHeaderFromLine()
{
    // Reads the grid's current row of qsplsb.
    const Dataset &q = session_.dm->qsplsb;
    c_.date->setText(fieldText(q, "drq"));
    c_.number->setText(fieldText(q, "djh"));
    c_.party->setText(fieldText(q, "khmc"));
    c_.phone->setText(fieldText(q, "khdh"));
    c_.address->setText(fieldText(q, "khdz"));
    c_.biller->setEditText(fieldText(q, "jsr"));
}

void EntryTabBase::loadSavedHeaderExtras()
{
    const SavedHeaderExtras extras = lookupSavedHeader(session_, c_.number->text());
    // An unknown number leaves the remark, storage, salesperson and manual number as they are.
    if (!extras.found)
        return;
    c_.remark->setText(extras.bz);
    c_.storage->setEditText(extras.ylk);
    c_.salesperson->setEditText(extras.ywy);
    c_.manualNumber->setText(extras.sgdh);
}

void EntryTabBase::editCurrentLine()
{
    const Dataset &q = session_.dm->qsplsb;
    // The iid is taken before the edit, which may reopen qsplsb; 0 when no line is current.
    const qint64 iid = q.active() && !q.isEmpty() ? q.field(QStringLiteral("iid")).asInt() : 0;
    bool written = false;
    if (editWorkingLine(session_, window(), lineEditHeader(), &written))
        showWorkingTotals();
    // The sales line editors held the line as it was: they follow the change, so that
    // "输入完一行确定" cannot add the old values again.
    if (!written || !sales())
        return;
    // The edited line is found again by iid among the reopened rows.
    for (int row = 0; row < q.recordCount(); ++row)
        if (q.value(row, q.fieldIndex(QStringLiteral("iid"))).asInt() == iid)
            showLineInEditors(q, row);
}

void EntryTabBase::showLineInEditors(const Dataset &q, int row)
{
    const auto text = [&](const char *name) {
        return q.value(row, q.fieldIndex(QLatin1String(name))).asString();
    };
    c_.model->setText(text("xhgg"));
    c_.name->setText(text("spmc"));
    c_.unit->setEditText(text("dw"));
    c_.price->setText(text("dj"));
    c_.quantity->setText(text("sl"));
    c_.amount->setText(text("je")); // the stored amount, after the recomputation of the two above
    c_.maker->setText(text("sccj"));
    c_.licence->setText(text("jx"));
    c_.batch->setText(text("ph"));
    c_.expiry->setText(text("yxrq"));
    c_.madeOn->setText(text("scrq"));
    c_.certificate->setEditText(text("zl"));
}

void EntryTabBase::previewCurrentDocument()
{
    // A fresh document is built for each preview or print, so it carries the boxes as they are
    // now.
    EntryDocument d = entryDocument();
    previewDocument(session_, d);
}

void EntryTabBase::printCurrentDocument()
{
    EntryDocument d = entryDocument();
    printDocumentDirect(session_, d);
}

void EntryTabBase::numberCurrentPages()
{
    assignPrintPages(session_);
}

void EntryTabBase::designCurrentTemplate()
{
    designDocumentTemplate(session_, sales() ? DocumentKind::Outbound : DocumentKind::Inbound);
}

LineEditHeader EntryTabBase::lineEditHeader() const
{
    LineEditHeader h;
    h.sales = sales();
    h.date = c_.date->text();
    h.number = c_.number->text();
    h.party = c_.party->text();
    h.phone = c_.phone->text();
    h.address = c_.address->text();
    h.biller = c_.biller->currentText();
    h.goodsName = c_.name->text();
    // The line last clicked goes with the header to the edit dialog.
    h.clickedLine = clickedLine_;
    return h;
}

void EntryTabBase::loadAdjacentDocument(Adjacent direction)
{
    // An empty date becomes today; the date before the move is kept for showEndOfDay.
    if (c_.date->text().isEmpty())
        c_.date->setText(dateText(session_.today()));
    const QString earlierDate = c_.date->text();
    // An empty number is first given a new one, so there is a serial to step from.
    if (c_.number->text().isEmpty())
        startNewDocument();
    // The day prefix uses the date box only on sales with numberByEntryDate, otherwise today.
    const bool byDateBox = sales() && session_.settings->numberByEntryDate;
    const QString day =
        dayNumberPrefix(sales() ? QStringLiteral("XS") : QStringLiteral("RK"),
                        byDateBox ? dateFromText(c_.date->text()) : session_.today());
    const qint64 serial = DocumentSerial(c_.number->text());
    const QString number = adjacentSavedNumber(session_, day, serial, direction);
    if (!number.isEmpty()) {
        resetForDocumentType(savedDocumentType(session_, number));
        // Going back fills the header fully; going forward leaves salesperson, storage and the
        // goods details as they were.
        loadSavedDocument(number, nullptr, direction == Adjacent::Previous);
    } else if (direction == Adjacent::Previous) {
        session_.prompter->message(QStringLiteral("已经是今天第一张了！"));
    } else {
        // Past the last saved document the boxes get the next free number instead.
        showEndOfDay(numberAfter(session_, day, serial), earlierDate);
    }
}

void EntryTabBase::showEndOfDay(const QString &number, const QString &earlierDate)
{
    // The lines are emptied and the header boxes cleared through an empty reopened line.
    lines_.clear();
    reloadWorkingLines();
    c_.number->setText(number);
    showReopenedLine(ReopenedLine{}, false);
    // The amount received belonged to the document left behind.
    if (c_.received)
        c_.received->clear();
    showWorkingTotals();
    session_.prompter->message(QStringLiteral("已经是今天最后一张了！"));
    // The manual number gets the same text as the new document number.
    c_.manualNumber->setText(number);
    // The date is put back after showReopenedLine emptied it.
    c_.date->setText(earlierDate);
}

void EntryTabBase::loadSavedDocument(const QString &djh, const ReopenedLine *shown, bool full)
{
    c_.number->setText(djh);
    // The saved document is copied into the working lines before they are reread.
    copySavedDocument(session_, djh);
    reloadWorkingLines();
    const Dataset &q = session_.dm->qsplsb;
    // The line shown is the one given, else the first working line, else an empty one.
    showReopenedLine(shown ? *shown : q.isEmpty() ? ReopenedLine{} : lineValues(q, 0), full);
    showWorkingTotals();
    loadSavedHeaderExtras();
    if (c_.received)
        c_.received->setText(generalFormat(amountBookedAgainst(session_, djh)));
}

void EntryTabBase::showReopenedLine(const ReopenedLine &line, bool full)
{
    c_.date->setText(line.drq);
    c_.party->setText(line.khmc);
    c_.phone->setText(line.khdh);
    c_.address->setText(line.khdz);
    c_.biller->setEditText(line.jsr);
    if (full) {
        c_.salesperson->setEditText(line.ywy);
        c_.storage->setEditText(line.ylk);
    }
    // The purchase tab shows only the header part; the sales tab also fills the goods details.
    if (!sales())
        return;
    c_.madeOn->setText(line.scrq);
    if (full) {
        c_.maker->setText(line.sccj);
        c_.licence->setText(line.jx);
        c_.batch->setText(line.ph);
        c_.expiry->setText(line.yxrq);
        c_.certificate->setEditText(line.zl);
    }
}
