/*
 * Sets up the shared income-expense dialog for payments to suppliers: the payment kind, supplier
 * parties, expense captions, the message for an empty party, and qzccx as its list. All of its
 * behaviour comes from IncomeExpenseDialog.
 */
#include "accounts/expenseentrydialog.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "domain/accounts/incomeexpense.h"

ExpenseEntryDialog::ExpenseEntryDialog(Session &session, QWidget *owner)
    : IncomeExpenseDialog(session,
                          {.objectName = QStringLiteral("Formxzzc"),
                           .caption = QStringLiteral("新增支出"),
                           .kind = paymentKind(),
                           .suppliers = true,
                           .amountLabel = QStringLiteral("支出金额"),
                           .partyGroup = QStringLiteral("供应商信息（必填）"),
                           .partyLabel = QStringLiteral("供应商名称"),
                           .missingParty = QStringLiteral("供应商名称不能为空！"),
                           .list = &session.dm->qzccx},
                          owner)
{
}
