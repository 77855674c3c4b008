/*
 * The stock-row pick list on qdcsp. The constructor lays out eight columns, with a red, bold title
 * on the stock quantity, and binds OK, Cancel and the search button. onSearch reopens the dataset
 * with the stock-row lookup built from the typed text.
 */
#include "masterdata/stockpickdialog.h"
#include "ui_stockpickdialog.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/picks.h"

StockPickDialog::StockPickDialog(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qdcsp, owner), ui(std::make_unique<Ui::StockPickDialog>())
{
    ui->setupUi(this);
    GridColumn stock{"sl", "库存数量", 70};
    stock.redTitle = true;
    stock.boldTitle = true;
    bindPick(ui->DBGrid1,
             {{"spmc", "商品名称", 150},
              {"xhgg", "型号规格", 110},
              {"dw", "单位", 40},
              stock,
              {"pyzjh", "拼音助记符", 80},
              {"ph", "批号", 80},
              {"yxrq", "有效日期", 80},
              {"pzwj", "批准文号", 110}},
             ui->BitBtn1, ui->BitBtn2, FixedSize | NoTitleButtons);
    // No edit box is passed here, unlike the lists that search while typing, so searching is left
    // to the button.
    bindSearch(ui->BitBtn3, nullptr, [this] { onSearch(); });
    typeIntoSearch(ui->Edit1);
}

StockPickDialog::~StockPickDialog() = default;

void StockPickDialog::onSearch()
{
    // The reopened rows replace whatever the caller's lookup left in qdcsp.
    reopen(stockRowLookup(likePrefix(ui->Edit1->text())));
}
