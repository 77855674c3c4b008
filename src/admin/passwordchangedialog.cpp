/*
 * Checks the three typed passwords, then gives the old and new one to changePassword for the
 * operator in qzg's current row. A false result is reported as a wrong old password.
 */
#include "admin/passwordchangedialog.h"
#include "ui_passwordchangedialog.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "domain/admin/operators.h"
#include "domain/rights.h"
#include "platform/guard.h"
#include "platform/modalresult.h"
#include "platform/prompter.h"

PasswordChangeDialog::PasswordChangeDialog(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PasswordChangeDialog>()), session_(session)
{
    ui->setupUi(this);
    removeTitleButtons(this);
    onClick(ui->BitBtn1, *session_.prompter, [this] { onConfirmPassword(); });
    // Cancel goes straight to reject, which passes through done and so empties the boxes too.
    connect(ui->BitBtn2, &QAbstractButton::clicked, this, &QDialog::reject);
}

PasswordChangeDialog::~PasswordChangeDialog() = default;

void PasswordChangeDialog::onConfirmPassword()
{
    if (refusedToSalesOnly(session_))
        return;
    Prompter &p = *session_.prompter;
    const QString oldPassword = ui->Edit1->text(), newPassword = ui->Edit2->text();
    // The confirmation box must be filled as well; only then is it compared with the new password.
    if (oldPassword.isEmpty() || newPassword.isEmpty() || ui->Edit3->text().isEmpty()) {
        p.message(QStringLiteral("密码录入不全！"));
        return;
    }
    if (newPassword != ui->Edit3->text()) {
        p.message(QStringLiteral("密码和确认密码不相同！"));
        return;
    }
    Dataset &staff = session_.dm->qzg;
    // With qzg closed or empty there is no operator to change: no message, and the dialog stays
    // open.
    if (!staff.active() || staff.isEmpty())
        return;
    const QString code = staff.field(QStringLiteral("py")).asString();
    if (!changePassword(*session_.dm, code, oldPassword, newPassword)) {
        p.message(QStringLiteral("原密码输入不对！"));
        return;
    }
    p.message(QStringLiteral("登录密码修改成功！"));
    accept();
}

void PasswordChangeDialog::done(int result)
{
    ui->Edit1->clear();
    ui->Edit2->clear();
    ui->Edit3->clear();
    // The boxes are emptied before the base done, so they are already blank when exec returns.
    QDialog::done(result);
}
