#pragma once
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class TFormdccj;
}

// The manufacturer pick list over qdccj.
class TFormdccj : public PickDialog
{
    Q_OBJECT
public:
    TFormdccj(Session &session, QWidget *owner);
    ~TFormdccj() override;

    void BitBtn3Click(); // 查询

private:
    std::unique_ptr<Ui::TFormdccj> ui;
};
