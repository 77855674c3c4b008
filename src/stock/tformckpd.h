#pragma once
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class TFormckpd;
}

// The stocktaking records: listed by name or model (规格) and date, a new count entered in
// TFormxzpd, a record deleted with its difference given back to the stock, exported.
class TFormckpd : public QDialog
{
    Q_OBJECT
public:
    TFormckpd(Session &session, QWidget *owner);
    ~TFormckpd() override;

    void FormShow();
    void BitBtn1Click(); // 查询
    void BitBtn2Click(); // 盘点数据新增
    void BitBtn3Click(); // 删除盘点记录: ReverseStocktaking
    void BitBtn7Click(); // 导出Excel
    void BitBtn4Click(); // 返回
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormckpd> ui;
    Session &session_;
};
