#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class DocumentSummaryTab;
}

// The summary of saved documents and their lines.
class DocumentSummaryTab : public QWidget {
    Q_OBJECT
public:
    explicit DocumentSummaryTab(Session &session, QWidget *parent = nullptr);
    ~DocumentSummaryTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::DocumentSummaryTab> ui;

    void BitBtn20Click();
    void rrb1Click();
    void rrb2Click();

private:
    Session &session_;
};
