/*
 * Prepares the entry tabs for benchmarks. A document's lines are written straight into the working
 * table with raw SQLite statements, and its header is built alongside. showInTab then puts that
 * header into the tab's boxes and reopens the tab's line list, so the grid shows what was written.
 * EntrySide records name the widgets of the sales and purchase tabs, so the same helpers serve
 * both. goodsPick times a tab's goods search once loadBatchIndex has waited for the batch index.
 */
#include "workingdocument.h"

#include "benchsupport.h"
#include "data/values.h"
#include "rawstatement.h"

#include "data/datamodule.h"
#include "platform/modalresult.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QThread>

// Object names of the sales tab's widgets, looked up with named<> each time they are used.
const EntrySide SalesSide{.sales = true,
                          .tab = "TabSheet1",
                          .date = "Edit1",
                          .number = "Edit2",
                          .party = "Edit3",
                          .phone = "Edit4",
                          .address = "Edit5",
                          .manualNumber = "Edit74",
                          .biller = "ComboBox2",
                          .salesperson = "ComboBox4",
                          .storage = "ComboBox5",
                          .totalQuantity = "sb1p1",
                          .totalAmount = "sb1p3",
                          .model = "Edit6",
                          .pick = "BitBtn8",
                          .save = "BitBtn2",
                          .remove = "BitBtn4",
                          .preview = "BitBtn3"};
// The same roles on the purchase tab, under that tab's own widget names.
const EntrySide PurchaseSide{.sales = false,
                             .tab = "TabSheet24",
                             .date = "Edit81",
                             .number = "Edit82",
                             .party = "Edit83",
                             .phone = "Edit84",
                             .address = "Edit85",
                             .manualNumber = "Edit88",
                             .biller = "ComboBox10",
                             .salesperson = "ComboBox11",
                             .storage = "ComboBox12",
                             .totalQuantity = "sb1rp1",
                             .totalAmount = "sb1rp3",
                             .model = "Edit87",
                             .pick = "BitBtn82",
                             .save = "BitBtn83",
                             .remove = "BitBtn111",
                             .preview = "BitBtn110"};

const EntrySide &entrySide(qint64 side)
{
    // Any value other than 0, not only 1, selects the purchase side.
    return side == 0 ? SalesSide : PurchaseSide;
}

RawTwins::Header workingDocument(int serial, bool sales, int lines)
{
    sqlite3 *db = own();
    // The lines are written behind the program's back: the checks it makes before its first
    // write (the working table's numbering above the saved lines) must be made first.
    program().db.beforeWrite();
    RawTwins::Header h;
    // The prefix, the six digits of today's yyMMdd, then the serial padded to six digits: serial
    // 42 on the sales side gives XS, the date digits and 000042.
    h.number = QStringLiteral("%1%2%3")
                   .arg(sales ? QStringLiteral("XS") : QStringLiteral("RK"),
                        Today.toString(QStringLiteral("yyMMdd")))
                   .arg(serial, 6, 10, QLatin1Char('0'));
    h.date = Today;
    h.biller = QStringLiteral("张伟");
    h.salesperson = QStringLiteral("王芳");
    h.storage = QStringLiteral("阴凉");
    // Serves as the bz filter of the party lookup and as ?10 of the line insert, so the party's
    // pyzjh is looked up among parties of the same kind.
    const QByteArray partyKind = sales ? QByteArrayLiteral("客户") : QByteArrayLiteral("供应商");
    {
        RawStatement party(db, "select khmc,khdh,khdz from x_khmcb where bz= ?1 order by iid "
                               "limit 1 offset ?2");
        // The serial, wrapped by the number of parties of that kind, picks the party row by
        // offset, so successive serials take successive parties.
        party.text(1, partyKind)
            .integer(2, serial % (sales ? BigDatabase::Customers : BigDatabase::Suppliers));
        if (!party.step())
            throw std::runtime_error("no party");
        h.party = QString::fromUtf8(party.text(0));
        h.phone = QString::fromUtf8(party.text(1));
        h.address = QString::fromUtf8(party.text(2));
    }
    // Emptied first, so the sums below count only this document's lines.
    rawExec(db, "delete from x_djmxlsb");
    // A sale is priced at the batch's sale price, a purchase at its purchase price.
    RawStatement line(db, sales ? "insert into x_djmxlsb(djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,"
                                  "spzjh,xhgg,dw,dj,sl,je,ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,jhdj,"
                                  "scrq,sgdh) select ?1,?2,(select pyzjh from x_khmcb where khmc= "
                                  "?2 and bz= ?10),?3,?4,?5,?6,spmc,pyzjh,xhgg,dw,dj,?7,round(dj* "
                                  "?7,2),?8,?9,sccj,jx,ph,pzwj,yxrq,?11,jhdj,scrq,?1 from x_spmcb "
                                  "where iid= ?12"
                                : "insert into x_djmxlsb(djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,"
                                  "spzjh,xhgg,dw,dj,sl,je,ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,jhdj,"
                                  "scrq,sgdh) select ?1,?2,(select pyzjh from x_khmcb where khmc= "
                                  "?2 and bz= ?10),?3,?4,?5,?6,spmc,pyzjh,xhgg,dw,jhdj,?7,"
                                  "round(jhdj* ?7,2),?8,?9,sccj,jx,ph,pzwj,yxrq,?11,jhdj,scrq,?1 "
                                  "from x_spmcb where iid= ?12");
    // Bound again for every line; the document number fills both djh (?1) and sgdh.
    const QByteArray
        djh = h.number.toUtf8(),
        khmc = h.party.toUtf8(), khdh = h.phone.toUtf8(), khdz = h.address.toUtf8(),
        drq = (Today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")).toUtf8(),
        jsr = h.biller.toUtf8(), ylk = h.storage.toUtf8(), ywy = h.salesperson.toUtf8(),
        kind = sales ? QByteArrayLiteral("出库单") : QByteArrayLiteral("入库单");
    for (int k = 0; k < lines; ++k) {
        // Recent batches, a different set for every document.
        const qint64 recent = std::min(20000, BigDatabase::batches() / 5);
        const qint64 iid = BigDatabase::batches() - 1 - (qint64(serial) * 20 + k) * 37 % recent;
        line.text(1, djh).text(2, khmc).text(3, khdh).text(4, khdz).text(5, drq).text(6, jsr);
        // Quantities cycle from 1 to 5 over the lines; SQL computes the amount as price times
        // quantity, rounded to two places.
        line.real(7, 1 + k % 5).text(8, ylk).text(9, ywy).text(10, partyKind).text(11, kind);
        // An iid with no batch row inserts nothing, and the count check below catches that.
        line.integer(12, iid).run();
    }
    // The totals are read back from the table, so they match the lines the tab's grid will list.
    RawStatement sum(db, "select sum(sl),sum(je),count(*) from x_djmxlsb");
    sum.step();
    h.quantity = sum.real(0);
    h.amount = sum.real(1);
    if (sum.integer(2) != lines)
        throw std::runtime_error("the working lines were not made");
    return h;
}

// The manual number box also gets the document number, and the totals are formatted with
// generalFormat.
DocumentHeader boxes(const RawTwins::Header &h)
{
    DocumentHeader d;
    d.date = dateText(h.date);
    d.number = h.number;
    d.party = h.party;
    d.phone = h.phone;
    d.address = h.address;
    d.biller = h.biller;
    d.salesperson = h.salesperson;
    d.storage = h.storage;
    d.manualNumber = h.number;
    d.totalQuantity = generalFormat(h.quantity);
    d.totalAmount = generalFormat(h.amount);
    return d;
}

void showInTab(const EntrySide &side, const RawTwins::Header &h)
{
    QWidget &tab = tabSheet(side.tab);
    const DocumentHeader d = boxes(h);
    named<QLineEdit>(&tab, side.date)->setText(d.date);
    named<QLineEdit>(&tab, side.number)->setText(d.number);
    named<QLineEdit>(&tab, side.party)->setText(d.party);
    named<QLineEdit>(&tab, side.phone)->setText(d.phone);
    named<QLineEdit>(&tab, side.address)->setText(d.address);
    named<QLineEdit>(&tab, side.manualNumber)->setText(d.manualNumber);
    named<QComboBox>(&tab, side.biller)->setEditText(d.biller);
    named<QComboBox>(&tab, side.salesperson)->setEditText(d.salesperson);
    named<QComboBox>(&tab, side.storage)->setEditText(d.storage);
    named<QLabel>(&tab, side.totalQuantity)->setText(d.totalQuantity);
    named<QLabel>(&tab, side.totalAmount)->setText(d.totalAmount);
    // The tab's line grid reads qsplsb; reopening it over the working table makes the lines
    // written by workingDocument appear.
    Dataset &lines = program().dm->qsplsb;
    lines.sql({QStringLiteral("select * from x_djmxlsb order by iid ")});
    lines.open();
    // Shown as the operator sees the tab before the next press: laid out and painted.
    QCoreApplication::processEvents();
}

void loadBatchIndex()
{
    BatchIndex &index = program().dm->batches;
    QElapsedTimer waited;
    waited.start();
    // A load dropped for another connection's commit starts again.
    while (!index.inMemory() && waited.elapsed() < 120000) {
        // Requested again on every pass, so a dropped load starts anew; after 120 s the loop ends
        // silently, even if the index is still not in memory.
        index.loadInBackground();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

void goodsPick(benchmark::State &state, const EntrySide &side, QWidget &tab)
{
    loadBatchIndex();
    qint64 listed = 0;
    // One pick types the goods name chosen by the benchmark argument, queues the answer to the
    // list dialog, then presses the side's >>> button.
    const auto pick = [&] {
        named<QLineEdit>(&tab, side.model)->setText(GoodsTyped[state.range(0)]);
        // The queued handler shows and paints the list, notes how many rows qdcsp holds and
        // answers mrYes.
        program().prompter.dialogs.push_back([&](QDialog &d) {
            d.show();
            QCoreApplication::processEvents();
            listed = program().dm->qdcsp.recordCount();
            return int(mrYes);
        });
        click(&tab, side.pick);
    };
    // The first pick is made before the timed loop, and if it fails the loop is skipped.
    if (act(state, pick)) {
        for (auto _ : state)
            if (!act(state, pick))
                break;
    }
    // Handlers still queued, as after a failed pick, are dropped so no later dialog uses them.
    program().prompter.dialogs.clear();
    // Reports the row count of the last list shown.
    rows(state, listed);
}
