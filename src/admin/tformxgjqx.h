#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormxgjqx;
}

// Sets whether one operator may use only sales and receivables.
class TFormxgjqx : public QDialog
{
    Q_OBJECT
public:
    explicit TFormxgjqx(QWidget *parent = nullptr);
    ~TFormxgjqx() override;

    // Shows the operator's number and present flag ("是" or "否").
    void showOperator(const QString &code, const QString &salesOnly);
    // The flag as chosen.
    QString salesOnly() const;

private:
    std::unique_ptr<Ui::TFormxgjqx> ui;
};
