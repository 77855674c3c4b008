#pragma once
#include <QWidget>
#include <memory>

class DataGrid;
class Session;
namespace Ui
{
class SalesAnalysisTab;
}

// Sales analysis: quantity and amount of the outbound lines of a date range per customer, per
// goods name or per salesman, each grouping in its own grid over the one dataset qfx.
class SalesAnalysisTab : public QWidget
{
    Q_OBJECT
public:
    explicit SalesAnalysisTab(Session &session, QWidget *parent = nullptr);
    ~SalesAnalysisTab() override;

    // The date range shown at start-up.
    void presetPeriod(const QString &from, const QString &to);

    void onSearch();         // 查询
    void onExportAnalysis(); // 导出到Excel
    void onByParty();
    void onByGoods();
    void onBySalesman();

private:
    std::unique_ptr<Ui::SalesAnalysisTab> ui;

    // Shows the grid of the chosen grouping only and closes qfx.
    void showGrid(DataGrid *grid);
    DataGrid *currentGrid() const;

    Session &session_;
};
