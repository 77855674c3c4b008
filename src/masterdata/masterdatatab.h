#pragma once
#include "data/tglobal.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QRadioButton;
class Session;
class TFormmmxg;
namespace Ui
{
class MasterDataTab;
}

// The master-data tab: customers and suppliers, goods batches with their stock rows, the staff
// and operators with their passwords and rights, the option check boxes and the company data.
class MasterDataTab : public QWidget
{
    Q_OBJECT
public:
    explicit MasterDataTab(Session &session, QWidget *parent = nullptr);
    ~MasterDataTab() override;

    // The password dialog: one instance for the whole run.
    std::unique_ptr<TFormmmxg> Formmmxg;

    // The sales tab's biller list, refilled with the staff names after an add or a delete.
    void setBillerList(QComboBox *box);
    // Entering the tab: the marks of the goods cleared, the lists opened again, the options and
    // the company data shown as set.
    void enter();
    // Shows the stock check option as set at start-up (the box writes it back as it changes).
    void showRefuseBeyondStock(bool on);

    // Customers and suppliers.
    void rbkh1Click();
    void rbkh2Click();
    void Edit18Exit();
    void BitBtn21Click(); // 保存
    void BitBtn66Click(); // 查询
    void BitBtn67Click(); // 修改
    void BitBtn68Click(); // 所有数据
    void BitBtn26Click(); // 导出Excel
    void BitBtn22Click(); // 删除

    // Goods batches.
    void dbgrid6DblClick();
    void Edit24Exit();
    void BitBtn29Click();  // 保存
    void BitBtn125Click(); // 查询
    void BitBtn126Click(); // 所有数据
    void cbxzClick();      // 全选
    void BitBtn72Click();  // 重填
    void BitBtn69Click();  // 修改
    void BitBtn70Click();  // >>> manufacturer
    void BitBtn27Click();  // 导出Excel
    void BitBtn28Click();  // 删除
    void BitBtn74Click();  // 批量删除

    // Staff and operators.
    void SpeedButton17Click(); // 保存
    void SpeedButton18Click(); // 删除
    void SpeedButton25Click(); // 密码修改
    void SpeedButton3Click();  // 修改姓名
    void SpeedButton5Click();  // 修改 (sales-only flag)

    // Company data.
    void BitBtn30Click(); // 保存

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::MasterDataTab> ui;

    void bindGrids();
    void connectHandlers();
    void setPartyCaptions(bool suppliers);
    void listPartiesOfKind();
    void clearGoodsEditor(bool all);
    // Sets every goods row's mark when the goods list is listed anew right after.
    void markGoodsBeforeListing(bool selected);
    void refillBillerList();
    void refillStaffTypes();
    // Writes the settings file after an option changed.
    void saveSettings();
    // The options are not the sales-only operator's: for them a box writes nothing. The start-up
    // sets one box from its setting for every operator, so this refusal stays silent.
    bool optionsLocked() const;
    // The option boxes: each check box writes its flag, each layout button the paper layout with
    // its lines per page, and the settings file is saved.
    struct FlagOption {
        QCheckBox *box;
        FlagSetting TGlobal::*setting;
    };
    struct LayoutOption {
        QRadioButton *button;
        PaperLayout layout;
    };
    std::vector<FlagOption> flagOptions() const;
    std::vector<LayoutOption> layoutOptions() const;
    void flagOptionToggled(const FlagOption &option);
    void layoutOptionSelected(const LayoutOption &option);

    Session &session_;
    QPointer<QComboBox> billerList_;
};
