#pragma once
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class TFormdckhxx;
}

// The customer or supplier pick list over qdckh. Typing searches at once, in the party kind of
// Session::PickSuppliers.
class TFormdckhxx : public PickDialog
{
    Q_OBJECT
public:
    TFormdckhxx(Session &session, QWidget *owner);
    ~TFormdckhxx() override;

    void BitBtn3Click(); // 查询, also on every change of Edit1

private:
    std::unique_ptr<Ui::TFormdckhxx> ui;
};
