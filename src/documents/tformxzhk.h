#pragma once
#include <QDialog>
#include <memory>

class Dataset;
class Session;
namespace Ui
{
class TFormxzhk;
}

// "还款管理": money received against one sales document (receipt) or paid against one purchase
// document. The document's figures are shown read-only; the operator
// types the amount, a summary, the date and a manual number.
class TFormxzhk : public QDialog
{
    Q_OBJECT
public:
    TFormxzhk(Session &session, QWidget *owner, bool receipt);
    ~TFormxzhk() override;

    // Words the dialog for a receipt or a payment and fills it from the document header that is
    // the current row of header: its figures, a new entry number, today's date.
    void showHeader(const Dataset &header);

    void spSkinButton1Click(); // 保存: PostRepayment
    void spSkinButton2Click(); // 返回
    void BitBtn4Click();       // 选择: summary phrase
    void BitBtn1Click();       // ">>>": entry date

private:
    std::unique_ptr<Ui::TFormxzhk> ui;
    Session &session_;
    const bool receipt_;
};
