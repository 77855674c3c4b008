#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class PurchaseEntryTab;
}

// The purchase (inbound) document entry tab.
class PurchaseEntryTab : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseEntryTab(Session &session, QWidget *parent = nullptr);
    ~PurchaseEntryTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::PurchaseEntryTab> ui;

    void BitBtn112Click();

private:
    Session &session_;
};
