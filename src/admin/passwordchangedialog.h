#pragma once
// PasswordChangeDialog (originally TFormmmxg): the password change "登录密码修改".
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class PasswordChangeDialog;
}

// Changes the login password of the operator selected in the staff list (the current row of
// qzg); the old password is the proof. One instance serves the whole run.
class PasswordChangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordChangeDialog(Session &session, QWidget *parent = nullptr);
    ~PasswordChangeDialog() override;

    void onConfirmPassword(); // 确定
    // Every way out empties the three boxes: typed passwords are not kept for the next use.
    void done(int result) override;

private:
    std::unique_ptr<Ui::PasswordChangeDialog> ui;
    Session &session_;
};
