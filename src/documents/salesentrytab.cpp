#include "documents/salesentrytab.h"
#include "ui_salesentrytab.h"

#include "app/session.h"
#include "platform/guard.h"

SalesEntryTab::SalesEntryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SalesEntryTab>()), session_(session)
{
    ui->setupUi(this);
    onClick(ui->BitBtn9, *session_.prompter, [this] { BitBtn9Click(); });
    onSelected(ui->rrb7, *session_.prompter, [this] { rrb7Click(); });
    onSelected(ui->rrb8, *session_.prompter, [this] { rrb8Click(); });
}

SalesEntryTab::~SalesEntryTab() = default;

void SalesEntryTab::BitBtn9Click()
{
}

void SalesEntryTab::rrb7Click()
{
}

void SalesEntryTab::rrb8Click()
{
}
