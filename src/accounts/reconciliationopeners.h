#pragma once

class QWidget;
class Session;

// The openers of the finance tab: the customer or supplier reconciliation form is made, shown
// modally and freed. Kept apart from the form, which knows nothing of its two sides' classes.
void openCustomerReconciliation(Session &session, QWidget *parent);
void openSupplierReconciliation(Session &session, QWidget *parent);
