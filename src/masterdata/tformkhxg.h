#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormkhxg;
}

// Changes one customer or supplier: its kind, name, search code, telephone and address.
class TFormkhxg : public QDialog
{
    Q_OBJECT
public:
    explicit TFormkhxg(QWidget *parent = nullptr);
    ~TFormkhxg() override;

    std::unique_ptr<Ui::TFormkhxg> ui;
};
