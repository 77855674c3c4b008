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

    std::unique_ptr<Ui::TFormxgjqx> ui;
};
