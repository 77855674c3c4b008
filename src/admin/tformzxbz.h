#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormzxbz;
}

// The technical support notice; "返回" closes it.
class TFormzxbz : public QDialog
{
    Q_OBJECT
public:
    explicit TFormzxbz(QWidget *parent = nullptr);
    ~TFormzxbz() override;

private:
    std::unique_ptr<Ui::TFormzxbz> ui;
};
