#include "documents/purchaselinequerytab.h"
#include "ui_purchaselinequerytab.h"

#include "app/session.h"
#include "platform/guard.h"

PurchaseLineQueryTab::PurchaseLineQueryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PurchaseLineQueryTab>()), session_(session)
{
    ui->setupUi(this);
    onClick(ui->BitBtn116, *session_.prompter, [this] { BitBtn116Click(); });
}

PurchaseLineQueryTab::~PurchaseLineQueryTab() = default;

void PurchaseLineQueryTab::BitBtn116Click()
{
}
