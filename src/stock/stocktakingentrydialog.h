#pragma once
// StocktakingEntryDialog (originally TFormxzpd): a new stocktaking record "新增盘点记录".
#include <QDialog>
#include <memory>

class Session;
class QLineEdit;
namespace Ui
{
class StocktakingEntryDialog;
}

// A new stocktaking count: the stock row picked from the stock list, the counted quantity and a
// remark typed; each save records the count, sets the stock and clears the boxes for the next.
class StocktakingEntryDialog : public QDialog
{
    Q_OBJECT
public:
    StocktakingEntryDialog(Session &session, QWidget *owner);
    ~StocktakingEntryDialog() override;

    void onShow();
    void onPickBatch();   // >>>: stock-row pick
    void onSave();        // 保存: PostStocktaking
    void onCloseDialog(); // 返回

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::StocktakingEntryDialog> ui;
    QList<QLineEdit *> boxes() const;
    Session &session_;
};
