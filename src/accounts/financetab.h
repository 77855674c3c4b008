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
    void BitBtn94Click();  // the customer reconciliation form
    void BitBtn77Click();  // the supplier reconciliation form
    void BitBtn92Click();  // 查询统计: the income list with both totals and the balance
    void BitBtn101Click(); // 查询统计 of the expense page
    void rbsr1Click();     // 按月: the current month
    void rbsr2Click();     // 按年: the current year
    void rbzc1Click();
    void rbzc2Click();
    void BitBtn97Click();  // ">>>": customer pick into the name filter
    void BitBtn98Click();  // ">>>": supplier pick
    void BitBtn93Click();  // 新增收入: the income dialog, then the list again
    void BitBtn102Click(); // 新增支出
    void BitBtn95Click();  // 删除收入: deletes the current entry
    void BitBtn104Click(); // 删除支出
    void BitBtn96Click();  // 导出Excel of the income list
    void BitBtn105Click(); // 导出Excel of the expense list
    void PageControl2Change();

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
