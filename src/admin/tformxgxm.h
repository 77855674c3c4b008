#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormxgxm;
}

// Renames one member of staff; the number is shown, not changed.
class TFormxgxm : public QDialog
{
    Q_OBJECT
public:
    explicit TFormxgxm(QWidget *parent = nullptr);
    ~TFormxgxm() override;

    std::unique_ptr<Ui::TFormxgxm> ui;
};
