/*
 * Reads saved documents back for reopening and works out document numbers. lineValues reads a
 * line's columns as text, and selectedQueryLine lets only the selected query line of the right
 * type through. copySavedDocument then replaces the working lines with the saved lines of that
 * number. A number is a kind prefix and YYMMDD, followed by a six-digit serial. DocumentSerial
 * reads the serial and numberOfSerial writes it back; numberAfter and adjacentSavedNumber step
 * from it to a free number or to the nearest saved one of the same day.
 */
#include "domain/documents/reopening.h"

#include "data/database.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/session.h"

ReopenedLine lineValues(const Dataset &lines, int row)
{
    const auto text = [&](const char *name) {
        return lines.value(row, lines.fieldIndex(QLatin1String(name))).asString();
    };
    ReopenedLine l;
    l.djh = text("djh");
    l.djlx = text("djlx");
    l.drq = text("drq");
    l.khmc = text("khmc");
    l.khdh = text("khdh");
    l.khdz = text("khdz");
    l.jsr = text("jsr");
    l.ywy = text("ywy");
    l.ylk = text("ylk");
    l.sccj = text("sccj");
    l.jx = text("jx");
    l.ph = text("ph");
    l.yxrq = text("yxrq");
    l.scrq = text("scrq");
    l.zl = text("zl");
    return l;
}

std::optional<ReopenedLine> selectedQueryLine(Session &session, const QString &djlx)
{
    const Dataset &q = session.dm->qdjcx;
    if (!q.active() || q.isEmpty())
        return std::nullopt;
    ReopenedLine line = lineValues(q, q.recNo());
    // A line of another type gives the same empty result as a closed or empty query, so a caller
    // cannot tell the two apart.
    if (line.djlx != djlx)
        return std::nullopt;
    return line;
}

int copySavedDocument(Session &session, const QString &djh)
{
    // The delete and the insert are committed together, only after both have run.
    Transaction t(*session.db);
    Dataset q(*session.db, QStringLiteral("copy saved document"));
    q.sql({QStringLiteral("delete from x_djmxlsb ")});
    q.exec();
    // Every column, iid included: a later save writes the lines back under the same iid.
    q.sql({QStringLiteral(" insert into x_djmxlsb select * from x_djmxb where djh= :djh ")});
    q.param(QStringLiteral("djh")).setString(djh);
    // When djh has no saved lines this is 0, and the working lines are left empty by the delete.
    const int copied = q.exec();
    t.commit();
    return copied;
}

namespace
{

// One field of the first row of a lookup by number; empty when there is no row.
QString firstByNumber(Database &db, const QString &sql, const QString &djh, const QString &field)
{
    // Only the first row is read, so the statement's order decides which line answers:
    // savedDocumentType orders by iid, so the first line entered gives the type.
    Dataset q(db, QStringLiteral("by number"));
    q.sql({sql});
    q.param(QStringLiteral("djh")).setString(djh);
    q.open();
    const QString value = q.isEmpty() ? QString() : q.field(field).asString();
    q.close();
    return value;
}

} // namespace

QString savedDocumentType(Session &session, const QString &djh)
{
    return firstByNumber(*session.db,
                         QStringLiteral("select * from x_djmxb where djh= :djh order by iid "), djh,
                         QStringLiteral("djlx"));
}

SavedHeaderExtras lookupSavedHeader(Session &session, const QString &djh)
{
    Dataset q(*session.db, QStringLiteral("saved header"));
    q.sql({QStringLiteral("select * from x_djhzb where djh= :djh ")});
    q.param(QStringLiteral("djh")).setString(djh);
    q.open();
    SavedHeaderExtras out;
    // Without a header row, found stays false and every text stays empty.
    if (!q.isEmpty()) {
        out.found = true;
        out.bz = q.field(QStringLiteral("bz")).asString();
        out.ylk = q.field(QStringLiteral("ylk")).asString();
        out.ywy = q.field(QStringLiteral("ywy")).asString();
        out.sgdh = q.field(QStringLiteral("sgdh")).asString();
    }
    return out;
}

QString dayNumberPrefix(const QString &kindPrefix, const QDate &day)
{
    // A two-letter kind prefix plus six date digits makes eight characters, which is why
    // DocumentSerial starts reading at index 8.
    return kindPrefix + day.toString(QStringLiteral("yyMMdd"));
}

qint64 DocumentSerial(const QString &number)
{
    // A number shorter than nine characters gives an empty or partial digit string; an empty one
    // fails the conversion and throws.
    const QString digits = number.mid(8, 6);
    bool ok = false;
    const qint64 serial = digits.toLongLong(&ok);
    if (!ok)
        throw AppError(QStringLiteral("“%1”不是有效的整数").arg(digits));
    return serial;
}

QString numberOfSerial(const QString &dayPrefix, qint64 serial)
{
    // Serial 12 becomes "000012"; a serial above 999999 is written in full, so that number is
    // longer than the others of its day.
    return dayPrefix + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
}

QString numberAfter(Session &session, const QString &dayPrefix, qint64 serial)
{
    Dataset q(*session.db, QStringLiteral("number named"));
    // The serial is raised before each probe, so the result always lies after the given serial.
    // For example, from serial 5, if a money record names serial 6 but none names serial 7, the
    // number with "000007" is returned. The loop has no upper bound.
    for (;;) {
        const QString number = numberOfSerial(dayPrefix, ++serial);
        q.sql({QStringLiteral("select count(*) as expr1001 from x_hkb where qkdh= :qkdh ")});
        q.param(QStringLiteral("qkdh")).setString(number);
        q.open();
        const bool named = q.field(QStringLiteral("expr1001")).asInt() != 0;
        q.close();
        if (!named)
            return number;
    }
}

QString adjacentSavedNumber(Session &session, const QString &dayPrefix, qint64 serial,
                            Adjacent direction)
{
    // Numbers of one day have one length, so their text order is the order of their serials.
    const bool previous = direction == Adjacent::Previous;
    Dataset q(*session.db, QStringLiteral("adjacent number"));
    q.sql({previous ? QStringLiteral("select max(djh) as expr1001 from x_djmxb ")
                    : QStringLiteral("select min(djh) as expr1001 from x_djmxb "),
           QStringLiteral(" where djh like :day and djh") +
               (previous ? QStringLiteral("< :djh ") : QStringLiteral("> :djh "))});
    // Six underscores make the pattern match only numbers of this day's prefix followed by exactly
    // six characters.
    q.param(QStringLiteral("day")).setString(dayPrefix + QStringLiteral("______"));
    q.param(QStringLiteral("djh")).setString(numberOfSerial(dayPrefix, serial));
    q.open();
    // With no match, max or min gives Null, so the result is empty.
    const QString number = q.field(QStringLiteral("expr1001")).asString();
    q.close();
    return number;
}
