#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class FinanceTab;
}

// Income and expense entries and the period reconciliations.
class FinanceTab : public QWidget {
    Q_OBJECT
public:
    explicit FinanceTab(Session &session, QWidget *parent = nullptr);
    ~FinanceTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::FinanceTab> ui;

    void BitBtn92Click();

private:
    Session &session_;
};
