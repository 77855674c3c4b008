#pragma once
// LoginDialog (originally TFormdl): the login dialog "登录".
#include <QDialog>
#include <functional>
#include <memory>

class BackgroundFileCheck;
class Session;
namespace Ui
{
class LoginDialog;
}

// The login dialog: operator number and password, checked against the operators table.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LoginDialog(Session &session, QWidget *parent = nullptr);
    ~LoginDialog() override;

    // Opens the database and lists the operator numbers; false when the database cannot be
    // opened ("data error" has been shown and the program must end).
    bool onShow();
    void onLogIn();
    void onCancelLogin();
    // Work that need not hold up the dialog: run once, after its first paint, while the operator
    // types the password.
    void runAfterFirstPaint(std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void reject() override;

private:
    // The whole file is checked before the program's first write: from the dialog's first
    // paint, in the background, while the operator types the password.
    void startFileCheck();
    // Waits for the check where it has not ended; false when the file must not be used (the
    // operator has been told, the dialog is closed).
    bool fileCheckPassed();
    // The message of a database file that must not be used, naming the automatic copies.
    void showUnusable(const QString &why);
    std::unique_ptr<Ui::LoginDialog> ui;
    Session &session_;
    std::unique_ptr<BackgroundFileCheck> fileCheck_;
    std::function<void()> afterFirstPaint_;
};
