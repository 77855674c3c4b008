#pragma once
#include "accounts/incomeexpensedialog.h"

// "新增支出": money paid to a supplier, an entry of kind "应付款".
class TFormxzzc : public IncomeExpenseDialog
{
    Q_OBJECT
public:
    TFormxzzc(Session &session, QWidget *owner);
};
