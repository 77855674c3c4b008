#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class LaterTotals;
class PurchaseEntryTab;
class Session;
namespace Ui
{
class PurchaseLineQueryTab;
}

// Queries the saved purchase document lines.
class PurchaseLineQueryTab : public QWidget
{
    Q_OBJECT
public:
    explicit PurchaseLineQueryTab(Session &session, QWidget *parent = nullptr);
    ~PurchaseLineQueryTab() override;

    // The start-up presets: the period from..to ("YYYY-MM-DD"), no party, number or goods.
    void presetQuery(const QString &from, const QString &to);

    // The entry tab that "修改" reopens the selected document in, and how the main window makes
    // it the active page without its start action (which would start a new document).
    void setEntryTab(PurchaseEntryTab *tab, std::function<void(QWidget *)> showPage);

    void onSearch();             // 查询; also entering the tab
    void onEditDocument();       // 修改: the selected line's document into the purchase entry tab
    void onReprintDocument();    // 重打印
    void onExportLines();        // 导出明细到Excel
    void onPickSupplier();       // ">>>" beside the supplier box
    void onNumberReprintPages(); // numbers the pages of the selected document for a reprint

private:
    std::unique_ptr<Ui::PurchaseLineQueryTab> ui;
    Session &session_;
    // The status panel's quantity and amount, read after the list's first screen.
    LaterTotals *totals_;
    QPointer<PurchaseEntryTab> entryTab_;
    std::function<void(QWidget *)> showPage_;
};
