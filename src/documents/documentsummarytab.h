#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class DataGrid;
class Dataset;
class LaterTotals;
class Session;
struct BoundQuery;
namespace Ui
{
class DocumentSummaryTab;
}

// The summary of saved documents and their lines.
class DocumentSummaryTab : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentSummaryTab(Session &session, QWidget *parent = nullptr);
    ~DocumentSummaryTab() override;

    // The main window's presets at its first show: the period from..to, no party, no number.
    void presetAtStart(const QString &from, const QString &to);
    // The sales-only operator: outbound documents only, the inbound radio hidden and disabled.
    void limitToOutbound();
    // Hides the lower tabs "应收金额" and "应付金额"; they keep their contents.
    void hideMoneyPages();
    // The iid of the header last clicked; 0 before a click.
    qint64 rememberedHeader() const { return rememberedHeader_; }

    void onSearch();        // 查询; also entering the tab
    void onExportSummary(); // 导出汇总到Excel
    void onShowInbound();   // 入库单
    void onShowOutbound();  // 出库单
    void onSelectHeader();  // remembers the header and lists what the lower tab shows
    void onOpenLowerPage(); // the lower tab changed

    // Money received or paid against the current header, on the lower tabs "应收金额" and
    // "应付金额" (hidden in the main window).
    void onAddReceipt();     // 新增收款
    void onAddPayment();     // 新增付款
    void onDeleteReceipt();  // 删除收款
    void onDeletePayment();  // 删除付款
    void onExportReceipts(); // 导出收款
    void onExportPayments(); // 导出付款

private:
    // Titles the party column and empties the list and its lines until the next query.
    void setKind(const QString &partyTitle);
    // The lines, receipts or payments of the current header, as the active lower tab shows.
    void showLower();
    // The dialog "还款管理" for the current header, which must be of the kind given.
    void openRepayment(bool receipt);
    // Takes the current record of the lower list back, after the question.
    void takeBackRepayment(const QString &kind);
    // Reads the headers again and stands on the one last clicked (the first when it is gone).
    void findRememberedHeader();
    void exportMoney(DataGrid *grid);
    // Opens a list of the lower tabs on the statement for the current header's number; closes it
    // when no header is listed.
    void openForHeader(Dataset &list,
                       const std::function<BoundQuery(const QString &djh)> &statement);

    std::unique_ptr<Ui::DocumentSummaryTab> ui;
    Session &session_;
    LaterTotals *totals_;
    qint64 rememberedHeader_ = 0;
};
