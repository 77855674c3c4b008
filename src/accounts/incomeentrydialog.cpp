/*
 * Sets up the shared entry dialog for income. Entries are written with the receipt kind, the party
 * pick offers customers rather than suppliers, and after each save the income page's list qsrcx is
 * reopened so the new entry shows at once.
 */
#include "accounts/incomeentrydialog.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "domain/accounts/incomeexpense.h"

IncomeEntryDialog::IncomeEntryDialog(Session &session, QWidget *owner)
    : IncomeExpenseDialog(session,
                          {.objectName = QStringLiteral("Formxzsr"),
                           .caption = QStringLiteral("新增收入"),
                           .kind = receiptKind(),
                           .suppliers = false,
                           .amountLabel = QStringLiteral("收入金额"),
                           .partyGroup = QStringLiteral("客户信息（必填）"),
                           .partyLabel = QStringLiteral("客户名称"),
                           .missingParty = QStringLiteral("客户名称不能为空！"),
                           .list = &session.dm->qsrcx},
                          owner)
{
}
