#pragma once
#include "accounts/reconciliationform.h"

// "财务应付款对账管理(和供应商对账)": the period reconciliation with a supplier (inbound
// documents, money paid).
class TFormcwskgl_fk : public ReconciliationForm
{
    Q_OBJECT
public:
    TFormcwskgl_fk(Session &session, QWidget *owner);
};
