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

    // What was typed: the name and the model (规格).
    QString name() const;
    QString model() const;

private:
    std::unique_ptr<Ui::TFormspxxcx> ui;
};
