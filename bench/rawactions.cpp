#include "rawactions.h"

#include "rawstatement.h"

#include <QFile>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

namespace
{

const QByteArray Outbound = QByteArrayLiteral("出库单");
const QByteArray Inbound = QByteArrayLiteral("入库单");

QByteArray stored(const QDate &d)
{
    // Dates are stored as text of the form "yyyy-MM-dd 00:00:00", so the bounds bound in
    // moneyRecords compare as strings against that form.
    return (d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")).toUtf8();
}

std::filesystem::path fsPath(const QString &path)
{
    // encodeName yields the local 8-bit bytes of the name, so std::filesystem sees the same path
    // that open() gets in syncFile.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Moves the stock of every line the statement yields (batch key in columns 0-6, quantity in 7)
// by sign times its quantity, valued at the batch's purchase price.
// Returns the lines moved.
qint64 moveStock(sqlite3 *db, RawStatement &lines, int sign)
{
    qint64 n = 0;
    // ?8 is the signed quantity, so je moves by quantity times the batch's jhdj from x_spmcb,
    // matched on the same seven columns. ifnull makes a batch with no price row move only sl. A
    // line whose batch has no x_jxcb row changes nothing.
    RawStatement move(db, "update x_jxcb set sl=sl+ ?8,je=je+ ?8*ifnull((select jhdj from x_spmcb "
                          "where spmc= ?1 and xhgg= ?2 and ph= ?3 and yxrq= ?4 and pzwj= ?5 and "
                          "sccj= ?6 and scrq= ?7),0) where spmc= ?1 and xhgg= ?2 and ph= ?3 and "
                          "yxrq= ?4 and pzwj= ?5 and sccj= ?6 and scrq= ?7");
    while (lines.step()) {
        QByteArray key[7];
        for (int c = 0; c < 7; ++c)
            move.text(c + 1, key[c] = lines.text(c));
        // For example, a quantity of 5 with sign -1 lowers sl by 5 and je by 5 times jhdj.
        move.real(8, sign * lines.real(7)).run();
        ++n;
    }
    // Resetting lets the caller step or rebind the same statement again.
    lines.reset();
    return n;
}

void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    // An fsync through a read-only descriptor flushes the copy's data. On failure the descriptor,
    // if it was opened, is closed before throwing.
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot flush " + path.toStdString());
    }
    ::close(fd);
}

// Copies source to target (replacing it) by the kernel, flushed, and checks the copy; mapped,
// the check reads the pages in place, as the program's restore checks its copy.
void copyAndCheck(const QString &source, const QString &target, RawTwins::Check check,
                  bool mapped = false)
{
    std::filesystem::copy_file(fsPath(source), fsPath(target),
                               std::filesystem::copy_options::overwrite_existing);
    syncFile(target);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        // The handle is closed even on failure, since sqlite3_open_v2 may return one anyway.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + target.toStdString());
    }
    if (mapped)
        rawExec(db, "PRAGMA mmap_size=4294967296");
    const QString answer =
        rawScalar(db, check == RawTwins::Check::Quick ? "PRAGMA quick_check(10)"
                                                      : "PRAGMA integrity_check(10)");
    sqlite3_close(db);
    if (answer != QLatin1String("ok"))
        throw std::runtime_error("the copy is damaged: " + answer.toStdString());
}

} // namespace

namespace RawTwins
{

qint64 savePurchaseDocument(sqlite3 *db, const Header &h, bool emptyAfter)
{
    // IMMEDIATE takes the write lock before the stock reads, so no other writer can slip in
    // between the move and the copy.
    rawExec(db, "BEGIN IMMEDIATE");
    try {
        RawStatement lines(db, "select spmc,xhgg,ph,yxrq,zl,sccj,scrq,sl from x_djmxlsb");
        const qint64 rows = moveStock(db, lines, 1);
        rawExec(db, "insert into x_djmxb select * from x_djmxlsb");
        // The header comes from an insert-select with limit 1, so an empty working table writes no
        // header. khzjh is taken from the first working line, ?8 fills both zje and wfkje, and ?1
        // fills both djh and sgdh.
        RawStatement head(db, "insert into x_djhzb(djh,khmc,khzjh,khdh,khdz,drq,jsr,zsl,zje,ylk,"
                              "ywy,djlx,bz,yfkje,wfkje,sgdh) select ?1,?2,khzjh,?3,?4,?5,?6,?7,?8,"
                              "?9,?10,?11,'',0,?8,?1 from x_djmxlsb limit 1");
        const QByteArray number = h.number.toUtf8(), party = h.party.toUtf8(),
                         phone = h.phone.toUtf8(), address = h.address.toUtf8(),
                         date = stored(h.date), biller = h.biller.toUtf8(),
                         storage = h.storage.toUtf8(), salesperson = h.salesperson.toUtf8();
        head.text(1, number).text(2, party).text(3, phone).text(4, address).text(5, date);
        head.text(6, biller).real(7, h.quantity).real(8, h.amount).text(9, storage);
        head.text(10, salesperson).text(11, Inbound).run();
        // By default the working lines stay, which is what a document kept on screen after saving
        // needs.
        if (emptyAfter)
            rawExec(db, "delete from x_djmxlsb");
        rawExec(db, "COMMIT");
        return rows;
    } catch (...) {
        rawExec(db, "ROLLBACK");
        throw;
    }
}

qint64 newPurchaseDocument(sqlite3 *db, const QDate &today)
{
    return readNewDocument(db, false, today).rows;
}

void deleteSavedDocument(sqlite3 *db, const QString &number, bool sales)
{
    const QByteArray djh = number.toUtf8();
    rawExec(db, "BEGIN IMMEDIATE");
    try {
        RawStatement lines(db,
                           "select spmc,xhgg,ph,yxrq,zl,sccj,scrq,sl from x_djmxb where djh= ?1");
        lines.text(1, djh);
        // Deleting a sales document puts stock back (+1), and deleting a purchase takes it out
        // (-1).
        moveStock(db, lines, sales ? 1 : -1);
        RawStatement dropLines(db, "delete from x_djmxb where djh= ?1"),
            dropHeader(db, "delete from x_djhzb where djh= ?1");
        dropLines.text(1, djh).run();
        dropHeader.text(1, djh).run();
        rawExec(db, "delete from x_djmxlsb");
        rawExec(db, "COMMIT");
    } catch (...) {
        rawExec(db, "ROLLBACK");
        throw;
    }
}

qint64 deleteDocument(sqlite3 *db, const QString &number, bool sales, const QDate &today,
                      QString *next)
{
    deleteSavedDocument(db, number, sales);
    RawStatement highest(db, "select max(djh) from x_djmxb where djh like ?1");
    const QString prefix = (sales ? QStringLiteral("XS") : QStringLiteral("RK")) +
                           today.toString(QStringLiteral("yyMMdd"));
    const QByteArray like = (prefix + QLatin1Char('%')).toUtf8();
    highest.text(1, like);
    // Without a row there is no next number, and 0 is returned.
    if (!highest.step())
        return 0;
    if (next)
        *next = prefix + QString::number(QString::fromUtf8(highest.text(0)).mid(8, 6).toInt() + 1)
                             .rightJustified(6, QLatin1Char('0'));
    highest.reset();
    return 1;
}

qint64 lineQueryOf(sqlite3 *db, bool sales, const QDate &from, const QDate &to, bool totals)
{
    return linesOfKind(db, sales ? Outbound : Inbound, from, to, totals);
}

qint64 moneyRecords(sqlite3 *db, const QDate &from, const QDate &to)
{
    // The listing holds only the records whose bz equals the income value, while sums splits hkje
    // between the income and expense values over the same dates.
    RawStatement q(db, "select * from x_hkb where djrq>= ?1 and djrq<= ?2 and bz= ?3 order by "
                       "zddh"),
        sums(db, "select sum(case when bz= ?3 then hkje end),sum(case when bz= ?4 then hkje end) "
                 "from x_hkb where djrq>= ?1 and djrq<= ?2");
    const QByteArray rq0 = stored(from), rq1 = stored(to), income = QByteArrayLiteral("应收款"),
                     expense = QByteArrayLiteral("应付款");
    q.text(1, rq0).text(2, rq1).text(3, income);
    sums.text(1, rq0).text(2, rq1).text(3, income).text(4, expense);
    // Only the listing's rows are counted; the totals are read but add nothing to the result.
    const qint64 rows = read(q, Rows::Screen);
    readAll(sums);
    return rows;
}

qint64 catalogues(sqlite3 *db)
{
    // The pinyin collation must already be registered on db, or preparing this statement fails.
    RawStatement conditions(db, "select * from x_cytjb order by cytj collate pinyin"),
        makers(db, "select * from x_sccjb order by iid"),
        licences(db, "select * from x_pzwjb order by iid");
    return read(conditions, Rows::Screen) + read(makers, Rows::Screen) +
           read(licences, Rows::Screen);
}

qint64 checkedCopy(const QString &source, const QString &target, Check check)
{
    // The check runs on a .part file, so target is replaced only by a copy that passed. A failure
    // leaves target as it was and the .part behind.
    const QString part = target + QStringLiteral(".part");
    copyAndCheck(source, part, check);
    std::filesystem::rename(fsPath(part), fsPath(target));
    return 1;
}

qint64 restoreCopy(const QString &source, const QString &live)
{
    const QString incoming = live + QStringLiteral(".restore"),
                  kept = live + QStringLiteral(".before-restore");
    copyAndCheck(source, incoming, Check::Full, true);
    // Live is moved aside before the checked copy takes its name, and the old file is removed only
    // after both renames succeed.
    std::filesystem::rename(fsPath(live), fsPath(kept));
    std::filesystem::rename(fsPath(incoming), fsPath(live));
    std::filesystem::remove(fsPath(kept));
    return 1;
}

} // namespace RawTwins
