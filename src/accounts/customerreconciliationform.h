#pragma once
// CustomerReconciliationForm (originally TFormcwskgl): the period reconciliation with a customer.
#include "accounts/reconciliationform.h"

// "财务应收账期对账管理": the period reconciliation with a customer (outbound documents, money
// received).
class CustomerReconciliationForm : public ReconciliationForm
{
    Q_OBJECT
public:
    CustomerReconciliationForm(Session &session, QWidget *owner);
};
