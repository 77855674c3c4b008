#pragma once
// IncomeEntryDialog (originally TFormxzsr): a free income entry "新增收入".
#include "accounts/incomeexpensedialog.h"

// "新增收入": money received from a customer, an entry of kind "应收款".
class IncomeEntryDialog : public IncomeExpenseDialog
{
    Q_OBJECT
public:
    IncomeEntryDialog(Session &session, QWidget *owner);
};
