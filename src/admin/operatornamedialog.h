#pragma once
// OperatorNameDialog (originally TFormxgxm): the operator name change "修改操作员姓名".
#include <QDialog>
#include <memory>

namespace Ui
{
class OperatorNameDialog;
}

// Renames one member of staff; the number is shown, not changed.
class OperatorNameDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OperatorNameDialog(QWidget *parent = nullptr);
    ~OperatorNameDialog() override;

    // Shows the member's number and present name.
    void showMember(const QString &code, const QString &name);
    // The name as typed.
    QString name() const;

private:
    std::unique_ptr<Ui::OperatorNameDialog> ui;
};
