#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class SalesEntryTab;
}

// The sales (outbound) document entry tab.
class SalesEntryTab : public QWidget {
    Q_OBJECT
public:
    explicit SalesEntryTab(Session &session, QWidget *parent = nullptr);
    ~SalesEntryTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::SalesEntryTab> ui;

    void BitBtn9Click();
    void rrb7Click();
    void rrb8Click();

private:
    Session &session_;
};
