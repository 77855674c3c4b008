#include "documents/salesentrytab.h"
#include "ui_salesentrytab.h"

#include "app/session.h"
#include "platform/guard.h"

SalesEntryTab::SalesEntryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SalesEntryTab>()), session_(session)
{
    ui->setupUi(this);
    onClick(ui->BitBtn9, *session_.prompter, [this] { BitBtn9Click(); });
    connect(ui->rrb7, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded(*session_.prompter, [this] { rrb7Click(); });
    });
    connect(ui->rrb8, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded(*session_.prompter, [this] { rrb8Click(); });
    });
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
