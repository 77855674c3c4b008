#pragma once
// SupportDialog (originally TFormzxbz): the support contact "在线技术支持".
#include <QDialog>
#include <memory>

namespace Ui
{
class SupportDialog;
}

// The technical support notice; "返回" closes it.
class SupportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SupportDialog(QWidget *parent = nullptr);
    ~SupportDialog() override;

private:
    std::unique_ptr<Ui::SupportDialog> ui;
};
