#pragma once
// SalesOnlyFlagDialog (originally TFormxgjqx): the sales-only flag change "修改".
#include <QDialog>
#include <memory>

namespace Ui
{
class SalesOnlyFlagDialog;
}

// Sets whether one operator may use only sales and receivables.
class SalesOnlyFlagDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SalesOnlyFlagDialog(QWidget *parent = nullptr);
    ~SalesOnlyFlagDialog() override;

    // Shows the operator's number and present flag ("是" or "否").
    void showOperator(const QString &code, const QString &salesOnly);
    // The flag as chosen.
    QString salesOnly() const;

private:
    std::unique_ptr<Ui::SalesOnlyFlagDialog> ui;
};
