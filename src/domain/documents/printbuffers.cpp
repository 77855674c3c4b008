#include "domain/documents/printbuffers.h"
#include "data/exactsum.h"

#include "data/database.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/settings.h"
#include "data/values.h"
#include "domain/capitals.h"
#include "domain/numberformat.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace
{

const QString WorkingLines = QStringLiteral("select * from x_djmxlsb order by iid ");

// A transaction of our own unless the caller already holds one (posting prints inside its
// save when it chooses to).
class PrintTransaction
{
public:
    explicit PrintTransaction(Database &db)
    {
        if (sqlite3_get_autocommit(db.handle()))
            t_.emplace(db);
    }
    void commit()
    {
        if (t_)
            t_->commit();
    }

private:
    std::optional<Transaction> t_;
};

QString fixed(double v, const char *pattern)
{
    return formatNumber(v, QLatin1String(pattern));
}

// Lines per page, checked before anything is written.
int linesPerPage(const Settings &g)
{
    return g.linesPerPage.toInt();
}

// The unit price pattern: "0.00" when s_xsw reads as 2, else "0.000". An empty setting
// becomes "2" for the rest of the run.
const char *pricePattern(Settings &g)
{
    if (g.priceDecimals.text().isEmpty())
        g.priceDecimals = 2;
    return g.priceDecimals.toNumber() == 2 ? "0.00" : "0.000";
}

void emptyBuffers(Session &session)
{
    Dataset del(*session.db, QStringLiteral("empty print buffers"));
    del.sql({QStringLiteral("delete from tb_khb ")});
    del.exec();
    del.sql({QStringLiteral("delete from tb_mxb ")});
    del.exec();
}

// A write run once per row, bound by position: a print writes a row for every line and every
// page, and looking each value up by name costs more than the write itself.
class RowWrite
{
public:
    RowWrite(Database &db, const char *sql) : db_(db), sql_(QString::fromUtf8(sql))
    {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &st_, nullptr) != SQLITE_OK)
            fail();
    }
    ~RowWrite() { sqlite3_finalize(st_); }
    RowWrite(const RowWrite &) = delete;
    RowWrite &operator=(const RowWrite &) = delete;

    // Empty text is bound as '' (never NULL), as every other write binds it.
    RowWrite &text(const QString &v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st_, ++bound_, b.isNull() ? "" : b.constData(), int(b.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    // A field of q as its text (Field::asString): a stored text is bound as it is kept, without
    // a QString made and encoded again for each of a line's many texts.
    RowWrite &field(const Dataset &q, int row, int column)
    {
        const RowStore::CellValue c = q.cell(row, column);
        if (q.isDateTimeColumn(column) || (c.kind != c.Text && c.kind != c.Null))
            return text(q.value(row, column).asString());
        sqlite3_bind_text(st_, ++bound_, c.text ? c.text : "", int(c.bytes), SQLITE_TRANSIENT);
        return *this;
    }
    RowWrite &integer(qint64 v)
    {
        sqlite3_bind_int64(st_, ++bound_, v);
        return *this;
    }
    void run()
    {
        db_.settleLoading();
        db_.beforeWrite();
        const int rc = sqlite3_step(st_);
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        bound_ = 0;
        if (rc != SQLITE_DONE)
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        throw DbError(sqlite3_extended_errcode(db_.handle()),
                      QString::fromUtf8(sqlite3_errmsg(db_.handle())) + QLatin1Char('\n') + sql_);
    }
    Database &db_;
    QString sql_;
    sqlite3_stmt *st_ = nullptr;
    int bound_ = 0;
};

// Where q holds a field, looked up once for all its rows rather than by name in each; an unknown
// name throws as Dataset::field does.
int columnOf(const Dataset &q, const char *name)
{
    const int c = q.fieldIndex(QLatin1String(name));
    if (c < 0)
        q.field(QLatin1String(name));
    return c;
}

std::vector<int> columnsOf(const Dataset &q, std::initializer_list<const char *> names)
{
    std::vector<int> columns;
    for (const char *name : names)
        columns.push_back(columnOf(q, name));
    return columns;
}

// Numbers every line of q (in its order) with its page id, through the update statement given
// (zdjh, then iid): each line's old page id is written over, so none needs emptying first, and a
// line that has its page id already (printed before with as many lines a page) is left as it is.
void numberPages(Session &session, Dataset &q, const char *update, int perPage)
{
    RowWrite up(*session.db, update);
    const int djh = columnOf(q, "djh"), iid = columnOf(q, "iid"), zdjh = columnOf(q, "zdjh");
    int page = 1, count = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QString id =
            q.value(q.recNo(), djh).asString() + QLatin1Char('_') + QString::number(page);
        const Field old = q.value(q.recNo(), zdjh);
        if (old.isNull() || old.asString() != id)
            up.text(id).integer(q.value(q.recNo(), iid).asInt()).run();
        if (++count >= perPage) {
            ++page;
            count = 0;
        }
    }
}

// The tb_mxb rows of the lines of q, in its order, numbered from 1.
void insertLineRows(Session &session, Dataset &q, const char *price)
{
    RowWrite in(*session.db,
                "insert into tb_mxb(djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,spzjh,xhgg,dw,dj,sl,je,"
                "jedx,ylk,ywy,sccj,jx,ph,zl,yxrq,zdjh,ixh,scrq) "
                "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const std::vector<int> party = columnsOf(q, {"djh", "khmc"});
    const std::vector<int> goods =
        columnsOf(q, {"khdh", "khdz", "drq", "jsr", "spmc", "spzjh", "xhgg", "dw"});
    const int dj = columnOf(q, "dj"), sl = columnOf(q, "sl"), je = columnOf(q, "je");
    const std::vector<int> batch =
        columnsOf(q, {"ylk", "ywy", "sccj", "jx", "ph", "zl", "yxrq", "zdjh"});
    const int scrq = columnOf(q, "scrq");
    const auto value = [&q](int column) { return q.value(q.recNo(), column); };
    int ixh = 0;
    for (q.first(); !q.eof(); q.next()) {
        const int row = q.recNo();
        for (const int c : party)
            in.field(q, row, c);
        in.text(QString()); // khzjh
        for (const int c : goods)
            in.field(q, row, c);
        const Field amount = value(je);
        in.text(fixed(value(dj).asFloat(), price))
            .field(q, row, sl)
            .text(fixed(amount.asFloat(), "0.00"))
            .text(amountInChineseCapitals(amount.asString()));
        for (const int c : batch)
            in.field(q, row, c);
        in.integer(++ixh).field(q, row, scrq);
        in.run();
    }
}

// The page ids of one document in page order. Their text order would put "_10" before "_2".
QStringList pageIdsInOrder(Dataset &q)
{
    QStringList ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.field(QStringLiteral("zdjh")).asString();
    auto key = [](const QString &id) {
        const qsizetype cut = id.lastIndexOf(QLatin1Char('_'));
        bool ok = false;
        const int page = cut < 0 ? 0 : id.mid(cut + 1).toInt(&ok);
        return std::make_pair(cut < 0 ? id : id.left(cut), ok ? page : 0);
    };
    std::stable_sort(ids.begin(), ids.end(), [&](const QString &a, const QString &b) {
        const auto ka = key(a), kb = key(b);
        if (ka.first != kb.first)
            return ka.first < kb.first;
        if (ka.second != kb.second)
            return ka.second < kb.second;
        return a < b;
    });
    return ids;
}

// The values every page head of one document shares; only zdjh differs.
struct PageHead {
    QString khmc, khdh, khdz, gsmc, jsr, drq, djh, gsdh, gsdz, ylk, ywy, jedx, bz, zje, zsl, sgdh;
};

PageHead headFromFirstLine(Session &session, const Dataset &first, DocumentKind kind, double total,
                           const QString &totalText)
{
    const Settings &g = *session.settings;
    PageHead h;
    h.khmc = first.field(QStringLiteral("khmc")).asString();
    h.khdh = first.field(QStringLiteral("khdh")).asString();
    h.khdz = first.field(QStringLiteral("khdz")).asString();
    h.jsr = first.field(QStringLiteral("jsr")).asString();
    h.drq = first.field(QStringLiteral("drq")).asString();
    h.djh = first.field(QStringLiteral("djh")).asString();
    h.gsmc = g.companyName + documentTitle(kind, total);
    h.gsdh = g.companyPhone;
    h.gsdz = g.companyAddress;
    h.jedx = total >= 0
                 ? amountInChineseCapitals(totalText)
                 : QStringLiteral("负") + amountInChineseCapitals(generalFormat(std::fabs(total)));
    h.zje = fixed(total, "0.00");
    return h;
}

void insertPageHeads(Session &session, const PageHead &h, const QStringList &pageIds)
{
    RowWrite in(*session.db, "insert into tb_khb(khmc,khdh,khdz,gsmc,jsr,drq,djh,gsdh,gsdz,ylk,ywy,"
                             "jedx,bz,zdjh,zje,zsl,sgdh) "
                             "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const QString &id : pageIds) {
        for (const QString *v :
             {&h.khmc, &h.khdh, &h.khdz, &h.gsmc, &h.jsr, &h.drq, &h.djh, &h.gsdh, &h.gsdz, &h.ylk,
              &h.ywy, &h.jedx, &h.bz, &id, &h.zje, &h.zsl, &h.sgdh})
            in.text(*v);
        in.run();
    }
}

// One page head per page id of the open query, then the datasets the report reads are closed
// so that it reads the new rows.
void insertHeadsAndClose(Session &session, const PageHead &h, Dataset &pages, Dataset &lines)
{
    pages.open();
    insertPageHeads(session, h, pageIdsInOrder(pages));
    pages.close();
    lines.close();
    session.dm->qkh.close();
    session.dm->qdd.close();
}

} // namespace

bool workingLinesShown(Session &session)
{
    const Dataset &q = session.dm->qsplsb;
    return q.active() && !q.isEmpty();
}

QString documentTitle(DocumentKind kind, double total)
{
    if (kind == DocumentKind::Outbound)
        return total >= 0 ? QStringLiteral("销售单") : QStringLiteral("销售退货单");
    return total >= 0 ? QStringLiteral("入库单") : QStringLiteral("入库退货单");
}

void assignPrintPages(Session &session)
{
    if (!workingLinesShown(session))
        return;
    const int perPage = linesPerPage(*session.settings);
    PrintTransaction t(*session.db);
    // Walked on a dataset of its own: the list on show would follow every line.
    Dataset walk(*session.db, QStringLiteral("working lines"));
    walk.sql({WorkingLines});
    walk.open();
    numberPages(session, walk, "update x_djmxlsb set zdjh= ? where iid= ?", perPage);
    walk.close();
    t.commit();
    // The entry grid shows none of the fields written here: listed again in place, it keeps
    // its widths and is not repainted.
    Dataset &lines = session.dm->qsplsb;
    if (lines.sqlText() == WorkingLines) {
        lines.reopenInPlace();
        return;
    }
    lines.sql({WorkingLines});
    lines.open();
    lines.first();
}

void assignSavedPrintPages(Session &session)
{
    const Dataset &query = session.dm->qdjcx;
    if (!query.active() || query.isEmpty())
        return;
    const int perPage = linesPerPage(*session.settings);
    const QString djh = query.field(QStringLiteral("djh")).asString();
    PrintTransaction t(*session.db);
    // In iid order, the order the lines are printed in, so each page holds the lines it lists.
    Dataset q(*session.db, QStringLiteral("saved lines"));
    q.sql({QStringLiteral("select * from x_djmxb where djh= :djh order by iid ")});
    q.param(QStringLiteral("djh")).setString(djh);
    q.open();
    numberPages(session, q, "update x_djmxb set zdjh= ? where iid= ?", perPage);
    q.close();
    t.commit();
}

void fillWorkingPrintTables(Session &session, EntryDocument &doc)
{
    const char *price = pricePattern(*session.settings);
    if (doc.totalAmount.isEmpty()) {
        doc.totalAmount = QStringLiteral("0");
        if (doc.setTotalAmount)
            doc.setTotalAmount(doc.totalAmount);
    }
    const double total = floatFromText(doc.totalAmount);

    PrintTransaction t(*session.db);
    emptyBuffers(session);
    Dataset lines(*session.db, QStringLiteral("working lines"));
    lines.sql({WorkingLines});
    lines.open();
    insertLineRows(session, lines, price);
    lines.first();

    PageHead h = headFromFirstLine(session, lines, doc.kind, total, doc.totalAmount);
    h.ylk = doc.storage;
    h.ywy = doc.salesperson;
    h.bz = doc.remark;
    h.zsl = doc.totalQuantity;
    h.sgdh = doc.manualNumber;
    Dataset pages(*session.db, QStringLiteral("pages"));
    pages.sql({QStringLiteral("select distinct zdjh from x_djmxlsb order by zdjh ")});
    insertHeadsAndClose(session, h, pages, lines);
    t.commit();
}

void fillSavedPrintTables(Session &session, DocumentKind kind)
{
    DataModule &dm = *session.dm;
    const Dataset &query = dm.qdjcx;
    if (!query.active() || query.isEmpty())
        return;
    const QString djh = query.field(QStringLiteral("djh")).asString();
    const char *price = pricePattern(*session.settings);

    PrintTransaction t(*session.db);
    emptyBuffers(session);
    Dataset sum(*session.db, QStringLiteral("document totals"));
    sum.sql({QStringLiteral("select %1 as expr1001,%2 as expr1002 from x_djmxb  where djh= :djh ")
                 .arg(amountSum(QStringLiteral("je")), quantitySum(QStringLiteral("sl")))});
    sum.param(QStringLiteral("djh")).setString(djh);
    sum.open();
    const double total = sum.field(QStringLiteral("expr1001")).asFloat();
    const double quantity = sum.field(QStringLiteral("expr1002")).asFloat();
    sum.close();

    Dataset lines(*session.db, QStringLiteral("saved lines"));
    lines.sql({QStringLiteral("select * from x_djmxb where djh= :djh  order by iid ")});
    lines.param(QStringLiteral("djh")).setString(djh);
    lines.open();
    insertLineRows(session, lines, price);
    lines.first();

    PageHead h = headFromFirstLine(session, lines, kind, total, generalFormat(total));
    h.zsl = generalFormat(quantity);
    h.sgdh = lines.field(QStringLiteral("sgdh")).asString();
    Dataset head(*session.db, QStringLiteral("saved header"));
    head.sql({QStringLiteral("select * from x_djhzb where djh= :djh ")});
    head.param(QStringLiteral("djh")).setString(h.djh);
    head.open();
    h.ylk = head.field(QStringLiteral("ylk")).asString();
    h.ywy = head.field(QStringLiteral("ywy")).asString();
    h.bz = head.field(QStringLiteral("bz")).asString();
    head.close();

    Dataset pages(*session.db, QStringLiteral("pages"));
    pages.sql({QStringLiteral("select distinct zdjh from x_djmxb where djh= :djh order by zdjh ")});
    pages.param(QStringLiteral("djh")).setString(djh);
    insertHeadsAndClose(session, h, pages, lines);
    t.commit();
}

void fillWorkingPrint(Session &session, EntryDocument &doc, bool stampHeader)
{
    // One transaction: the file is synced once, not once for each part.
    PrintTransaction t(*session.db);
    // The stamp changes no line's place or number; the page ids list the lines again after it.
    if (stampHeader)
        stampHeaderOnWorkingLines(session, doc, dateFromText(doc.date));
    assignPrintPages(session);
    fillWorkingPrintTables(session, doc);
    t.commit();
}
