#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class ReceivablesTab;
}

// Receivables per customer and their money records.
class ReceivablesTab : public QWidget {
    Q_OBJECT
public:
    explicit ReceivablesTab(Session &session, QWidget *parent = nullptr);
    ~ReceivablesTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::ReceivablesTab> ui;



private:
    Session &session_;
};
