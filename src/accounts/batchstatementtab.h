#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class BatchStatementTab;
}

// Batch-printed statements of documents.
class BatchStatementTab : public QWidget {
    Q_OBJECT
public:
    explicit BatchStatementTab(Session &session, QWidget *parent = nullptr);
    ~BatchStatementTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::BatchStatementTab> ui;

    void rbdz1Click();
    void rbdz2Click();

private:
    Session &session_;
};
