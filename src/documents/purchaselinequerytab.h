#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class PurchaseLineQueryTab;
}

// Queries the saved purchase document lines.
class PurchaseLineQueryTab : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseLineQueryTab(Session &session, QWidget *parent = nullptr);
    ~PurchaseLineQueryTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::PurchaseLineQueryTab> ui;

    void BitBtn116Click();

private:
    Session &session_;
};
