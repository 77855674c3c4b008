#pragma once
// OpeningStockDialog (originally TFormgxkc): the opening stock of a batch "期初库存更新".
#include <QDialog>
#include <memory>

class Dataset;
class Session;
namespace Ui
{
class OpeningStockDialog;
}

// The opening-stock correction of one batch: its key shown read-only, its quantity editable.
class OpeningStockDialog : public QDialog
{
    Q_OBJECT
public:
    OpeningStockDialog(Session &session, QWidget *owner);
    ~OpeningStockDialog() override;

    // Fills the boxes from a stock report row.
    void showRow(const Dataset &row);

    void onSave();        // 保存: SetBatchStock
    void onCloseDialog(); // 返回

private:
    std::unique_ptr<Ui::OpeningStockDialog> ui;
    Session &session_;
};
