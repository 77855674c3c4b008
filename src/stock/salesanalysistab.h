#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class SalesAnalysisTab;
}

// Sales analysis.
class SalesAnalysisTab : public QWidget {
    Q_OBJECT
public:
    explicit SalesAnalysisTab(Session &session, QWidget *parent = nullptr);
    ~SalesAnalysisTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::SalesAnalysisTab> ui;



private:
    Session &session_;
};
