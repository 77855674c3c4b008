#pragma once
// StockPickDialog (originally TFormdckcxx): the stock-row pick list (库存信息).
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class StockPickDialog;
}

// The stock row pick list of the stocktaking, over qdcsp holding x_jxcb rows.
class StockPickDialog : public PickDialog
{
    Q_OBJECT
public:
    StockPickDialog(Session &session, QWidget *owner);
    ~StockPickDialog() override;

    void onSearch(); // 查询

private:
    std::unique_ptr<Ui::StockPickDialog> ui;
};
