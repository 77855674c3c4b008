#pragma once
#include "accounts/incomeexpensedialog.h"

// "新增收入": money received from a customer, an entry of kind "应收款".
class TFormxzsr : public IncomeExpenseDialog
{
    Q_OBJECT
public:
    TFormxzsr(Session &session, QWidget *owner);
};
