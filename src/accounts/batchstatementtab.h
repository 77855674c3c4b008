#pragma once
#include "accounts/batchstatements.h"

#include <QWidget>
#include <memory>
#include <optional>

class LaterTotals;
class QMenu;
class Session;
namespace Ui
{
class BatchStatementTab;
}

// Batch-printed statements of documents: the saved lines of a filter with their totals, their
// export, and one statement per party for all listed lines at once.
class BatchStatementTab : public QWidget
{
    Q_OBJECT
public:
    explicit BatchStatementTab(Session &session, QWidget *parent = nullptr);
    ~BatchStatementTab() override;

    // The start-up preset: the period, empty party and number boxes, customer titles and the
    // staff names in the salesperson list, none chosen.
    void presetAtStart(const QString &from, const QString &to);
    // For the sales-only operator: customer statements only, the supplier radio gone.
    void restrictToCustomers();

    void onSearch();                // 查询
    void onPrintStatements();       // 批量打印对账单
    void onExportLines();           // 导出到Excel
    void onShowDesignMenu();        // 对账单报表设计: pops up designMenu_
    void onFilterHeadersForPrint(); // the headers of the listed lines' filter, for the print
    void onPickStartDate();         // ">>>" of erq1
    void onPickEndDate();           // ">>>" of erq2
    void onDesignOutboundTemplate();
    void onDesignInboundTemplate();
    void onShowOutbound();
    void onShowInbound();

private:
    StatementFilter boxes() const;
    // Titles the party column and empties the list until the next query.
    void setKind(const QString &partyTitle);
    void titlePartyColumn(const QString &partyTitle);

    std::unique_ptr<Ui::BatchStatementTab> ui;
    // "出库对帐单设计" (MenuItem1) and "入库对帐单设计" (MenuItem2).
    QMenu *designMenu_;
    Session &session_;
    // The status panel's quantity and amount, read after the list's first screen.
    LaterTotals *totals_;
    // The filter the list was made with: the print follows the list, not boxes changed since.
    std::optional<StatementFilter> listed_;
};
