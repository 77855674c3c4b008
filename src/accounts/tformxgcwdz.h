#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormxgcwdz;
}

// "修改记录": the amounts and the remark of one archived statement row. "确定" ends it with 6,
// "取消" with 7; the caller reads the boxes.
class TFormxgcwdz : public QDialog
{
    Q_OBJECT
public:
    explicit TFormxgcwdz(QWidget *owner);
    ~TFormxgcwdz() override;

    std::unique_ptr<Ui::TFormxgcwdz> ui;
};
