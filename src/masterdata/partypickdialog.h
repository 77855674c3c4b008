#pragma once
// PartyPickDialog (originally TFormdckhxx): the party pick list (单位信息).
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class PartyPickDialog;
}

// The customer or supplier pick list over qdckh. Typing searches at once, in the party kind of
// Session::PickSuppliers.
class PartyPickDialog : public PickDialog
{
    Q_OBJECT
public:
    PartyPickDialog(Session &session, QWidget *owner);
    ~PartyPickDialog() override;

    void onSearch(); // 查询, also on every change of Edit1

private:
    std::unique_ptr<Ui::PartyPickDialog> ui;
};
