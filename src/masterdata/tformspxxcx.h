#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormspxxcx;
}

// The search prompt of the goods list: a name and a model (规格).
class TFormspxxcx : public QDialog
{
    Q_OBJECT
public:
    explicit TFormspxxcx(QWidget *parent = nullptr);
    ~TFormspxxcx() override;

    std::unique_ptr<Ui::TFormspxxcx> ui;
};
