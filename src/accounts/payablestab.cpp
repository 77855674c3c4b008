#include "accounts/payablestab.h"
#include "ui_payablestab.h"

#include "app/session.h"
#include "platform/guard.h"

PayablesTab::PayablesTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PayablesTab>()), session_(session)
{
    ui->setupUi(this);

}

PayablesTab::~PayablesTab() = default;

