#pragma once
#include <QWidget>
#include <memory>

class LaterTotals;
class QComboBox;
class Session;
namespace Ui
{
class StockReportTab;
}

// The stock report: the stock rows with their value at purchase price, filtered by name,
// model (规格) and the sign of the quantity, with their totals; the opening-stock correction
// of one row and the stocktaking records.
class StockReportTab : public QWidget
{
    Q_OBJECT
public:
    explicit StockReportTab(Session &session, QWidget *parent = nullptr);
    ~StockReportTab() override;

    // What entering the tab runs: the hidden salesman box refilled with every operator name,
    // then the query.
    void startAction();
    // The hidden date range, preset at start-up.
    void presetPeriod(const QString &from, const QString &to);

    void onSearch();           // 查询
    void onExportStock();      // 导出到Excel
    void onEditOpeningStock(); // 修改期初库存
    void onOpenStocktaking();  // 仓库盘点
    void onPickManufacturer(); // 选择 (manufacturer, not shown)

private:
    std::unique_ptr<Ui::StockReportTab> ui;
    Session &session_;
    LaterTotals *totals_;
};
