#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class CatalogueTab;
}

// Catalogues, options, backup and clearing of data.
class CatalogueTab : public QWidget {
    Q_OBJECT
public:
    explicit CatalogueTab(Session &session, QWidget *parent = nullptr);
    ~CatalogueTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::CatalogueTab> ui;

    void cbdjhClick();

private:
    Session &session_;
};
