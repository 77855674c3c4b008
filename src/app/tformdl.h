#pragma once
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class TFormdl;
}

// The login dialog: operator number and password, checked against the operators table.
class TFormdl : public QDialog
{
    Q_OBJECT
public:
    explicit TFormdl(Session &session, QWidget *parent = nullptr);
    ~TFormdl() override;

    // Opens the database and lists the operator numbers; false when the database cannot be
    // opened ("data error" has been shown and the program must end).
    bool FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    std::unique_ptr<Ui::TFormdl> ui;
    Session &session_;
};
