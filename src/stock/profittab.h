#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class ProfitTab;
}

// The profit query.
class ProfitTab : public QWidget {
    Q_OBJECT
public:
    explicit ProfitTab(Session &session, QWidget *parent = nullptr);
    ~ProfitTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::ProfitTab> ui;



private:
    Session &session_;
};
