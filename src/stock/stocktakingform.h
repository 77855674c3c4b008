#pragma once
// StocktakingForm (originally TFormckpd): the stocktaking records "仓库盘点记录".
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class StocktakingForm;
}

// The stocktaking records: listed by name or model (规格) and date, a new count entered in
// StocktakingEntryDialog, a record deleted with its difference given back to the stock, exported.
class StocktakingForm : public QDialog
{
    Q_OBJECT
public:
    StocktakingForm(Session &session, QWidget *owner);
    ~StocktakingForm() override;

    void onShow();
    void onSearch();        // 查询
    void onAddRecord();     // 盘点数据新增
    void onDeleteRecord();  // 删除盘点记录: ReverseStocktaking
    void onExportRecords(); // 导出Excel
    void onCloseForm();     // 返回
    void onClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::StocktakingForm> ui;
    Session &session_;
};
