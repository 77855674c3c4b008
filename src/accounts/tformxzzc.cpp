/*
 * Configures the shared income and expense dialog as the payment entry. It passes the payment
 * kind, supplier parties, the expense captions, the message for a missing supplier, and qzccx as
 * its list.
 */
#include "accounts/tformxzzc.h"

#include "data/session.h"
#include "data/tdemodm.h"
#include "domain/accounts/incomeexpense.h"

TFormxzzc::TFormxzzc(Session &session, QWidget *owner)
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
