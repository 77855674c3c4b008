#pragma once
// MainWindow (originally TFormmain): the main window with its page control `pg1`.
#include <QMainWindow>
#include <QTimer>
#include <memory>

class BackgroundFileCheck;
class Session;
class LoginDialog;
class DataGrid;
class SalesEntryTab;
class SalesLineQueryTab;
class PurchaseEntryTab;
class PurchaseLineQueryTab;
class DocumentSummaryTab;
class StockReportTab;
class SalesAnalysisTab;
class ProfitTab;
class ReceivablesTab;
class PayablesTab;
class BatchStatementTab;
class FinanceTab;
class MasterDataTab;
class CatalogueTab;
namespace Ui
{
class MainWindow;
}

// The main window: the page control pg1 with one tab sheet per feature area, the start
// actions of the tabs, the question before leaving an entry tab, the wheel rule of the lists,
// the first show after the login and the backup copy at close.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Session &session, LoginDialog &login, QWidget *parent = nullptr);
    ~MainWindow() override;

    SalesEntryTab *salesEntryTab;
    SalesLineQueryTab *salesLineQueryTab;
    PurchaseEntryTab *purchaseEntryTab;
    PurchaseLineQueryTab *purchaseLineQueryTab;
    DocumentSummaryTab *documentSummaryTab;
    StockReportTab *stockReportTab;
    SalesAnalysisTab *salesAnalysisTab;
    ProfitTab *profitTab;
    ReceivablesTab *receivablesTab;
    PayablesTab *payablesTab;
    BatchStatementTab *batchStatementTab;
    FinanceTab *financeTab;
    MasterDataTab *masterDataTab;
    CatalogueTab *catalogueTab;

    QTimer maximizeTimer;

    // The login and the start-up presets. False when the program must end (no login, or the
    // database cannot be opened).
    bool onShow();
    // The part of onShow after the login dialog has closed: nothing without a login, else the
    // database opened again and the tabs preset for the operator.
    bool openAfterLogin();
    void onOpenCurrentTab();
    // True when the page may be left.
    bool pg1Changing(QWidget *leaving);
    // Makes a page active as code does: no change handler runs. A hidden page stays inactive.
    void setActivePage(QWidget *page);
    void onMaximize();
    // The close step: disconnects and copies the database file into the backup folder.
    void onClose();
    bool filterApplicationEvent(QObject *watched, QEvent *event);

    // The day's whole check of the live file (integrity_check), run in the background a while
    // after the login when the day has no automatic copy yet, stepping aside for every save. Its
    // findings are reported at the close, in place of that day's copy.
    const BackgroundFileCheck &dailyCheck() const { return *dailyCheck_; }
    // How long after the login it starts; tests set 0.
    static void setDailyCheckDelay(int milliseconds);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::MainWindow> ui;

    void pageChanged(int index);
    // Hides a page from the operator: no path of keys, mouse or shortcuts reaches it.
    static void hideTab(class QTabWidget *pages, int index);
    // The page's controls scroll inside it when the window is smaller than they need.
    static void scrollWhenSmall(QWidget *page);
    // Shown to the current operator.
    bool pageOpen(QWidget *page) const;
    // Every tab binds its own grids; the main window only takes the wheel of some.
    void watchGridWheels();
    // Replaces a drop-down list; nothing is chosen afterwards.
    static void fillCombo(class QComboBox *box, const QStringList &items);

    Session &session_;
    LoginDialog &login_;
    QWidget *activePage_ = nullptr;
    QList<DataGrid *> wheelGrids_;
    bool closed_ = false;
    std::unique_ptr<BackgroundFileCheck> dailyCheck_;
    QTimer dailyCheckTimer_;
    // The file the day's check read: a restore since then put another file in its place.
    QString dailyCheckedFile_;
};
