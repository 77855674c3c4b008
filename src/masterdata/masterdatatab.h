#pragma once
#include "data/settings.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QRadioButton;
class Session;
class PasswordChangeDialog;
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
    std::unique_ptr<PasswordChangeDialog> passwordDialog;

    // The sales tab's biller list, refilled with the staff names after an add or a delete.
    void setBillerList(QComboBox *box);
    // Entering the tab: the marks of the goods cleared, the lists opened again, the options and
    // the company data shown as set.
    void enter();
    // Shows the stock check option as set at start-up (the box writes it back as it changes).
    void showRefuseBeyondStock(bool on);

    // Customers and suppliers.
    void onShowCustomers();
    void onShowSuppliers();
    void onFillPartyPinyin();
    void onSaveParty();      // 保存
    void onSearchParties();  // 查询
    void onEditParty();      // 修改
    void onListAllParties(); // 所有数据
    void onExportParties();  // 导出Excel
    void onDeleteParty();    // 删除

    // Goods batches.
    void onShowGoodsDetails();
    void onFillGoodsPinyin();
    void onSaveGoods();             // 保存
    void onSearchGoods();           // 查询
    void onListAllGoods();          // 所有数据
    void onSelectAllGoods();        // 全选
    void onClearGoodsBoxes();       // 重填
    void onEditGoodsPrice();        // 修改
    void onPickGoodsManufacturer(); // >>> manufacturer
    void onExportGoods();           // 导出Excel
    void onDeleteGoods();           // 删除
    void onDeleteSelectedGoods();   // 批量删除

    // Staff and operators.
    void onSaveOperator();        // 保存
    void onDeleteOperator();      // 删除
    void onChangePassword();      // 密码修改
    void onChangeOperatorName();  // 修改姓名
    void onChangeSalesOnlyFlag(); // 修改 (sales-only flag)

    // Company data.
    void onSaveCompany(); // 保存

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
        FlagSetting Settings::*setting;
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
