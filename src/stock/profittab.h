#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui
{
class ProfitTab;
}

// The profit query: quantity, sales amount and profit per goods item of the outbound lines,
// for operator "005" only.
class ProfitTab : public QWidget
{
    Q_OBJECT
public:
    explicit ProfitTab(Session &session, QWidget *parent = nullptr);
    ~ProfitTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::ProfitTab> ui;

    void BitBtn47Click(); // 查询
    void BitBtn48Click(); // 导出Excel

private:
    // False, after the refusal, for any operator but "005".
    bool mayUse();

    Session &session_;
};
