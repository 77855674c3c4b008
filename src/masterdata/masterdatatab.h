#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui {
class MasterDataTab;
}

// Customers and suppliers, goods, operators and options.
class MasterDataTab : public QWidget {
    Q_OBJECT
public:
    explicit MasterDataTab(Session &session, QWidget *parent = nullptr);
    ~MasterDataTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::MasterDataTab> ui;

    void cbxzClick();
    void cbdyClick();
    void cbkcClick();
    void rba2Click();
    void rba3Click();
    void rba4Click();
    void cbjyClick();
    void CheckBox1Click();
    void ccbb2Click();

private:
    Session &session_;
};
