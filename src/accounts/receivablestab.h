#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui
{
class ReceivablesTab;
}

// Receivables per customer and their money records.
class ReceivablesTab : public QWidget
{
    Q_OBJECT
public:
    explicit ReceivablesTab(Session &session, QWidget *parent = nullptr);
    ~ReceivablesTab() override;

    void onSumOpenAmounts();    // 统计: open amounts per customer
    void onExportOpenAmounts(); // 导出Excel of the open amounts
    void onSearchReceipts();    // 查询: receipts
    void onExportReceipts();    // 导出Excel of the receipts

private:
    std::unique_ptr<Ui::ReceivablesTab> ui;
    Session &session_;
};
