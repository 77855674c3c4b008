#include "documents/saleslinequerytab.h"
#include "ui_saleslinequerytab.h"

#include "app/session.h"
#include "platform/guard.h"

SalesLineQueryTab::SalesLineQueryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SalesLineQueryTab>()), session_(session)
{
    ui->setupUi(this);
    onClick(ui->BitBtn14, *session_.prompter, [this] { BitBtn14Click(); });
}

SalesLineQueryTab::~SalesLineQueryTab() = default;

void SalesLineQueryTab::BitBtn14Click()
{
}
