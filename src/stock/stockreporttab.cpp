#include "stock/stockreporttab.h"
#include "ui_stockreporttab.h"

#include "app/session.h"
#include "platform/guard.h"

StockReportTab::StockReportTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::StockReportTab>()), session_(session)
{
    ui->setupUi(this);
    onClick(ui->BitBtn38, *session_.prompter, [this] { BitBtn38Click(); });
}

StockReportTab::~StockReportTab() = default;

void StockReportTab::BitBtn38Click()
{
}
