#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class SalesLineQueryTab;
}

// Queries the saved sales document lines.
class SalesLineQueryTab : public QWidget {
    Q_OBJECT
public:
    explicit SalesLineQueryTab(Session &session, QWidget *parent = nullptr);
    ~SalesLineQueryTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::SalesLineQueryTab> ui;

    void BitBtn14Click();

private:
    Session &session_;
};
