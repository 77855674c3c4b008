#pragma once
// StatementRowEditDialog (originally TFormxgcwdz): the edit "修改记录" of one archived statement
// row.
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui
{
class StatementRowEditDialog;
}

// "修改记录": the amounts and the remark of one archived statement row. "确定" ends it with 6,
// "取消" with 7; the caller reads the values back.
class StatementRowEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StatementRowEditDialog(QWidget *owner);
    ~StatementRowEditDialog() override;

    // The row as it is: amounts in general format, the remark.
    void showRow(double je, double yfkje, double qkje, const QString &bzsm);
    // The boxes as typed; an amount that is no number throws.
    double je() const;
    double yfkje() const;
    double qkje() const;
    QString bzsm() const;

private:
    std::unique_ptr<Ui::StatementRowEditDialog> ui;
};
