#include "accounts/batchstatementtab.h"
#include "ui_batchstatementtab.h"

#include "app/session.h"
#include "platform/guard.h"

BatchStatementTab::BatchStatementTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::BatchStatementTab>()), session_(session)
{
    ui->setupUi(this);
    onSelected(ui->rbdz1, *session_.prompter, [this] { rbdz1Click(); });
    onSelected(ui->rbdz2, *session_.prompter, [this] { rbdz2Click(); });
}

BatchStatementTab::~BatchStatementTab() = default;

void BatchStatementTab::rbdz1Click()
{
}

void BatchStatementTab::rbdz2Click()
{
}
