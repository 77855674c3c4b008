#pragma once
// GoodsPickDialog (originally TFormdcspxx): the goods pick list (商品信息).
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class GoodsPickDialog;
}

// The goods batch pick list over qdcsp: goods rows joined to their stock rows on the batch key.
// Typing searches at once in the order of the checked sort radio; "删除" removes a batch.
class GoodsPickDialog : public PickDialog
{
    Q_OBJECT
public:
    GoodsPickDialog(Session &session, QWidget *owner);
    ~GoodsPickDialog() override;

    // Shows one of the two price columns, wider: the sale price (dj) or the purchase price
    // (jhdj), for the entry tab that proposes it.
    void showOnlyPrice(bool salePrice);

    void onSearch();      // 查询, also on every change of Edit1
    void onDeleteBatch(); // 删除

private:
    std::unique_ptr<Ui::GoodsPickDialog> ui;
};
