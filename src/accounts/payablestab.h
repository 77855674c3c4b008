#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui
{
class PayablesTab;
}

// Payables per supplier and their money records.
class PayablesTab : public QWidget
{
    Q_OBJECT
public:
    explicit PayablesTab(Session &session, QWidget *parent = nullptr);
    ~PayablesTab() override;

    void onSumOpenAmounts();    // 统计: open amounts per supplier
    void onExportOpenAmounts(); // 导出Excel of the open amounts
    void onSearchPayments();    // 查询: payments
    void onExportPayments();    // 导出Excel of the payments

private:
    std::unique_ptr<Ui::PayablesTab> ui;
    Session &session_;
};
