#pragma once
#include <QWidget>
#include <memory>

class QComboBox;
class Session;
namespace Ui
{
class ProfitTab;
}

// The profit query: quantity, sales amount and profit per goods item of the outbound lines,
// for operator "005" only.
class ProfitTab : public QWidget
{
    Q_OBJECT
public:
    explicit ProfitTab(Session &session, QWidget *parent = nullptr);
    ~ProfitTab() override;

    // The date range the tab shows when it is entered.
    void presetPeriod(const QString &from, const QString &to);
    // The salesman list, refilled with the staff names by the sales entry tab.
    QComboBox *salesmanList() const;

    void onSearch();       // 查询
    void onExportProfit(); // 导出Excel

private:
    std::unique_ptr<Ui::ProfitTab> ui;

    // False, after the refusal, for any operator but "005".
    bool mayUse();

    Session &session_;
};
