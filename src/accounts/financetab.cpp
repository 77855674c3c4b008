#include "accounts/financetab.h"
#include "ui_financetab.h"

#include "app/session.h"
#include "platform/guard.h"

FinanceTab::FinanceTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::FinanceTab>()), session_(session)
{
    ui->setupUi(this);
    onClick(ui->BitBtn92, *session_.prompter, [this] { BitBtn92Click(); });
}

FinanceTab::~FinanceTab() = default;

void FinanceTab::BitBtn92Click()
{
}
