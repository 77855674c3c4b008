#pragma once
#include "domain/documents/linequerylists.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class LaterTotals;
class QComboBox;
class SalesEntryTab;
class Session;
namespace Ui
{
class SalesLineQueryTab;
}

// Queries the saved sales document lines.
class SalesLineQueryTab : public QWidget
{
    Q_OBJECT
public:
    explicit SalesLineQueryTab(Session &session, QWidget *parent = nullptr);
    ~SalesLineQueryTab() override;

    // The start-up presets: the period from..to ("YYYY-MM-DD"), no party, number or goods.
    void presetQuery(const QString &from, const QString &to);
    // The salesperson box, which the sales entry tab fills with the staff names.
    QComboBox *salespersonBox() const;

    // The entry tab that "修改" reopens the selected document in, and how the main window makes
    // it the active page without its start action (which would start a new document).
    void setEntryTab(SalesEntryTab *tab, std::function<void(QWidget *)> showPage);

    // Entering the tab: the query, then the grid's cursor back on the line last clicked when it
    // is listed.
    void enter();
    void onSearch();             // 查询
    void onEditDocument();       // 修改: the selected line's document into the sales entry tab
    void onReprintDocument();    // 重打印
    void onExportLines();        // 导出明细到Excel
    void onPickCustomer();       // ">>>" beside the customer box
    void onNumberReprintPages(); // numbers the pages of the selected document for a reprint
    void onRememberLine();       // remembers the clicked line

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LineQueryFilter boxes() const;

    std::unique_ptr<Ui::SalesLineQueryTab> ui;
    Session &session_;
    // The status panel's quantity and amount, read after the list's first screen.
    LaterTotals *totals_;
    QPointer<SalesEntryTab> entryTab_;
    std::function<void(QWidget *)> showPage_;
};
