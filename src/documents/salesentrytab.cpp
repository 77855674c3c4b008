#include "documents/salesentrytab.h"
#include "ui_salesentrytab.h"

#include "data/dataset.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "data/tglobal.h"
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

    const auto pickParty = [this] {
        PickParty();
        ui->Edit4->setFocus();
    };
    const auto pickManufacturer = [this] {
        PickManufacturer();
        ui->Edit36->setFocus();
    };
    // Enter walks the boxes in entry order; the manual number and the production date are
    // reached by mouse or Tab only.
    setEnterFlow({{u.Edit1, focusTo(u.Edit3)},         {u.Edit3, pickParty},
                  {u.Edit4, focusTo(u.Edit5)},         {u.Edit5, focusTo(u.Edit51)},
                  {u.Edit51, focusTo(u.ComboBox2)},    {u.ComboBox2, focusTo(u.ComboBox4)},
                  {u.ComboBox4, focusTo(u.ComboBox5)}, {u.ComboBox5, focusTo(u.Edit6)},
                  {u.Edit57, focusTo(u.Edit6)},        {u.Edit6, [this] { PickGoodsBatch(); }},
                  {u.Edit7, focusTo(u.ComboBox1)},     {u.ComboBox1, focusTo(u.Edit8)},
                  {u.Edit8, focusTo(u.Edit9)},         {u.Edit9, focusTo(u.Edit10)},
                  {u.Edit10, focusTo(u.Edit32)},       {u.Edit32, pickManufacturer},
                  {u.Edit36, focusTo(u.Edit37)},       {u.Edit73, focusTo(u.Edit37)},
                  {u.Edit37, focusTo(u.Edit33)},       {u.Edit33, focusTo(u.ComboBox6)},
                  {u.ComboBox6, focusTo(u.BitBtn5)}});

    Prompter &p = *session_.prompter;
    onClick(u.BitBtn9, p, [this] { BitBtn9Click(); });
    onSelected(u.rrb7, p, [this] { rrb7Click(); });
    onSelected(u.rrb8, p, [this] { rrb8Click(); });
    onClick(u.BitBtn7, p, [this] { BitBtn7Click(); });
    onClick(u.BitBtn8, p, [this] { BitBtn8Click(); });
    onClick(u.BitBtn36, p, [this] { BitBtn36Click(); });
    onClick(u.BitBtn5, p, [this] { BitBtn5Click(); });
    onClick(u.BitBtn1, p, [this] { BitBtn1Click(); });
    onClick(u.BitBtn13, p, [this] { BitBtn13Click(); });
    onClick(u.comje, p, [this] { comjeClick(); });
    onClick(u.BitBtn12, p, [this] { BitBtn12Click(); });
    onClick(u.BitBtn2, p, [this] { BitBtn2Click(); });
    onClick(u.BitBtn4, p, [this] { BitBtn4Click(); });
    onClick(u.BitBtn3, p, [this] { BitBtn3Click(); });
    onClick(u.prt, p, [this] { prtClick(); });
    onClick(u.btnfh, p, [this] { btnfhClick(); });
    onClick(u.BitBtn31, p, [this] { BitBtn31Click(); });
    onClick(u.BitBtn76, p, [this] { BitBtn76Click(); });
    onClick(u.BitBtn10, p, [this] { BitBtn10Click(); });
    onClick(u.BitBtn11, p, [this] { BitBtn11Click(); });
    pop2 = new QMenu(this);
    pop2->setObjectName(QStringLiteral("pop2"));
    N1 = pop2->addAction(QStringLiteral("空白报表打印"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = pop2->addAction(QStringLiteral("空白表格设计"));
    N2->setObjectName(QStringLiteral("N2"));
    connect(N1, &QAction::triggered, this,
            [this] { guarded(*session_.prompter, [this] { N1Click(); }); });
    connect(N2, &QAction::triggered, this,
            [this] { guarded(*session_.prompter, [this] { N2Click(); }); });
    connect(u.DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        guarded(*session_.prompter, [&] { DBGrid1CellClick(index); });
    });
    connect(u.DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { guarded(*session_.prompter, [this] { DBGrid1DblClick(); }); });
}

SalesEntryTab::~SalesEntryTab() = default;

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
    rrb7Click();
    // Hidden controls are disabled too: no key or shortcut selects them.
    ui->rrb8->hide();
    ui->rrb8->setEnabled(false);
}

void SalesEntryTab::BitBtn9Click()
{
    auto &u = *ui;
    // The tab always works as an outbound tab.
    u.rrb7->setChecked(true);
    refillUnits();
    const QStringList staff = lines_.staffNames();
    for (QComboBox *box : {u.ComboBox2, u.ComboBox4})
        setItems(box, staff);
    for (QComboBox *box : otherStaffLists_)
        if (box)
            setItems(box, staff);

    const bool numberByDate = session_.settings->numberByEntryDate;
    if (numberByDate && u.Edit1->text().isEmpty())
        u.Edit1->setText(dateText(session_.today()));
    const QString number = numberByDate ? NextSalesNumberForDate(session_, u.Edit1->text())
                                        : NextSalesNumber(session_);
    u.Edit2->setText(number);
    u.Edit74->setText(number);
    for (QLineEdit *box : {u.Edit73, u.Edit37, u.Edit3, u.Edit4, u.Edit5, u.Edit6, u.Edit7, u.Edit8,
                           u.Edit9, u.Edit10})
        box->clear();
    clearText(u.ComboBox6);
    clearText(u.ComboBox1);
    u.ComboBox2->setEditText(session_.settings->lastBiller);
    u.Edit57->clear();
    u.Edit51->clear();
    clearTotals();
    ResetLineEditors();
    lines_.clear();
    ReloadWorkingLines();
    focusPartyForNewDocument();
}

void SalesEntryTab::rrb7Click()
{
    ui->Label3->setText(QStringLiteral("购货单位"));
    BitBtn9Click();
    ui->Label75->setText(QStringLiteral("已收款金额"));
}

void SalesEntryTab::rrb8Click()
{
    // A new document selects rrb7 again: the tab stays outbound.
    BitBtn9Click();
    ui->Label75->setText(QStringLiteral("已付款金额"));
}

void SalesEntryTab::BitBtn7Click()
{
    PickParty();
}
void SalesEntryTab::BitBtn8Click()
{
    PickGoodsBatch();
}
void SalesEntryTab::BitBtn36Click()
{
    PickManufacturer();
}
void SalesEntryTab::BitBtn6Click()
{
    pickDate(ui->Edit1);
}
void SalesEntryTab::BitBtn71Click()
{
    pickDate(ui->Edit73);
}
void SalesEntryTab::BitBtn37Click()
{
    pickDate(ui->Edit37);
}
void SalesEntryTab::BitBtn5Click()
{
    AddWorkingLine();
}
void SalesEntryTab::BitBtn1Click()
{
    ResetLineEditors();
}
void SalesEntryTab::BitBtn13Click()
{
    DeleteWorkingLine();
}
void SalesEntryTab::comjeClick()
{
    ComputeLineAmount();
}

void SalesEntryTab::DBGrid1CellClick(const QModelIndex &index)
{
    Dataset &q = session_.dm->qsplsb;
    if (!q.active() || q.isEmpty())
        return;
    const int row = index.isValid() ? index.row() : q.recNo();
    clickedLine_ = q.value(row, q.fieldIndex(QStringLiteral("iid"))).asInt();
    // The last clicked row of any recording grid: entering the sales line query finds it too.
    session_.CurrentRowIid = clickedLine_;
}

void SalesEntryTab::DBGrid1DblClick()
{
    Dataset &q = session_.dm->qsplsb;
    if (!q.active() || q.isEmpty())
        return;
    auto &u = *ui;
    const auto text = [&q](const char *field) { return q.field(QLatin1String(field)).asString(); };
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
    u.Edit2->setText(q.active() && !q.isEmpty() ? text("djh") : QString());

    loadSavedHeaderExtras();
    u.Edit57->setText(generalFormat(AmountBookedAgainst(session_, u.Edit2->text())));
    ShowWorkingTotals();
    BitBtn12Click();
}

void SalesEntryTab::BitBtn12Click()
{
    editWorkingLine();
}

void SalesEntryTab::BitBtn2Click()
{
    if (!SaveSalesDocument(session_, documentHeader(), [this] { prtClick(); }))
        return;
    BitBtn9Click();
    ui->Edit57->clear();
}

void SalesEntryTab::BitBtn4Click()
{
    if (!DeleteSalesDocument(session_))
        return;
    auto &u = *ui;
    const QString number = NextSalesNumber(session_);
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

void SalesEntryTab::BitBtn3Click()
{
    previewDocument();
}
void SalesEntryTab::prtClick()
{
    printDocumentDirect();
}
void SalesEntryTab::btnfhClick()
{
    assignPrintPages();
}
void SalesEntryTab::BitBtn31Click()
{
    designDocumentTemplate();
}
void SalesEntryTab::BitBtn76Click()
{
    pop2->popup(QCursor::pos());
}

void SalesEntryTab::N1Click()
{
    EntryDocument d = entryDocument();
    PrintBlankForm(session_, d);
}

void SalesEntryTab::N2Click()
{
    DesignBlankForm(session_);
}

void SalesEntryTab::BitBtn10Click()
{
    LoadAdjacentDocument(Adjacent::Previous);
}

void SalesEntryTab::BitBtn11Click()
{
    LoadAdjacentDocument(Adjacent::Next);
}

void SalesEntryTab::resetForDocumentType(const QString &djlx)
{
    // The kind radio starts a new document first; rrb7 is already selected, so its action is run
    // here, while selecting rrb8 runs its own.
    if (djlx == QStringLiteral("出库单")) {
        ui->rrb7->setChecked(true);
        rrb7Click();
    } else if (djlx == QStringLiteral("入库单")) {
        ui->rrb8->setChecked(true);
    }
}

void SalesEntryTab::OpenDocumentForEdit(const ReopenedLine &line)
{
    BitBtn9Click();
    ui->Label3->setText(QStringLiteral("客户名称"));
    loadSavedDocument(line.djh, &line, true);
}
