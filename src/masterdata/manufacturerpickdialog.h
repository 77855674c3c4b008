#pragma once
// ManufacturerPickDialog (originally TFormdccj): the manufacturer pick list (厂家).
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class ManufacturerPickDialog;
}

// The manufacturer pick list over qdccj.
class ManufacturerPickDialog : public PickDialog
{
    Q_OBJECT
public:
    ManufacturerPickDialog(Session &session, QWidget *owner);
    ~ManufacturerPickDialog() override;

    void onSearch(); // 查询

private:
    std::unique_ptr<Ui::ManufacturerPickDialog> ui;
};
