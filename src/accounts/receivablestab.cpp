#include "accounts/receivablestab.h"
#include "ui_receivablestab.h"

#include "app/session.h"
#include "platform/guard.h"

ReceivablesTab::ReceivablesTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ReceivablesTab>()), session_(session)
{
    ui->setupUi(this);

}

ReceivablesTab::~ReceivablesTab() = default;

