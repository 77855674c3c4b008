#pragma once
// GoodsSearchDialog (originally TFormspxxcx): the goods search conditions "商品信息查询".
#include <QDialog>
#include <memory>

namespace Ui
{
class GoodsSearchDialog;
}

// The search prompt of the goods list: a name and a model (规格).
class GoodsSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GoodsSearchDialog(QWidget *parent = nullptr);
    ~GoodsSearchDialog() override;

    // What was typed: the name and the model (规格).
    QString name() const;
    QString model() const;

private:
    std::unique_ptr<Ui::GoodsSearchDialog> ui;
};
