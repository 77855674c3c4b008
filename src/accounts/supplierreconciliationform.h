#pragma once
// SupplierReconciliationForm (originally TFormcwskgl_fk): the period reconciliation with a
// supplier.
#include "accounts/reconciliationform.h"

// "财务应付款对账管理(和供应商对账)": the period reconciliation with a supplier (inbound
// documents, money paid).
class SupplierReconciliationForm : public ReconciliationForm
{
    Q_OBJECT
public:
    SupplierReconciliationForm(Session &session, QWidget *owner);
};
