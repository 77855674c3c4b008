#include "accounts/batchstatementtab.h"
#include "ui_batchstatementtab.h"

#include "app/session.h"
#include "platform/guard.h"

BatchStatementTab::BatchStatementTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::BatchStatementTab>()), session_(session)
{
    ui->setupUi(this);
    connect(ui->rbdz1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded(*session_.prompter, [this] { rbdz1Click(); });
    });
    connect(ui->rbdz2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded(*session_.prompter, [this] { rbdz2Click(); });
    });
}

BatchStatementTab::~BatchStatementTab() = default;

void BatchStatementTab::rbdz1Click()
{
}

void BatchStatementTab::rbdz2Click()
{
}
