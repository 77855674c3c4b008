#pragma once
// DocumentPaymentDialog (originally TFormxzhk): money received or paid against a document
// "应收管理" / "应付管理".
#include <QDialog>
#include <memory>

class Dataset;
class Session;
namespace Ui
{
class DocumentPaymentDialog;
}

// "还款管理": money received against one sales document (receipt) or paid against one purchase
// document. The document's figures are shown read-only; the operator
// types the amount, a summary, the date and a manual number.
class DocumentPaymentDialog : public QDialog
{
    Q_OBJECT
public:
    DocumentPaymentDialog(Session &session, QWidget *owner, bool receipt);
    ~DocumentPaymentDialog() override;

    // Words the dialog for a receipt or a payment and fills it from the document header that is
    // the current row of header: its figures, a new entry number, today's date.
    void showHeader(const Dataset &header);

    void onSave();        // 保存: postRepayment
    void onCloseDialog(); // 返回
    void onPickPhrase();  // 选择: summary phrase
    void onPickDate();    // ">>>": entry date

private:
    std::unique_ptr<Ui::DocumentPaymentDialog> ui;
    Session &session_;
    const bool receipt_;
};
