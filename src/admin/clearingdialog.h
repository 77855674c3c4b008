#pragma once
// ClearingDialog (originally TFormqcsj): clearing old documents "清除数据".
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class ClearingDialog;
}

// Clears the money records, document headers and document lines of a date range.
class ClearingDialog : public QDialog
{
    Q_OBJECT
public:
    ClearingDialog(Session &session, QWidget *parent = nullptr);
    ~ClearingDialog() override;

    void onShow();
    void onConfirmClearing(); // 确定: clear
    void onCancel();          // 取消

private:
    std::unique_ptr<Ui::ClearingDialog> ui;
    Session &session_;
};
