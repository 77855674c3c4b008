#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class StockReportTab;
}

// The stock report with stocktaking.
class StockReportTab : public QWidget {
    Q_OBJECT
public:
    explicit StockReportTab(Session &session, QWidget *parent = nullptr);
    ~StockReportTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::StockReportTab> ui;

    void BitBtn38Click();

private:
    Session &session_;
};
