#pragma once
// WorkingLineEditDialog (originally TFormxgyh): the edit "数据修改" of one working line.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class Session;
namespace Ui
{
class WorkingLineEditDialog;
}

// "数据修改": edits one working line's goods data, price, quantity and amount. "确定" closes it
// with 6 and "取消" with 7; the caller writes the line back (editWorkingLine).
class WorkingLineEditDialog : public QDialog
{
    Q_OBJECT
public:
    WorkingLineEditDialog(Session &session, QWidget *owner);
    ~WorkingLineEditDialog() override;

    // The line as the dialog's boxes hold it, as text.
    struct Values {
        QString xhgg, spmc, dw, sccj, jx, ph, yxrq, zl, scrq, dj, sl, je;
    };
    // Fills the boxes; the amount computed from price and quantity gives way to je.
    void showValues(const Values &line);
    Values values() const;

    // A line of a saved document may change only its price, quantity and amount.
    void setGoodsEditable(bool editable);
    // Asked by "确定" before the dialog closes; false keeps it open (it has said why).
    std::function<bool()> acceptCheck;

    void onComputeAmount();  // amount = price x quantity, on every change of Edit4 or Edit5
    void onPickGoodsBatch(); // 选择: the goods pick by the model box

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::WorkingLineEditDialog> ui;
    Session &session_;
};
