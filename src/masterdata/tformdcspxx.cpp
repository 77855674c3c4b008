/*
 * The goods-batch pick list on qdcsp. Its search joins x_spmcb goods rows to x_jxcb stock rows on
 * all seven batch-key fields and matches the typed text against name, search code, model or batch
 * number. The rows are ordered by the checked sort radio. Delete removes the current batch from
 * both tables in one transaction, then reruns the dataset's statement so the list shows what is
 * left.
 */
#include "masterdata/tformdcspxx.h"
#include "ui_tformdcspxx.h"

#include "data/database.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "masterdata/pickprotocol.h"
#include "platform/prompter.h"

TFormdcspxx::TFormdcspxx(Session &session, QWidget *owner)
    : PickDialog(session, session.dm->qdcsp, owner), ui(std::make_unique<Ui::TFormdcspxx>())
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
    bindSearch(ui->BitBtn3, ui->Edit1, [this] { BitBtn3Click(); });
    typeIntoSearch(ui->Edit1);
    connect(ui->BitBtn4, &QPushButton::clicked, this,
            [this] { guard([this] { BitBtn4Click(); }); });
}

TFormdcspxx::~TFormdcspxx() = default;

void TFormdcspxx::BitBtn3Click()
{
    // The sort radios only choose the order of the next search.
    QString order =
        QStringLiteral(" order by x_spmcb.spmc collate pinyin ,x_spmcb.xhgg collate pinyin");
    // The default is name then model in pinyin collation; px6 sorts by expiry date and px7 by
    // batch number, and indexOrder follows whichever radio was chosen.
    auto indexOrder = BatchIndex::Order::NameModel;
    if (ui->px6->isChecked()) {
        order = QStringLiteral(" order by  x_spmcb.yxrq ");
        indexOrder = BatchIndex::Order::Expiry;
    } else if (ui->px7->isChecked()) {
        order = QStringLiteral(" order by x_spmcb.ph ");
        indexOrder = BatchIndex::Order::BatchNumber;
    }
    // The same pattern is bound to all four placeholders, so typing "ab" finds a row whose spmc,
    // pyzjh, xhgg or ph contains it.
    const QString pattern = likeContains(ui->Edit1->text());
    // Besides the statement and its parameters, reopen gets a function that opens ds_ through the
    // batches index, using the raw typed text and the same order.
    reopen(
        {"select x_spmcb.sccj,x_spmcb.scrq,x_spmcb.ph,x_spmcb.yxrq,x_spmcb.pzwj,x_spmcb.jx,"
         "x_spmcb.pyzjh,x_spmcb.spmc,x_spmcb.xhgg,x_spmcb.dw,x_spmcb.dj,x_jxcb.sl,x_spmcb.jhdj "
         "from x_spmcb not indexed,x_jxcb where x_spmcb.spmc=x_jxcb.spmc and  "
         "x_spmcb.xhgg=x_jxcb.xhgg     ",
         "   and  x_spmcb.ph=x_jxcb.ph and  x_spmcb.yxrq=x_jxcb.yxrq and  x_spmcb.pzwj=x_jxcb.pzwj "
         "and  x_spmcb.scrq=x_jxcb.scrq and  x_spmcb.sccj=x_jxcb.sccj  and  (x_spmcb.spmc like "
         ":spmc escape char(92) or x_spmcb.pyzjh like :pyzjh escape char(92)   ",
         " or x_spmcb.xhgg like :xhgg escape char(92) or x_spmcb.ph like :ph escape char(92)) ",
         order},
        {{"spmc", pattern}, {"pyzjh", pattern}, {"xhgg", pattern}, {"ph", pattern}},
        [&] { session_.dm->batches.open(ds_, ui->Edit1->text(), true, indexOrder); });
}

void TFormdcspxx::BitBtn4Click()
{
    // A closed or empty list has no batch to delete.
    if (!hasRows())
        return;
    // Answering no leaves both tables untouched.
    if (!session_.prompter->question(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // The stock row and the goods row go together or not at all.
    Dataset &qup = session_.dm->qup;
    Transaction t(session_.dm->democnn);
    // The stock row is deleted first, then the goods row.
    for (const char *table : {"x_jxcb", "x_spmcb"}) {
        // Matching on all seven key fields removes only this exact batch, never other batches of
        // the same goods.
        qup.sql({QStringLiteral("delete from %1  where spmc= :spmc and xhgg= :xhgg   and ph= :ph "
                                "and yxrq= :yxrq and pzwj= :pzwj and scrq= :scrq and sccj= :sccj  ")
                     .arg(QLatin1String(table))});
        for (const char *key : {"spmc", "xhgg", "ph", "yxrq", "pzwj", "scrq", "sccj"})
            qup.param(QLatin1String(key)).setString(ds_.field(QLatin1String(key)).asString());
        qup.exec();
    }
    t.commit();
    // The same statement again: the caller's lookup or this dialog's last search.
    ds_.close();
    ds_.open();
}
