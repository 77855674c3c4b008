#pragma once
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class TFormdckcxx;
}

// The stock row pick list of the stocktaking, over qdcsp holding x_jxcb rows.
class TFormdckcxx : public PickDialog
{
    Q_OBJECT
public:
    TFormdckcxx(Session &session, QWidget *owner);
    ~TFormdckcxx() override;

    void BitBtn3Click(); // 查询

private:
    std::unique_ptr<Ui::TFormdckcxx> ui;
};
