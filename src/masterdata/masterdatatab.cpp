#include "masterdata/masterdatatab.h"
#include "ui_masterdatatab.h"

#include "app/session.h"
#include "platform/guard.h"

MasterDataTab::MasterDataTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MasterDataTab>()), session_(session)
{
    ui->setupUi(this);
    onToggled(ui->cbxz, *session_.prompter, [this] { cbxzClick(); });
    onToggled(ui->cbdy, *session_.prompter, [this] { cbdyClick(); });
    onToggled(ui->cbkc, *session_.prompter, [this] { cbkcClick(); });
    onSelected(ui->rba2, *session_.prompter, [this] { rba2Click(); });
    onSelected(ui->rba3, *session_.prompter, [this] { rba3Click(); });
    onSelected(ui->rba4, *session_.prompter, [this] { rba4Click(); });
    onToggled(ui->cbjy, *session_.prompter, [this] { cbjyClick(); });
    onToggled(ui->CheckBox1, *session_.prompter, [this] { CheckBox1Click(); });
    onToggled(ui->ccbb2, *session_.prompter, [this] { ccbb2Click(); });
}

MasterDataTab::~MasterDataTab() = default;

void MasterDataTab::cbxzClick()
{
}

void MasterDataTab::cbdyClick()
{
}

void MasterDataTab::cbkcClick()
{
}

void MasterDataTab::rba2Click()
{
}

void MasterDataTab::rba3Click()
{
}

void MasterDataTab::rba4Click()
{
}

void MasterDataTab::cbjyClick()
{
}

void MasterDataTab::CheckBox1Click()
{
}

void MasterDataTab::ccbb2Click()
{
}
