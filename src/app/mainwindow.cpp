#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/logindialog.h"
#include "app/tabsheets.h"
#include "data/database.h"
#include "data/datamodule.h"
#include "data/filecheck.h"
#include "data/schemaupgrade.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"
#include "documents/blankforms.h"
#include "domain/admin/backup.h"
#include "domain/admin/operators.h"
#include "domain/masterdata/goods.h"
#include "domain/masterdata/parties.h"
#include "domain/startactions.h"
#include "platform/datagrid.h"
#include "platform/datepickerfield.h"
#include "platform/exportprogress.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdio>
#include <sys/stat.h>

namespace
{

int dailyCheckDelayMs = 30000;

// The automatic copies are named by the hour they were made: yyyyMMddHH followed by the file
// name.
bool hasAutomaticCopyOf(const QString &folder, const QDate &day)
{
    return !folder.isEmpty() && !QDir(folder)
                                     .entryList({day.toString(QStringLiteral("yyyyMMdd")) +
                                                 QStringLiteral("??qmrdemo.mdb")},
                                                QDir::Files)
                                     .isEmpty();
}

// The file a path names now (device and inode), empty when there is none.
QString fileIdentity(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
}

// Fills a widget's background as its automatic fill does, before the widget paints.
class BackgroundPainter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *w = static_cast<QWidget *>(watched);
            QPainter p(w);
            p.fillRect(static_cast<QPaintEvent *>(event)->rect(),
                       w->palette().brush(w->backgroundRole()));
        }
        return false;
    }
};

} // namespace

void MainWindow::setDailyCheckDelay(int milliseconds)
{
    dailyCheckDelayMs = milliseconds;
}

MainWindow::MainWindow(Session &session, LoginDialog &login, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()), session_(session), login_(login),
      dailyCheck_(std::make_unique<BackgroundFileCheck>())
{
    ui->setupUi(this);
    setWindowTitle(Prompter::appTitle());
    QTabWidget *pg1 = ui->pg1;
    auto add = [pg1](QWidget *page, const char *caption) {
        pg1->addTab(page, QString::fromUtf8(caption));
    };
    add(salesEntryTab = new SalesEntryTab(session), "销售出库单登记");
    add(salesLineQueryTab = new SalesLineQueryTab(session), "销售单明细查询");
    add(purchaseEntryTab = new PurchaseEntryTab(session), "入库单登记管理");
    add(purchaseLineQueryTab = new PurchaseLineQueryTab(session), "入库单明细查询");
    add(documentSummaryTab = new DocumentSummaryTab(session), "单据汇总");
    add(stockReportTab = new StockReportTab(session), "库存报表");
    add(salesAnalysisTab = new SalesAnalysisTab(session), "销售分析");
    add(profitTab = new ProfitTab(session), "利润查询");
    add(receivablesTab = new ReceivablesTab(session), "应收款查询");
    add(payablesTab = new PayablesTab(session), "应付款查询");
    add(batchStatementTab = new BatchStatementTab(session), "单据对账管理");
    add(financeTab = new FinanceTab(session), "财务收支管理");
    add(masterDataTab = new MasterDataTab(session), "基础数据管理");
    add(catalogueTab = new CatalogueTab(session), "在线帮助");
    // Built with their contents but never shown.
    // A small screen gets scroll bars on a page rather than a window larger than the screen.
    for (int i = 0; i < pg1->count(); ++i)
        scrollWhenSmall(pg1->widget(i));
    hideTab(pg1, pg1->indexOf(receivablesTab));
    hideTab(pg1, pg1->indexOf(payablesTab));
    documentSummaryTab->hideMoneyPages();
    setActivePage(salesEntryTab);
    connect(pg1, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);

    watchGridWheels();
    // The catalogue tab refills the entry tabs' lists after each change of a catalogue.
    catalogueTab->setDropDowns(
        {salesEntryTab->certificateList(), purchaseEntryTab->certificateList()},
        {salesEntryTab->storageList(), purchaseEntryTab->storageList()});
    // "报表设计" on the catalogue tab designs the first document template.
    catalogueTab->setFirstTemplateDesigner([this] { designFirstDocumentTemplate(session_); });
    // Staff changes on the master-data tab refill the sales biller list.
    masterDataTab->setBillerList(salesEntryTab->billerList());
    // A new sales document also refills the staff lists of the line query and the profit tab.
    salesEntryTab->setStaffDropDowns(
        {salesLineQueryTab->salespersonBox(), profitTab->salesmanList()});
    // "修改" on a line query reopens the document in its entry tab without starting a new one.
    salesLineQueryTab->setEntryTab(salesEntryTab, [this](QWidget *page) { setActivePage(page); });
    purchaseLineQueryTab->setEntryTab(purchaseEntryTab,
                                      [this](QWidget *page) { setActivePage(page); });
    attachDatePickers(this, session);

    maximizeTimer.setObjectName(QStringLiteral("Timer4"));
    maximizeTimer.setInterval(500);
    maximizeTimer.setSingleShot(true);
    connect(&maximizeTimer, &QTimer::timeout, this, &MainWindow::onMaximize);

    dailyCheckTimer_.setSingleShot(true);
    connect(&dailyCheckTimer_, &QTimer::timeout, this, [this] {
        if (closed_ || !session_.db->isOpen())
            return;
        // A save waits for no check: the check gives up its read lock and tries again later.
        dailyCheckedFile_ = fileIdentity(session_.databasePath());
        dailyCheck_->start(session_.databasePath(), BackgroundFileCheck::Depth::Full);
    });
}

MainWindow::~MainWindow()
{
    dailyCheck_->cancel();
}

void MainWindow::watchGridWheels()
{
    // The lists whose wheel moves the current row by one.
    for (const char *name : {"DBGrid1", "DBGrid2", "dbgrid3", "DBGrid4", "DBGrid10", "DBGrid16",
                             "DBGrid12", "DBGrid14", "dbgrid6", "DBGrid5"}) {
        if (auto *g = findChild<DataGrid *>(QString::fromLatin1(name))) {
            wheelGrids_ << g;
            g->viewport()->installEventFilter(this);
        }
    }
}

void MainWindow::hideTab(QTabWidget *pages, int index)
{
    // Qt's keys and wheel step over disabled tabs only, not hidden ones; a disabled page also
    // takes no click, key or shortcut on its controls.
    pages->setTabVisible(index, false);
    pages->setTabEnabled(index, false);
}

void MainWindow::scrollWhenSmall(QWidget *page)
{
    QLayout *layout = page->layout();
    if (!layout)
        return;
    auto *content = new QWidget;
    content->setObjectName(page->objectName() + QStringLiteral("_content"));
    content->setLayout(layout); // takes the layout with the controls it holds
    auto *scroll = new QScrollArea;
    scroll->setObjectName(page->objectName() + QStringLiteral("_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control, never to the scroll area itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // The content paints its background itself: filled by Qt, it would count as opaque and be
    // painted once on its own and again with the window each time the tab is entered.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    content->installEventFilter(new BackgroundPainter(content));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

bool MainWindow::pageOpen(QWidget *page) const
{
    const int i = ui->pg1->indexOf(page);
    return i >= 0 && ui->pg1->isTabVisible(i) && ui->pg1->isTabEnabled(i);
}

void MainWindow::setActivePage(QWidget *page)
{
    if (!pageOpen(page))
        return;
    QSignalBlocker block(ui->pg1);
    ui->pg1->setCurrentWidget(page);
    activePage_ = page;
}

void MainWindow::pageChanged(int)
{
    QWidget *now = ui->pg1->currentWidget();
    QWidget *leaving = activePage_;
    if (now == leaving)
        return;
    if (!pageOpen(now)) {
        // A hidden page is never entered, whatever path led to it: back before anything runs.
        setActivePage(leaving);
        return;
    }
    bool mayLeave = true;
    guarded(*session_.prompter, [&] { mayLeave = pg1Changing(leaving); });
    if (!mayLeave) {
        setActivePage(leaving); // back before any start action runs
        return;
    }
    activePage_ = now;
    guarded(*session_.prompter, [this] { onOpenCurrentTab(); });
}

bool MainWindow::pg1Changing(QWidget *leaving)
{
    if (leaving != salesEntryTab && leaving != purchaseEntryTab)
        return true;
    if (!unsavedWorkingLines(*session_.db))
        return true;
    return session_.prompter->question(
        QStringLiteral("当前数据没有保存(建议先点击否,再点击“保存整张单据”按钮，先保存好数据)"
                       "，您确定要离开吗？"));
}

void MainWindow::fillCombo(QComboBox *box, const QStringList &items)
{
    box->clear();
    box->addItems(items);
    // Emptying a list empties its box too: nothing is chosen until the operator chooses.
    box->setCurrentIndex(-1);
}

void MainWindow::onOpenCurrentTab()
{
    QWidget *page = ui->pg1->currentWidget();
    DataModule &dm = *session_.dm;
    const QDate today = session_.today();
    if (page == salesEntryTab) {
        salesEntryTab->onNewDocument();
    } else if (page == purchaseLineQueryTab) {
        purchaseLineQueryTab->onSearch();
    } else if (page == purchaseEntryTab) {
        purchaseEntryTab->onNewDocument();
    } else if (page == financeTab) {
        financeTab->onSearchIncome();
    } else if (page == documentSummaryTab) {
        dm.qdjcx.close();
        documentSummaryTab->onSearch();
    } else if (page == receivablesTab || page == payablesTab) {
        dm.qzqk.close();
        dm.qhkmx.close();
    } else if (page == catalogueTab) {
        catalogueTab->enter();
    } else if (page == profitTab) {
        profitTab->presetPeriod(dateText(today.addDays(-30)), dateText(today));
    } else if (page == stockReportTab) {
        stockReportTab->startAction();
    } else if (page == salesLineQueryTab) {
        salesLineQueryTab->enter();
    } else if (page == masterDataTab) {
        masterDataTab->enter();
    }
}

bool MainWindow::onShow()
{
    // The login dialog's show step opens the database; "data error" ends the program there.
    if (!login_.onShow())
        return false;
    session_.prompter->execDialog(login_);
    return openAfterLogin();
}

bool MainWindow::openAfterLogin()
{
    if (!session_.LoginSucceeded)
        return false;
    // The connection opened by the login is closed and opened again, so a file that went away
    // while the login dialog was up ends the program here with "data error".
    try {
        session_.dm->closeAll();
        session_.db->open(session_.databasePath());
    } catch (const std::exception &) {
        session_.prompter->message(QStringLiteral("data error"));
        return false;
    }
    // A fault while the tabs are preset shows its error box; the window opens all the same.
    guarded(*session_.prompter, [&] {
        Settings &g = *session_.settings;
        DataModule &dm = *session_.dm;
        const QDate today = session_.today();
        const QString from = dateText(today.addDays(-30)), to = dateText(today);
        salesLineQueryTab->presetQuery(from, to);
        documentSummaryTab->presetAtStart(from, to);
        salesAnalysisTab->presetPeriod(from, to);
        stockReportTab->presetPeriod(from, to);
        purchaseLineQueryTab->presetQuery(from, to);
        salesEntryTab->presetAtStart(to, session_.CurrentOperatorName);
        setActivePage(salesEntryTab);

        if (g.salesOnlyOperator) {
            // Limited to sales and receivables.
            salesEntryTab->limitToOutbound();
            documentSummaryTab->limitToOutbound();
            for (QWidget *t :
                 {static_cast<QWidget *>(stockReportTab), static_cast<QWidget *>(salesAnalysisTab),
                  static_cast<QWidget *>(profitTab), static_cast<QWidget *>(payablesTab)})
                hideTab(ui->pg1, ui->pg1->indexOf(t));
            batchStatementTab->restrictToCustomers();
            for (QWidget *t :
                 {static_cast<QWidget *>(masterDataTab), static_cast<QWidget *>(purchaseEntryTab),
                  static_cast<QWidget *>(purchaseLineQueryTab)})
                hideTab(ui->pg1, ui->pg1->indexOf(t));
        }

        salesEntryTab->onNewDocument();

        catalogueTab->refillCertificateDropDowns();
        purchaseEntryTab->presetBiller(session_.CurrentOperatorName);
        catalogueTab->refillConditionDropDowns();

        workingLinesList().openIn(dm.qsplsb);
        g.numberByEntryDate = false;
        masterDataTab->showRefuseBeyondStock(g.refuseBeyondStock);
        g.resetToDefault(g.decimalPlaces);
        if (g.autoBackupFolder.isEmpty())
            g.autoBackupFolder = session_.programDir + QStringLiteral("data");
        catalogueTab->showAutoBackupFolder(g.autoBackupFolder);
        g.saveSettings();

        batchStatementTab->presetAtStart(from, to);
        financeTab->presetThisMonth();

        maximizeTimer.start();
        if (!hasAutomaticCopyOf(g.autoBackupFolder.trimmed(), today))
            dailyCheckTimer_.start(dailyCheckDelayMs);
        // The goods batches are read for the first pick while the clerk starts on the document.
        dm.batches.loadInBackground();
    });
    return true;
}

void MainWindow::onMaximize()
{
    maximizeTimer.stop();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Unsaved working lines are not dropped without the question that leaving their tab asks;
    // No keeps the window open with them.
    if (!closed_) {
        bool mayClose = true;
        guarded(*session_.prompter, [&] { mayClose = pg1Changing(activePage_); });
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    onClose();
    QMainWindow::closeEvent(event);
}

void MainWindow::onClose()
{
    if (closed_)
        return;
    closed_ = true;
    dailyCheckTimer_.stop();
    // The day's whole check of the file, if it has ended, stands for the check of its copy; what
    // it found in a file a restore has since replaced says nothing of the file there now.
    dailyCheck_->cancel();
    const QString foundToday = dailyCheck_->outcome() == BackgroundFileCheck::Outcome::Damaged &&
                                       dailyCheckedFile_ == fileIdentity(session_.databasePath())
                                   ? dailyCheck_->problems()
                                   : QString();
    // Every error here is ignored: the program ends normally whatever happens.
    try {
        session_.dm->closeAll();
        session_.db->close();
        const QString folder = catalogueTab->autoBackupFolder().trimmed();
        if (folder.isEmpty())
            return;
        const QString stamp = session_.now().toString(QStringLiteral("yyyyMMddHH"));
        const QString target = QDir(folder).filePath(stamp + QStringLiteral("qmrdemo.mdb"));
        // A backup that cannot be made says why now: the operator would otherwise trust a copy
        // that is not there.
        auto tellFailure = [&](const QString &technical) {
            std::fprintf(stderr, "automatic backup to %s failed: %s\n", qPrintable(target),
                         qPrintable(technical));
            session_.prompter->message(
                QStringLiteral("自动备份没有做成，这次退出没有留下备份！\n原因：%1\n数据文件本身"
                               "没有受影响。请在“在线帮助”页的“自动备份目录设置”中选择一个可以"
                               "写入、有足够空间的目录。")
                    .arg(writeFailureReason(target, QFileInfo(session_.databasePath()).size())));
        };
        QDir().mkdir(folder); // one level only
        if (!QFileInfo(folder).isDir()) {
            tellFailure(QStringLiteral("no folder"));
            return;
        }
        // The day's first copy is checked (every page and b-tree: the whole check of the
        // live file runs in the background after the login); only a copy that passed lands
        // under a name of that day, and a copy that fails replaces nothing.
        const bool firstToday = !hasAutomaticCopyOf(folder, session_.now().date());
        QString damage;
        auto check = [&](const QString &part) {
            if (!foundToday.isEmpty())
                damage = QStringLiteral("完整性检查未通过：%1").arg(foundToday);
            else if (firstToday) {
                ExportProgress progress(this, QStringLiteral("正在检查今天的自动备份，请稍候……"),
                                        0);
                damage = copyProblems(
                    part, [&] { progress.setValue(0); }, true);
            }
            return damage;
        };
        QString error;
        const bool copied = copyFileSafely(session_.databasePath(), target, &error, check);
        if (!damage.isEmpty())
            session_.prompter->message(
                QStringLiteral("自动备份时检查发现数据文件可能已经损坏！这次的备份没有保存，以前的"
                               "备份没有被替换。请尽快用自动备份目录 %1 中以前的备份恢复数据。\n"
                               "原因：%2")
                    .arg(QDir::toNativeSeparators(folder), damage));
        else if (!copied)
            tellFailure(error);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "automatic backup failed: %s\n", e.what());
    }
}

bool MainWindow::filterApplicationEvent(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    for (DataGrid *g : wheelGrids_) {
        if (watched != g->viewport() || !g->hasFocus())
            continue;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // One row per wheel message, whatever the distance; the list does not scroll itself.
        const int key = wheel->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(g, &press);
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (filterApplicationEvent(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}
