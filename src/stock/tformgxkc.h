#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class Session;
namespace Ui
{
class TFormgxkc;
}

// The opening-stock correction of one batch: its key shown read-only, its quantity editable.
class TFormgxkc : public QDialog
{
    Q_OBJECT
public:
    TFormgxkc(Session &session, QWidget *owner);
    ~TFormgxkc() override;

    // Fills the boxes from a stock report row.
    void showRow(const Dataset &row);

    void BitBtn2Click(); // 保存: SetBatchStock
    void BitBtn3Click(); // 返回

private:
    std::unique_ptr<Ui::TFormgxkc> ui;
    Session &session_;
};
