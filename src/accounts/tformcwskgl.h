#pragma once
#include "accounts/reconciliationform.h"

// "财务应收账期对账管理": the period reconciliation with a customer (outbound documents, money
// received).
class TFormcwskgl : public ReconciliationForm
{
    Q_OBJECT
public:
    TFormcwskgl(Session &session, QWidget *owner);
};
