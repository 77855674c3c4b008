#include "masterdata/goodspickdialog.h"
#include "ui_goodspickdialog.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "domain/likepatterns.h"
#include "domain/masterdata/goods.h"
#include "domain/masterdata/picks.h"
#include "domain/rights.h"
#include "platform/prompter.h"

GoodsPickDialog::GoodsPickDialog(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qdcsp, owner), ui(std::make_unique<Ui::GoodsPickDialog>())
{
    ui->setupUi(this);
    GridColumn stock{"sl", "库存数量", 70};
    stock.redTitle = true;
    bindPick(ui->DBGrid1,
             {{"spmc", "商品名称", 150},
              {"xhgg", "型号规格", 110},
              {"dw", "单位", 40},
              {"jhdj", "进货单价", 70},
              {"dj", "销售单价", 70},
              stock,
              {"ph", "生产批号", 80},
              {"pzwj", "注册证号", 110},
              {"yxrq", "有效日期", 80},
              {"sccj", "生产厂家", 130},
              {"scrq", "生产日期", 80},
              {"jx", "生产许可证号", 100},
              {"pyzjh", "拼音助记符", 80}},
             ui->BitBtn1, ui->BitBtn2, RowNumbers | FixedSize);
    bindSearch(ui->BitBtn3, ui->Edit1, [this] { onSearch(); });
    typeIntoSearch(ui->Edit1);
    connect(ui->BitBtn4, &QPushButton::clicked, this,
            [this] { guard([this] { onDeleteBatch(); }); });
}

GoodsPickDialog::~GoodsPickDialog() = default;

void GoodsPickDialog::showOnlyPrice(bool salePrice)
{
    const QString shown = salePrice ? QStringLiteral("dj") : QStringLiteral("jhdj");
    ui->DBGrid1->setFieldHidden(salePrice ? QStringLiteral("jhdj") : QStringLiteral("dj"), true);
    ui->DBGrid1->setFieldHidden(shown, false);
    ui->DBGrid1->setFieldWidth(shown, 88);
}

void GoodsPickDialog::onSearch()
{
    // The sort radios only choose the order of the next search.
    auto order = BatchIndex::Order::NameModel;
    if (ui->px6->isChecked())
        order = BatchIndex::Order::Expiry;
    else if (ui->px7->isChecked())
        order = BatchIndex::Order::BatchNumber;
    reopen(goodsBatchLookup(likeContains(ui->Edit1->text()), order),
           [&] { session_.dm->batches.open(ds_, ui->Edit1->text(), true, order); });
}

void GoodsPickDialog::onDeleteBatch()
{
    // Removing a batch takes its stock away: not for an operator limited to sales.
    if (refusedToSalesOnly(session_))
        return;
    if (!hasRows())
        return;
    if (!session_.prompter->question(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // The stock row and the goods row go together or not at all.
    deleteGoodsBatch(*session_.dm, BatchKey::fromRow(ds_));
    // The same statement again: the caller's lookup or this dialog's last search.
    ds_.close();
    ds_.open();
}
