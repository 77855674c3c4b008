#pragma once
// PriceEditDialog (originally TFormdjxg): the goods price edit "商品单价修改".
#include <QDialog>
#include <memory>

class Dataset;
struct GoodsBatch;

namespace Ui
{
class PriceEditDialog;
}

// Changes one goods batch: its key, prices and licence number, all as free text.
class PriceEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PriceEditDialog(QWidget *parent = nullptr);
    ~PriceEditDialog() override;

    // Shows the goods row that is current in row for editing.
    void showBatch(const Dataset &row);
    // The batch as the boxes hold it now (no unit: the dialog does not change it). An empty
    // price is 0; a price that is no number throws AppError.
    GoodsBatch batch() const;

private:
    std::unique_ptr<Ui::PriceEditDialog> ui;
};
