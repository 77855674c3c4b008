#pragma once
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class TFormdczyxx;
}

// The summary phrase pick list over qzy. Its grid edits phrases in place; "删除" removes one.
class TFormdczyxx : public PickDialog
{
    Q_OBJECT
public:
    TFormdczyxx(Session &session, QWidget *owner);
    ~TFormdczyxx() override;

    void spSkinButton1Click(); // 查询
    void BitBtn3Click();       // 删除

private:
    std::unique_ptr<Ui::TFormdczyxx> ui;
};
