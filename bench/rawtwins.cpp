/*
 * Raw twins of the program's operations on a given SQLite connection: each runs its SQL through
 * RawStatement, returns the rows it listed or wrote, and hands any screen of rows to RawWindows.
 * Dates are bound in stored's midnight form. The writes of saveSalesDocument and reconciliation
 * each run in one BEGIN IMMEDIATE transaction, which rolls back and rethrows on any exception.
 * KeptRows packs a query's rows in memory so a screen can be shown from them, and Sheet builds a
 * whole BIFF2 file in memory for exportStock.
 */
#include "rawtwins.h"

#include "benchprogram.h"
#include "rawstatement.h"
#include "rawwindows.h"

#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{

// Document types bound as text, Outbound as djlx and Receivable as x_hkb's bz.
const QByteArray Outbound = QByteArrayLiteral("出库单");
const QByteArray Receivable = QByteArrayLiteral("应收款");

QByteArray u8(const QString &s)
{
    return s.toUtf8();
}

// A row's cells in the order of a grid's columns: each a column of the statement, or -1 for the
// row's serial number.
RawWindows::TextRow gridRow(const RawStatement &q, const std::vector<int> &columns, qint64 serial)
{
    RawWindows::TextRow r;
    r.reserve(columns.size());
    // Example: columns {-1, 1, 2} with serial 5 give "5" and then the texts of statement columns 1
    // and 2.
    for (const int c : columns)
        r.push_back(c < 0 ? QByteArray::number(serial) : q.text(c));
    return r;
}

// A date-time column's one stored form, at midnight.
QByteArray stored(const QDate &d)
{
    return u8(d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
}

// The lines of a period and a document type (?1, ?2, ?3) in number order: only the keys sorted,
// each line then read by its iid; less than sorting whole lines, for a screen and for every line.
const char *const LinesInNumberOrder =
    "select x.* from (select iid from x_djmxb where drq>= ?1 and drq< ?2 and djlx= ?3 order by "
    "+djh,iid limit -1) k cross join x_djmxb x on x.iid=k.iid";

// Seven conditions on ?1..?7, appended after "where"; saveSalesDocument binds them from the first
// seven columns of each working line.
const char *const BatchMatch =
    "spmc= ?1 and xhgg= ?2 and ph= ?3 and yxrq= ?4 and pzwj= ?5 and sccj= ?6 and scrq= ?7";

// The stock rows in pinyin order of name and model: the goods rows in order from the report's
// covering index, each stock row by its link to its goods row. The conditions name those partial
// indexes.
const char *const StockInPinyinOrder = " from x_spmcb s cross join x_jxcb j on j.spiid=s.iid "
                                       "where j.spiid>0 and s.pxm is not null "
                                       "order by s.pxm, s.iid";
// The totals from the stock rows' link index with the quantities and one goods row each.
const char *const StockTotals = "select sum(j.sl),sum(j.sl*s.jhdj) from x_jxcb j cross join "
                                "x_spmcb s on s.iid=j.spiid where j.spiid>0";

// A list (a screen of it shown in a painted list window) and its totals over a period of outbound
// documents: both bind the period as ?1, ?2 and the document type as ?3. Returns the rows listed.
qint64 listWithTotals(sqlite3 *db, const char *list, const char *totals, const QByteArray &rq0,
                      const QByteArray &rq1)
{
    // Both statements get the same three values. The list is read as one screen; the totals are
    // read to the end and dropped.
    RawStatement q(db, list), sum(db, totals);
    q.text(1, rq0).text(2, rq1).text(3, Outbound);
    sum.text(1, rq0).text(2, rq1).text(3, Outbound);
    const qint64 listed = RawTwins::read(q, RawTwins::Rows::Screen);
    readAll(sum);
    return listed;
}

} // namespace

namespace RawTwins
{

// Rows::All reads every row without showing any. Rows::Screen turns at most ScreenRows rows into
// text, shows them even when none were read, and returns how many there were.
qint64 read(RawStatement &q, Rows rows)
{
    if (rows == Rows::All)
        return readAll(q);
    std::vector<RawWindows::TextRow> screen;
    while (qint64(screen.size()) < ScreenRows && q.step())
        screen.push_back(RawWindows::textRow(q));
    q.reset();
    RawWindows::showScreen(screen);
    return qint64(screen.size());
}

bool walkNumbers(const QDate &from, const QDate &to, Rows rows)
{
    // Only a screen of more than 180 days walks the number index: dates 181 days apart give true,
    // 180 give false, and Rows::All always gives false.
    return rows == Rows::Screen && from.daysTo(to) > 180;
}

// Opens its own connection and closes it on every path, including an exception, which it rethrows.
// The counts run and their results are dropped. When operators is non-null it gets each operator's
// py in iid order; the return is the number of operators either way.
qint64 startup(const QString &path, QStringList *operators)
{
    sqlite3 *db = BenchProgram::openRaw(path);
    qint64 rows = 0;
    try {
        rawExec(db, "SELECT count(*) FROM zgxxb; SELECT count(*) FROM x_djmxlsb;");
        // The working table's sequence kept above the saved lines, with max(iid) read as a
        // scalar subquery each time: from the index's last entry, not by a scan.
        rawExec(db,
                "UPDATE sqlite_sequence SET seq=(SELECT max(iid) FROM x_djmxb) "
                "WHERE name='x_djmxlsb' AND seq<(SELECT ifnull(max(iid),0) FROM x_djmxb);"
                "INSERT INTO sqlite_sequence(name,seq) SELECT 'x_djmxlsb', (SELECT max(iid) FROM "
                "x_djmxb) WHERE (SELECT max(iid) FROM x_djmxb) IS NOT NULL AND NOT EXISTS "
                "(SELECT 1 FROM sqlite_sequence WHERE name='x_djmxlsb');");
        RawStatement q(db, "select py from zgxxb order by iid");
        while (q.step()) {
            if (operators)
                *operators << QString::fromUtf8(q.view(0).toByteArray());
            ++rows;
        }
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return rows;
}

// In one transaction, each working line, in iid order, takes its cost price from the first goods
// row matching its seven key columns (0 if there is none) and lowers the quantity and amount of
// every matching stock row. Then all working lines are copied into x_djmxb, one header is
// inserted, and the working table is emptied when emptyAfter is set. Returns the number of lines;
// khzjh comes from the first line.
qint64 saveSalesDocument(sqlite3 *db, const Header &h, bool emptyAfter)
{
    rawExec(db, "BEGIN IMMEDIATE");
    try {
        RawStatement lines(db, "select spmc,xhgg,ph,yxrq,zl,sccj,scrq,sl,khzjh from x_djmxlsb "
                               "order by iid");
        RawStatement price(
            db, (QByteArray("select jhdj from x_spmcb where ") + BatchMatch).constData());
        RawStatement move(
            db,
            (QByteArray("update x_jxcb set sl=sl- ?8,je=je- ?9 where ") + BatchMatch).constData());
        qint64 rows = 0;
        QByteArray khzjh;
        while (lines.step()) {
            // key outlives both bindings for this line's steps, since text is bound without a
            // copy; the next line rebinds all seven before stepping.
            QByteArray key[7];
            for (int c = 0; c < 7; ++c) {
                key[c] = lines.text(c);
                price.text(c + 1, key[c]);
                move.text(c + 1, key[c]);
            }
            if (rows++ == 0)
                khzjh = lines.text(8);
            const double sl = lines.real(7);
            const double jhdj = price.step() ? price.real(0) : 0;
            price.reset();
            // Example: sl 3 and jhdj 2.5 take 3 from sl and 7.5 from je of each matching stock
            // row; run then resets move for the next line.
            move.real(8, sl).real(9, sl * jhdj).run();
        }
        lines.reset();
        // Copies whole rows, so both tables need the same columns in the same order.
        rawExec(db, "insert into x_djmxb select * from x_djmxlsb");
        // ?9 fills both zje and wfkje, and ?1 fills both djh and sgdh; bz is '' and yfkje is 0.
        RawStatement head(db, "insert into x_djhzb(djh,khmc,khzjh,khdh,khdz,drq,jsr,zsl,zje,ylk,"
                              "ywy,djlx,bz,yfkje,wfkje,sgdh) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,"
                              "?10,?11,?12,'',0,?9,?1)");
        // Kept as locals so the bound bytes live until run.
        const QByteArray number = u8(h.number), party = u8(h.party), phone = u8(h.phone),
                         address = u8(h.address), date = stored(h.date), biller = u8(h.biller),
                         storage = u8(h.storage), salesperson = u8(h.salesperson);
        head.text(1, number).text(2, party).text(3, khzjh).text(4, phone).text(5, address);
        head.text(6, date).text(7, biller).real(8, h.quantity).real(9, h.amount);
        head.text(10, storage).text(11, salesperson).text(12, Outbound).run();
        if (emptyAfter)
            rawExec(db, "delete from x_djmxlsb");
        rawExec(db, "COMMIT");
        return rows;
    } catch (...) {
        rawExec(db, "ROLLBACK");
        throw;
    }
}

const std::vector<QByteArray> &keptUnits(sqlite3 *db)
{
    // Function-local statics: the distinct dw values are read on the first call only and returned
    // on every later call, whatever connection is passed.
    static std::vector<QByteArray> units;
    static bool read = false;
    if (!read) {
        RawStatement q(db, "select distinct dw from x_spmcb");
        while (q.step())
            units.push_back(q.text(0));
        read = true;
    }
    return units;
}

qint64 emptyWorkingLines(sqlite3 *db)
{
    // An empty table is not emptied again: the delete would write and sync the file.
    RawStatement any(db, "select 1 from x_djmxlsb limit 1");
    if (any.step()) {
        any.reset();
        rawExec(db, "delete from x_djmxlsb");
    }
    // The working table is then read as the page reads it; this count is what readNewDocument and
    // newSalesDocument add.
    RawStatement lines(db, "select * from x_djmxlsb order by iid");
    return readAll(lines);
}

// The next number is the prefix (XS for sales, RK otherwise, then yyMMdd) followed by one more
// than the highest six-digit sequence after those eight characters among existing numbers with
// that prefix, zero-padded. Example: a highest sequence of 000041 gives 000042; no match gives
// NULL, then empty text, then 0, and so 000001. For sales, the payment numbers count as well. rows
// is units plus staff, plus one for the number row, plus the working lines.
NewDocument readNewDocument(sqlite3 *db, bool sales, const QDate &today)
{
    NewDocument d;
    for (const QByteArray &unit : keptUnits(db))
        d.units << QString::fromUtf8(unit);
    RawStatement staff(db, "select zgxm from zgxxb");
    while (staff.step())
        d.staff << QString::fromUtf8(staff.text(0));
    RawStatement number(db, sales ? "select (select max(djh) from x_djmxb where djh like ?1),"
                                    " (select max(qkdh) from x_hkb where qkdh like ?1)"
                                  : "select max(djh) from x_djmxb where djh like ?1");
    const QString prefix = (sales ? QStringLiteral("XS") : QStringLiteral("RK")) +
                           today.toString(QStringLiteral("yyMMdd"));
    const QByteArray like = u8(prefix + QLatin1Char('%'));
    number.text(1, like);
    int highest = 0;
    if (number.step())
        for (int c = 0; c < number.columns(); ++c)
            highest = std::max(highest, QString::fromUtf8(number.text(c)).mid(8, 6).toInt());
    number.reset();
    d.number = prefix + QString::number(highest + 1).rightJustified(6, QLatin1Char('0'));
    d.rows = qint64(d.units.size() + d.staff.size()) + 1 + emptyWorkingLines(db);
    return d;
}

// With unitsKept this is readNewDocument. Otherwise the units are read again on each call and the
// number row is only read, not turned into a number; the count is the same sum.
qint64 newSalesDocument(sqlite3 *db, const QDate &today, bool unitsKept)
{
    if (unitsKept)
        return readNewDocument(db, true, today).rows;
    qint64 rows = 0;
    {
        RawStatement units(db, "select distinct dw from x_spmcb");
        rows += readAll(units);
    }
    RawStatement staff(db, "select zgxm from zgxxb");
    RawStatement number(db, "select (select max(djh) from x_djmxb where djh like ?1),"
                            " (select max(qkdh) from x_hkb where qkdh like ?1)");
    const QByteArray prefix =
        u8(QStringLiteral("XS") + today.toString(QStringLiteral("yyMMdd")) + QLatin1Char('%'));
    number.text(1, prefix);
    rows += readAll(staff) + readAll(number);
    return rows + emptyWorkingLines(db);
}

void KeptRows::append(const RawStatement &q)
{
    // A block is filled up to about its size and a new one begun: a row never spans two.
    constexpr size_t BlockBytes = 1 << 20;
    // A row goes into the last block while that block holds less than 1 MiB minus 4096 bytes, so a
    // row over 4096 bytes may grow the block past its reserve; starts_ holds offsets, not
    // pointers, so such growth leaves them valid.
    if (blocks_.empty() || blocks_.back().size() >= BlockBytes - 4096) {
        blocks_.emplace_back();
        blocks_.back().reserve(BlockBytes);
    }
    // Taken from each row, so all rows kept together must have the same column count.
    columns_ = q.columns();
    starts_.emplace_back(quint32(blocks_.size() - 1), quint32(blocks_.back().size()));
    q.appendRow(blocks_.back());
}

std::vector<QByteArray> KeptRows::texts(qint64 row) const
{
    // Cells are decoded in appendRow's layout, with memcpy reading the unaligned numbers; integers
    // become decimal text, floats 15 significant digits, and NULL an empty cell. row must be below
    // size().
    std::vector<QByteArray> cells(static_cast<size_t>(columns_));
    const auto [block, offset] = starts_[size_t(row)];
    const char *p = blocks_[block].data() + offset;
    for (QByteArray &cell : cells) {
        const int type = *p++;
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            qint64 i;
            double d;
            std::memcpy(type == SQLITE_INTEGER ? static_cast<void *>(&i) : &d, p, 8);
            p += 8;
            cell = type == SQLITE_INTEGER ? QByteArray::number(i) : QByteArray::number(d, 'g', 15);
        } else if (type != SQLITE_NULL) {
            quint32 bytes;
            std::memcpy(&bytes, p, sizeof bytes);
            p += sizeof bytes;
            cell = QByteArray(p, qsizetype(bytes));
            p += bytes;
        }
    }
    return cells;
}

void KeptRows::clear()
{
    // Swapping with empty vectors releases the memory, not only the sizes; columns_ is kept.
    std::vector<std::string>().swap(blocks_);
    std::vector<std::pair<quint32, quint32>>().swap(starts_);
}

qint64 lineQueryKept(sqlite3 *db, const QDate &from, const QDate &to, KeptRows &kept)
{
    kept.clear();
    RawStatement q(db, LinesInNumberOrder);
    // The period runs from from's midnight to the midnight after to, so with from equal to to it
    // covers that one day.
    const QByteArray rq0 = stored(from), rq1 = stored(to.addDays(1));
    q.text(1, rq0).text(2, rq1).text(3, Outbound);
    // Every line is kept; only the first ScreenRows are then turned into text and shown, and the
    // return is the number kept.
    while (q.step())
        kept.append(q);
    q.reset();
    std::vector<RawWindows::TextRow> screen;
    for (qint64 r = 0; r < std::min(kept.size(), ScreenRows); ++r)
        screen.push_back(kept.texts(r));
    RawWindows::showScreen(screen);
    return kept.size();
}

qint64 lineQuery(sqlite3 *db, const QDate &from, const QDate &to, bool totals)
{
    return linesOfKind(db, Outbound, from, to, totals);
}

qint64 linesOfKind(sqlite3 *db, const QByteArray &kind, const QDate &from, const QDate &to,
                   bool totals)
{
    // A screen of any period walks the number index from the first number the period's lines
    // carry to the last: each found from the first or last entry of every day of the period in
    // the kind-date index, when some line of the kind lies beyond that end of the period.
    RawStatement q(db, "select * from x_djmxb indexed by x_djmxb_kind_number where djlx= ?3 "
                       "and +drq>= ?1 and +drq< ?2 and djh>= (select case when exists("
                       "select 1 from x_djmxb where djlx= ?3 and drq< ?1) then (with "
                       "recursive d(day) as (select (select min(drq) from x_djmxb where "
                       "djlx= ?3 and drq>= ?1 and drq< ?2) union all select (select "
                       "min(drq) from x_djmxb where djlx= ?3 and drq>d.day and drq< ?2) "
                       "from d where d.day is not null) select min((select min(djh) from "
                       "x_djmxb where djlx= ?3 and drq=d.day) collate nocase) from d) else "
                       "'' end) and djh<= (select case when exists(select 1 from x_djmxb "
                       "where djlx= ?3 and drq>= ?2) then (with recursive d(day) as (select "
                       "(select min(drq) from x_djmxb where djlx= ?3 and drq>= ?1 and drq< "
                       "?2) union all select (select min(drq) from x_djmxb where djlx= ?3 "
                       "and drq>d.day and drq< ?2) from d where d.day is not null) select "
                       "max((select max(djh) from x_djmxb where djlx= ?3 and drq=d.day) "
                       "collate nocase) from d) else (select max(djh) from x_djmxb where "
                       "djlx= ?3) end) order by djh,iid");
    // When no line of the kind lies before the period, the walk's lower bound is '' and every
    // number passes; when none lies after it, the kind's highest number is the upper bound. The
    // sums are read only when totals is set.
    RawStatement sum(db, "select sum(sl),sum(je) from x_djmxb indexed by x_djmxb_kind_date where "
                         "djlx= ?3 and drq>= ?1 and drq< ?2");
    const QByteArray rq0 = stored(from), rq1 = stored(to.addDays(1));
    q.text(1, rq0).text(2, rq1).text(3, kind);
    sum.text(1, rq0).text(2, rq1).text(3, kind);
    const qint64 listed = read(q, Rows::Screen);
    if (totals)
        readAll(sum);
    return listed;
}

// Lists the period's outbound headers (one screen or all of them), with their totals when asked,
// and the lines of the first header listed, matched by that header's second column. With Rows::All
// nothing is shown and each row only adds to a checksum. When entered, each of the two grids gets
// a screen, headers first, as enterPage pairs them; otherwise the summary page gets the headers,
// the lines and the totals.
qint64 summary(sqlite3 *db, const QDate &from, const QDate &to, Rows listed, Totals totals,
               bool entered)
{
    // A screen of a long period walks the number index from the first number the period's
    // headers carry to the last, each found from the first or last entry of every day of the
    // period in the kind-date index when some header of the kind lies beyond that end of the
    // period, else the kind's own first or last number.
    RawStatement q(db,
                   walkNumbers(from, to, listed)
                       ? "select * from x_djhzb indexed by x_djhzb_kind_number where +drq>= ?1 "
                         "and +drq< ?2 and djlx= ?3 and djh>= (select case when exists(select 1 "
                         "from x_djhzb where djlx= ?3 and drq< ?1) then (with recursive "
                         "d(day) as (select (select min(drq) from x_djhzb where djlx= ?3 and "
                         "drq>= ?1 and drq< ?2) union all select (select min(drq) from "
                         "x_djhzb where djlx= ?3 and drq>d.day and drq< ?2) from d where "
                         "d.day is not null) select min((select min(djh) from x_djhzb where "
                         "djlx= ?3 and drq=d.day) collate nocase) from d) else (select "
                         "min(djh) from x_djhzb where djlx= ?3) end) and djh<= (select case "
                         "when exists(select 1 from x_djhzb where djlx= ?3 and drq>= ?2) then "
                         "(with recursive d(day) as (select (select min(drq) from x_djhzb "
                         "where djlx= ?3 and drq>= ?1 and drq< ?2) union all select (select "
                         "min(drq) from x_djhzb where djlx= ?3 and drq>d.day and drq< ?2) "
                         "from d where d.day is not null) select max((select max(djh) from "
                         "x_djhzb where djlx= ?3 and drq=d.day) collate nocase) from d) else "
                         "(select max(djh) from x_djhzb where djlx= ?3) end) order by djh,iid"
                       // Only the keys sorted, each header then read by its iid.
                       : "select x.* from (select iid from x_djhzb where drq>= ?1 and drq< "
                         "?2 and djlx= ?3 order by +djh,iid limit -1) k cross join x_djhzb x "
                         "on x.iid=k.iid");
    RawStatement lines(db, "select * from x_djmxb where djh= ?1 order by iid");
    const QByteArray rq0 = stored(from), rq1 = stored(to.addDays(1));
    q.text(1, rq0).text(2, rq1).text(3, Outbound);
    qint64 rows = 0;
    quint64 check = 0;
    QByteArray first;
    std::vector<RawWindows::TextRow> screen, lineRows;
    while ((listed == Rows::All || rows < ScreenRows) && q.step()) {
        // rows is incremented first, so the first header gets serial 1 in gridRow.
        if (rows++ == 0)
            first = q.text(1);
        if (listed == Rows::Screen)
            // Entered, the page's grid shows the serial number and its columns of the header.
            screen.push_back(
                entered ? gridRow(q, {-1, 1, 2, 4, 5, 8, 9, 6, 7, 10, 11, 12, 13, 16}, rows)
                        : RawWindows::textRow(q));
        else
            check += q.readRow();
    }
    q.reset();
    QString quantity, amount;
    // The totals are formatted with QString::number's default of six significant digits.
    if (totals == Totals::WithList) {
        RawStatement sum(db, "select sum(zsl),sum(zje) from x_djhzb where drq>= ?1 and drq< ?2 "
                             "and djlx= ?3");
        sum.text(1, rq0).text(2, rq1).text(3, Outbound);
        if (sum.step()) {
            quantity = QString::number(sum.real(0));
            amount = QString::number(sum.real(1));
        }
    }
    // With no header listed, first is empty and the lines matching an empty djh are read.
    lines.text(1, first);
    while (lines.step())
        lineRows.push_back(
            entered
                ? gridRow(lines, {1, 8, 10, 11, 13, 12, 14, 6, 7, 22, 17, 20, 24, 21, 18, 25}, 0)
                : RawWindows::textRow(lines));
    if (listed == Rows::Screen && entered) {
        // The grids of the headers and of the lines, in the page's copy.
        RawWindows::showScreen(screen);
        RawWindows::showScreen(lineRows);
    } else if (listed == Rows::Screen) {
        RawWindows::showSummaryPage(screen, lineRows, quantity, amount);
    }
    static volatile quint64 sink;
    sink = sink + check;
    return rows;
}

qint64 masterDataTab(sqlite3 *db)
{
    // Only the marked goods carry a mark to reset, found by their partial index; without any, no
    // write (which would wait for every reader of the file).
    if (!rawScalar(db, "select iid from x_spmcb where sfxz<>0 limit 1").isEmpty())
        rawExec(db, "update x_spmcb set sfxz=0 where sfxz<>0");
    // Four screens, one per table; parties lists only the rows whose bz is the customers value.
    // Returns their total.
    RawStatement licences(db, "select * from x_pzwjb order by iid"),
        parties(db, "select * from x_khmcb where bz= ?1 order by iid"),
        goods(db, "select * from x_spmcb order by iid"),
        staff(db, "select * from zgxxb order by iid");
    const QByteArray customers = QByteArrayLiteral("客户");
    parties.text(1, customers);
    return read(licences, Rows::Screen) + read(parties, Rows::Screen) + read(goods, Rows::Screen) +
           read(staff, Rows::Screen);
}

// Only a screen is listed; the totals are read to the end and dropped.
qint64 stockReport(sqlite3 *db, Totals totals)
{
    // What the operator waits for: a screen of rows in pinyin order, and the totals.
    RawStatement q(db, (QByteArray("select j.sccj,j.scrq,j.ph,j.yxrq,j.pzwj,j.spmc,j.xhgg,j.dw,"
                                   "j.jx,j.sl,round(s.jhdj*j.sl,2) as kcje2") +
                        StockInPinyinOrder)
                           .constData());
    const qint64 rows = read(q, Rows::Screen);
    if (totals == Totals::WithList) {
        RawStatement sum(db, StockTotals);
        readAll(sum);
    }
    return rows;
}

namespace
{

// One statement row; an empty optional is written as Null.
struct Row {
    // Empty texts are bound as ''; only an empty drq is written as NULL.
    QByteArray drq{}, strdrq{}, djh{}, spmc{}, xhgg{}, dw{}, bzsm{}, pxdrq{};
    std::optional<double> sl{}, dj{}, je{}, yfkje{}, qkje{}, ye{};
};

class StatementWriter
{
public:
    // ?1 fills both khbh and khmc. party, ksrq and jsrq are held as members, so their bytes
    // outlive every run of ins_.
    StatementWriter(sqlite3 *db, const QByteArray &party, const QByteArray &ksrq,
                    const QByteArray &jsrq)
        : ins_(db, "insert into x_cwmxb(khbh,khmc,drq,strdrq,djh,spmc,xhgg,dw,sl,dj,je,yfkje,"
                   "qkje,bzsm,ksrq,jsrq,pxdrq,ye) values(?1,?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,"
                   "?12,?13,?14,?15,?16,?17)"),
          party_(party), ksrq_(ksrq), jsrq_(jsrq)
    {
    }

    // Every parameter is bound again for each row, because run keeps the previous row's bindings;
    // each call inserts one row and counts it.
    void write(const Row &r)
    {
        ins_.text(1, party_);
        if (r.drq.isEmpty())
            ins_.null(2);
        else
            ins_.text(2, r.drq);
        ins_.text(3, r.strdrq).text(4, r.djh).text(5, r.spmc).text(6, r.xhgg).text(7, r.dw);
        amount(8, r.sl);
        amount(9, r.dj);
        amount(10, r.je);
        amount(11, r.yfkje);
        amount(12, r.qkje);
        ins_.text(13, r.bzsm).text(14, ksrq_).text(15, jsrq_).text(16, r.pxdrq);
        amount(17, r.ye);
        ins_.run();
        ++rows_;
    }

    qint64 rows() const { return rows_; }

private:
    void amount(int i, const std::optional<double> &v)
    {
        if (v)
            ins_.real(i, *v);
        else
            ins_.null(i);
    }

    RawStatement ins_;
    QByteArray party_, ksrq_, jsrq_;
    qint64 rows_ = 0;
};

struct Money {
    QByteArray djrq, zy;
    double amount;
};

double sumOf(RawStatement &q)
{
    // SUM over no rows gives NULL, which the double reader turns into 0, as it does when there is
    // no row.
    const double v = q.step() ? q.real(0) : 0;
    q.reset();
    return v;
}

} // namespace

// Rebuilds the reconciliation in one transaction. Both result tables are emptied; then come an
// opening row, the period's outbound lines month by month (each month closing with its payments
// and a subtotal), payments from months without lines, a total row, and one header per matching
// customer row. pxdrq orders the view: the opening row at today − 3650 days sorts first, later
// payments sit at +3000 and the total at +3640. Returns the detail rows written.
qint64 reconciliation(sqlite3 *db, const QString &partyName, const QDate &from, const QDate &to,
                      const QDate &today)
{
    const QByteArray party = u8(partyName), ksrq = stored(from), jsrq = stored(to);
    const QByteArray Opening = QByteArrayLiteral("上期余额(欠款)"),
                     Subtotal = QByteArrayLiteral("小计"), Total = QByteArrayLiteral("总计"),
                     Paid = QByteArrayLiteral("客户付款"),
                     PaidLater = QByteArrayLiteral("客户付款.");
    rawExec(db, "BEGIN IMMEDIATE");
    try {
        rawExec(db, "delete from x_cwmxb; delete from x_cwhzb;");
        StatementWriter out(db, party, ksrq, jsrq);

        RawStatement sales(db, "select sum(zje) from x_djhzb where khmc= ?1 and drq< ?2 and "
                               "djlx= ?3");
        RawStatement money(db,
                           "select sum(hkje) from x_hkb where khmc= ?1 and djrq< ?2 and bz= ?3");
        sales.text(1, party).text(2, ksrq).text(3, Outbound);
        money.text(1, party).text(2, ksrq).text(3, Receivable);
        const double openingSales = sumOf(sales), openingMoney = sumOf(money);
        const double owed = openingSales - openingMoney;
        Row opening{.strdrq = Opening, .pxdrq = stored(today.addDays(-3650))};
        opening.je = openingSales;
        opening.yfkje = openingMoney;
        // Example: opening sales of 500 and money of 650 give owed -150, so qkje is 0 and ye 150;
        // owed 200 gives qkje 200 and no ye.
        opening.qkje = owed < 0 ? 0 : owed;
        if (owed < 0)
            opening.ye = -owed;
        out.write(opening);

        // The period's money, in date order; each record is placed once.
        std::vector<Money> records;
        {
            RawStatement q(db, "select djrq,hkje,zy from x_hkb where khmc= ?1 and djrq>= ?2 and "
                               "djrq<= ?3 and bz= ?4 order by djrq,zddh,iid");
            q.text(1, party).text(2, ksrq).text(3, jsrq).text(4, Receivable);
            while (q.step())
                records.push_back({q.text(0), q.text(2), q.real(1)});
        }
        size_t next = 0;
        std::vector<Money> later; // months without lines: after every month
        double totalSales = 0, totalMoney = 0;
        const auto closeMonth = [&](const QByteArray &month, double monthSales) {
            double monthMoney = 0;
            // Records are taken in date order up to the month being closed, compared by their
            // first seven characters: those of this month are written as payments, and those of an
            // earlier month, which had no lines, wait in later.
            for (; next < records.size() && records[next].djrq.left(7) <= month; ++next) {
                const Money &m = records[next];
                if (m.djrq.left(7) < month) {
                    later.push_back(m);
                    continue;
                }
                Row r{.drq = m.djrq,
                      .strdrq = m.djrq.left(10),
                      .spmc = Paid,
                      .bzsm = m.zy,
                      .pxdrq = m.djrq};
                r.yfkje = m.amount;
                out.write(r);
                monthMoney += m.amount;
            }
            // Day 31 makes the subtotal sort after every day of its month, tying only with lines
            // at midnight on a 31st.
            Row s{.strdrq = Subtotal, .pxdrq = month + QByteArrayLiteral("-31 00:00:00")};
            s.je = monthSales;
            s.yfkje = monthMoney;
            out.write(s);
            totalSales += monthSales;
            totalMoney += monthMoney;
        };

        RawStatement lines(db, "select drq,djh,spmc,xhgg,dw,sl,dj,je from x_djmxb where khmc= ?1 "
                               "and drq>= ?2 and drq<= ?3 and djlx= ?4 order by drq,djh,iid");
        lines.text(1, party).text(2, ksrq).text(3, jsrq).text(4, Outbound);
        QByteArray month;
        double monthSales = 0;
        while (lines.step()) {
            const QByteArray drq = lines.text(0);
            // A new month closes the previous one before its first line is written; the last month
            // is closed after the loop.
            if (!month.isEmpty() && drq.left(7) != month) {
                closeMonth(month, monthSales);
                monthSales = 0;
            }
            month = drq.left(7);
            Row r{.drq = drq,
                  .strdrq = drq.left(10),
                  .djh = lines.text(1),
                  .spmc = lines.text(2),
                  .xhgg = lines.text(3),
                  .dw = lines.text(4),
                  .pxdrq = drq};
            r.sl = lines.real(5);
            r.dj = lines.real(6);
            r.je = lines.real(7);
            monthSales += *r.je;
            out.write(r);
        }
        if (!month.isEmpty())
            closeMonth(month, monthSales);
        // Records after the last month with lines join the later ones.
        for (; next < records.size(); ++next)
            later.push_back(records[next]);
        for (const Money &m : later) {
            Row r{.drq = m.djrq,
                  .strdrq = m.djrq.left(10),
                  .spmc = PaidLater,
                  .bzsm = m.zy,
                  .pxdrq = stored(today.addDays(3000))};
            r.yfkje = m.amount;
            out.write(r);
            totalMoney += m.amount;
        }
        Row total{.strdrq = Total, .pxdrq = stored(today.addDays(3640))};
        total.je = totalSales;
        total.yfkje = totalMoney;
        // Example: owed 200, period sales 1000 and money 700 give 500.
        total.qkje = owed + totalSales - totalMoney;
        out.write(total);

        // One header per x_khmcb row with this name and the customers bz; there is none when the
        // party has no such row.
        RawStatement head(db, "insert into x_cwhzb(khbh,khmc,lxr,lxdh,czhm,ksrq,jsrq,sqje,bqxsje,"
                              "bqfkje,bqjyje,dzrq,zdr,zdjh,bzsm) select ?1,?1,'',khdh,'',?2,?3,?4,"
                              "?5,?6,?7,?8,'','','' from x_khmcb where khmc= ?1 and bz= ?9");
        head.text(1, party).text(2, ksrq).text(3, jsrq).real(4, owed).real(5, totalSales);
        head.real(6, totalMoney).real(7, owed + totalSales - totalMoney);
        const QByteArray dzrq = stored(today), customers = QByteArrayLiteral("客户");
        head.text(8, dzrq).text(9, customers).run();
        rawExec(db, "COMMIT");

        // Read after COMMIT, in pxdrq order; only the detail rows are counted.
        RawStatement view(db, "select * from x_cwmxb order by pxdrq,iid");
        readAll(view);
        return out.rows();
    } catch (...) {
        rawExec(db, "ROLLBACK");
        throw;
    }
}

qint64 salesAnalysis(sqlite3 *db, int grouping, const QDate &from, const QDate &to)
{
    // grouping 1 groups by spmc, 2 by ywy, and any other value by khmc. The pinyin collation must
    // exist on the connection, or preparing throws.
    const char *key = grouping == 1 ? "spmc" : grouping == 2 ? "ywy" : "khmc";
    const QByteArray list = QByteArray("select ") + key +
                            ", sum(sl), sum(je) from x_djmxb where drq>= ?1 and drq<= ?2 and "
                            "djlx= ?3 group by " +
                            key + " order by " + key + " collate pinyin";
    // Here the period includes to's midnight, the one stored form of its dates.
    return listWithTotals(
        db, list.constData(),
        "select sum(sl),sum(je) from x_djmxb where drq>= ?1 and drq<= ?2 and djlx= ?3",
        stored(from), stored(to));
}

qint64 profit(sqlite3 *db, const QDate &from, const QDate &to)
{
    // llje sums (dj − jhdj) × sl over the lines: dj 12, jhdj 10 and sl 3 add 6.
    return listWithTotals(
        db,
        "select spmc,xhgg,dw,sum(sl) as sl2,sum(je) as je2,sum((dj-jhdj)*sl) as llje from x_djmxb "
        "where drq>= ?1 and drq<= ?2 and djlx= ?3 group by spmc,xhgg,dw order by spmc collate "
        "pinyin,xhgg collate pinyin,dw collate pinyin",
        "select sum(je),sum((dj-jhdj)*sl) from x_djmxb where drq>= ?1 and drq<= ?2 and djlx= ?3",
        stored(from), stored(to));
}

namespace
{

// The records of a BIFF2 sheet, gathered in memory and written at once.
class Sheet
{
public:
    // The constructor writes the opening record; label and number then add cells, and save appends
    // the closing record and writes the file.
    Sheet() : gbk_(iconv_open("GBK", "UTF-8"))
    {
        const char bof[4] = {5, 0, 0x10, 0};
        record(0x0009, bof, 4);
    }
    ~Sheet() { iconv_close(gbk_); }

    void label(int row, int column, const char *utf8, int length)
    {
        // The body is the seven-byte cell header, one length byte and at most 255 text bytes.
        char body[8 + 255];
        header(body, row, column);
        // One conversion for the whole text; the cell takes at most 255 bytes.
        char converted[512];
        char *in = const_cast<char *>(utf8), *out = converted;
        size_t inLeft = size_t(length), outLeft = sizeof converted;
        // Resets the converter's state before each text.
        iconv(gbk_, nullptr, nullptr, nullptr, nullptr);
        iconv(gbk_, &in, &inLeft, &out, &outLeft);
        // Whatever was converted before the output filled or the input failed is kept, cut to 255
        // bytes; four CJK characters (12 UTF-8 bytes) become 8 GBK bytes and a 16-byte body.
        const int n = std::min(int(sizeof converted - outLeft), 255);
        body[7] = char(n);
        std::memcpy(body + 8, converted, size_t(n));
        record(0x0004, body, 8 + n);
    }

    void number(int row, int column, double v)
    {
        // The seven-byte cell header plus the eight little-endian bytes of the double.
        char body[15];
        header(body, row, column);
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian(bits, body + 7);
        record(0x0003, body, 15);
    }

    bool save(const QString &fileName)
    {
        // The closing record is appended on every call, so save must come last and only once.
        // Returns false when opening, writing or closing the file fails.
        record(0x000A, nullptr, 0);
        std::FILE *f = std::fopen(QFile::encodeName(fileName).constData(), "wb");
        if (!f)
            return false;
        const bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
        return std::fclose(f) == 0 && ok;
    }

private:
    static void header(char *body, int row, int column)
    {
        // Row and column as little-endian 16-bit values, then three zero bytes.
        qToLittleEndian(quint16(row), body);
        qToLittleEndian(quint16(column), body + 2);
        body[4] = body[5] = body[6] = 0;
    }

    // Each record is a little-endian 16-bit opcode and 16-bit body length, followed by the body.
    void record(quint16 opcode, const char *body, int length)
    {
        char h[4];
        qToLittleEndian(opcode, h);
        qToLittleEndian(quint16(length), h + 2);
        bytes_.append(h, 4);
        if (length > 0)
            bytes_.append(body, size_t(length));
    }

    iconv_t gbk_;
    std::string bytes_;
};

} // namespace

qint64 exportStock(sqlite3 *db, const QString &fileName)
{
    static const char *const titles[] = {
        "名称",   "型号",     "单位",     "批号",     "生产日期",
        "有效期", "注册证号", "生产厂家", "库存数量", "库存金额(成本金额)"};
    // Every row is read, in the list's order, as the list shows them; the sheet takes the first
    // 65535.
    RawStatement q(db, (QByteArray("select j.spmc,j.xhgg,j.dw,j.ph,j.scrq,j.yxrq,j.pzwj,j.sccj,"
                                   "j.sl,round(s.jhdj*j.sl,2)") +
                        StockInPinyinOrder)
                           .constData());
    RawStatement sum(db, StockTotals);
    // The totals are read first, to the end, and dropped.
    readAll(sum);
    Sheet sheet;
    for (int c = 0; c < 10; ++c)
        sheet.label(0, c, titles[c], int(std::strlen(titles[c])));
    qint64 rows = 0;
    while (q.step()) {
        // Row 0 holds the titles, so data rows take 1..65535, the largest 16-bit row; readAll
        // still steps through the rest and then resets.
        if (rows == 65535) {
            readAll(q);
            break;
        }
        ++rows;
        // The first eight columns go in as text straight from the statement's buffers, read before
        // the next step; the last two go in as numbers.
        for (int c = 0; c < 8; ++c) {
            const QByteArrayView t = q.view(c);
            sheet.label(int(rows), c, t.data(), int(t.size()));
        }
        sheet.number(int(rows), 8, q.real(8));
        sheet.number(int(rows), 9, q.real(9));
    }
    if (!sheet.save(fileName))
        throw std::runtime_error("cannot write " + fileName.toStdString());
    return rows;
}

} // namespace RawTwins
