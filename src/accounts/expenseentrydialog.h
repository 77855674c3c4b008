#pragma once
// ExpenseEntryDialog (originally TFormxzzc): a free expense entry "新增支出".
#include "accounts/incomeexpensedialog.h"

// "新增支出": money paid to a supplier, an entry of kind "应付款".
class ExpenseEntryDialog : public IncomeExpenseDialog
{
    Q_OBJECT
public:
    ExpenseEntryDialog(Session &session, QWidget *owner);
};
