#pragma once
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class TFormdcspxx;
}

// The goods batch pick list over qdcsp: goods rows joined to their stock rows on the batch key.
// Typing searches at once in the order of the checked sort radio; "删除" removes a batch.
class TFormdcspxx : public PickDialog
{
    Q_OBJECT
public:
    TFormdcspxx(Session &session, QWidget *owner);
    ~TFormdcspxx() override;

    void BitBtn3Click(); // 查询, also on every change of Edit1
    void BitBtn4Click(); // 删除

private:
    std::unique_ptr<Ui::TFormdcspxx> ui;
};
