#include "masterdata/cataloguetab.h"
#include "ui_cataloguetab.h"

#include "app/session.h"
#include "platform/guard.h"

CatalogueTab::CatalogueTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CatalogueTab>()), session_(session)
{
    ui->setupUi(this);
    connect(ui->cbdjh, &QCheckBox::toggled, this,
            [this] { guarded(*session_.prompter, [this] { cbdjhClick(); }); });
}

CatalogueTab::~CatalogueTab() = default;

void CatalogueTab::cbdjhClick()
{
}
