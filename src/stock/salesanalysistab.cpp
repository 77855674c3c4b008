#include "stock/salesanalysistab.h"
#include "ui_salesanalysistab.h"

#include "app/session.h"
#include "platform/guard.h"

SalesAnalysisTab::SalesAnalysisTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SalesAnalysisTab>()), session_(session)
{
    ui->setupUi(this);

}

SalesAnalysisTab::~SalesAnalysisTab() = default;

