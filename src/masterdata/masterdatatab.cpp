#include "masterdata/masterdatatab.h"
#include "ui_masterdatatab.h"

#include "app/session.h"
#include "platform/guard.h"

MasterDataTab::MasterDataTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MasterDataTab>()), session_(session)
{
    ui->setupUi(this);
    connect(ui->cbxz, &QCheckBox::toggled, this,
            [this] { guarded(*session_.prompter, [this] { cbxzClick(); }); });
    connect(ui->cbdy, &QCheckBox::toggled, this,
            [this] { guarded(*session_.prompter, [this] { cbdyClick(); }); });
    connect(ui->cbkc, &QCheckBox::toggled, this,
            [this] { guarded(*session_.prompter, [this] { cbkcClick(); }); });
    connect(ui->rba2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded(*session_.prompter, [this] { rba2Click(); });
    });
    connect(ui->rba3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded(*session_.prompter, [this] { rba3Click(); });
    });
    connect(ui->rba4, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            guarded(*session_.prompter, [this] { rba4Click(); });
    });
    connect(ui->cbjy, &QCheckBox::toggled, this,
            [this] { guarded(*session_.prompter, [this] { cbjyClick(); }); });
    connect(ui->CheckBox1, &QCheckBox::toggled, this,
            [this] { guarded(*session_.prompter, [this] { CheckBox1Click(); }); });
    connect(ui->ccbb2, &QCheckBox::toggled, this,
            [this] { guarded(*session_.prompter, [this] { ccbb2Click(); }); });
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
