#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class Dataset;
class DataGrid;
class IncomeExpenseDialog;
class QLabel;
class QLineEdit;
class Session;
namespace Ui
{
class FinanceTab;
}

// Income and expense entries and the period reconciliations.
class FinanceTab : public QWidget
{
    Q_OBJECT
public:
    explicit FinanceTab(Session &session, QWidget *parent = nullptr);
    ~FinanceTab() override;

    // The start-up preset: this month on both pages.
    void presetThisMonth();

    // Income page (TabSheet21) and expense page (TabSheet22).
    void onOpenCustomerReconciliation(); // the customer reconciliation form
    void onOpenSupplierReconciliation(); // the supplier reconciliation form
    void onSearchIncome();   // 查询统计: the income list with both totals and the balance
    void onSearchExpenses(); // 查询统计 of the expense page
    void onIncomeByMonth();  // 按月: the current month
    void onIncomeByYear();   // 按年: the current year
    void onExpensesByMonth();
    void onExpensesByYear();
    void onPickIncomeParty();  // ">>>": customer pick into the name filter
    void onPickExpenseParty(); // ">>>": supplier pick
    void onAddIncome();        // 新增收入: the income dialog, then the list again
    void onAddExpense();       // 新增支出
    void onDeleteIncome();     // 删除收入: deletes the current entry
    void onDeleteExpense();    // 删除支出
    void onExportIncome();     // 导出Excel of the income list
    void onExportExpenses();   // 导出Excel of the expense list
    void onOpenCurrentPage();

private:
    std::unique_ptr<Ui::FinanceTab> ui;

    // What differs between the twin pages.
    struct Side {
        QString kind;    // kind listed and written
        bool suppliers;  // party kind of the picks
        Dataset *list;   // qsrcx or qzccx
        QLineEdit *name; // party name filter
        QLineEdit *from; // from-date
        QLineEdit *to;   // to-date
        DataGrid *grid;
        QLabel *incomeTotal;
        QLabel *expenseTotal;
        QLabel *balance;
        std::function<std::unique_ptr<IncomeExpenseDialog>()> makeDialog;
    };
    void listEntries(const Side &side);
    void presetPeriod(const Side &side, bool wholeYear);
    void pickPartyInto(const Side &side);
    void runEntryDialog(const Side &side);
    void deleteCurrentEntry(const Side &side);

    Session &session_;
    Side income_;
    Side expense_;
};
