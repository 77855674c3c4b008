#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class Dataset;
class Session;
namespace Ui
{
class IncomeExpenseDialog;
}

// What the new-entry dialogs of income and expense share: an entry number drawn at each reset,
// a summary with its phrase pick, the amount, the date, a manual number and the party with its
// pick. A save keeps the dialog open, reset, for the next entry.
class IncomeExpenseDialog : public QDialog
{
    Q_OBJECT
public:
    // What differs between the income and the expense dialog.
    struct Kind {
        QString objectName;   // "Formxzsr"
        QString caption;      // "新增收入"
        QString kind;         // kind written: "应收款" or "应付款"
        bool suppliers;       // party kind of the pick
        QString amountLabel;  // "收入金额"
        QString partyGroup;   // "客户信息（必填）"
        QString partyLabel;   // "客户名称"
        QString missingParty; // "客户名称不能为空！"
        Dataset *list;        // the page's list, reopened after a save
    };

    IncomeExpenseDialog(Session &session, const Kind &kind, QWidget *owner);
    ~IncomeExpenseDialog() override;

    void onReset();       // reset: a new number, empty boxes, today's date
    void onSave();        // 保存
    void onCloseDialog(); // 返回
    void onPickPhrase();  // 选择: summary phrase pick
    void onPickDate();    // ">>>": party pick

private:
    std::unique_ptr<Ui::IncomeExpenseDialog> ui;
    Session &session_;
    Kind kind_;
};
