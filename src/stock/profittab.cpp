#include "stock/profittab.h"
#include "ui_profittab.h"

#include "app/session.h"
#include "platform/guard.h"

ProfitTab::ProfitTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ProfitTab>()), session_(session)
{
    ui->setupUi(this);

}

ProfitTab::~ProfitTab() = default;

