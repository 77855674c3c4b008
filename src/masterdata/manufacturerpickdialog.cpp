/*
 * Opens the manufacturer pick list over qdccj, with name and search-code columns. Each search
 * reopens the list with the prefix pattern of the text in Edit1.
 */
#include "masterdata/manufacturerpickdialog.h"
#include "ui_manufacturerpickdialog.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"

ManufacturerPickDialog::ManufacturerPickDialog(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qdccj, owner),
      ui(std::make_unique<Ui::ManufacturerPickDialog>())
{
    ui->setupUi(this);
    bindPick(ui->DBGrid1, {{"sccj", "生产厂家", 240}, {"pyzjh", "拼音助记符", 120}}, ui->BitBtn1,
             ui->BitBtn2, FixedSize);
    // No edit box is given to bindSearch here. Edit1 is tied to the search by typeIntoSearch
    // below.
    bindSearch(ui->BitBtn3, nullptr, [this] { onSearch(); });
    typeIntoSearch(ui->Edit1);
}

ManufacturerPickDialog::~ManufacturerPickDialog() = default;

void ManufacturerPickDialog::onSearch()
{
    reopen(manufacturerLookup(likePrefix(ui->Edit1->text())));
}
