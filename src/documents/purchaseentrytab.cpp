#include "documents/purchaseentrytab.h"
#include "ui_purchaseentrytab.h"

#include "app/session.h"
#include "platform/guard.h"

PurchaseEntryTab::PurchaseEntryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PurchaseEntryTab>()), session_(session)
{
    ui->setupUi(this);
    onClick(ui->BitBtn112, *session_.prompter, [this] { BitBtn112Click(); });
}

PurchaseEntryTab::~PurchaseEntryTab() = default;

void PurchaseEntryTab::BitBtn112Click()
{
}
