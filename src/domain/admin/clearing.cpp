/*
 * Turns typed dates into range bounds and deletes the document-related rows whose date falls
 * inside that range. A caller first passes each typed bound through clearingBound, which throws on
 * bad text, and then hands both bounds to clearDocumentData.
 */
#include "domain/admin/clearing.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/errors.h"

#include <QRegularExpression>

QDateTime clearingBound(const QString &text)
{
    // Static, so the pattern is compiled once. When the seconds are left out, capture 6 is empty
    // and its toInt gives 0; "H:MM" therefore means H:MM:00.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime t =
            m.captured(4).isEmpty()
                ? QTime(0, 0)
                : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // The text can match and still name no real moment, as with month 13 or minute 75; it then
        // falls through to the throw.
        if (d.isValid() && t.isValid())
            return QDateTime(d, t);
    }
    throw AppError(QStringLiteral("“%1”不是有效的日期").arg(text));
}

void clearDocumentData(Database &db, const QDateTime &from, const QDateTime &to)
{
    Dataset q(db, QStringLiteral("clearing"));
    // A single Dataset serves all three deletes: each call swaps the SQL and binds both bounds
    // again.
    auto run = [&](const QString &sql) {
        q.sql({sql});
        q.param(QStringLiteral("rq0")).setDateTime(from);
        q.param(QStringLiteral("rq1")).setDateTime(to);
        q.exec();
    };
    // None of the three deletes is committed before t.commit().
    Transaction t(db);
    run(QStringLiteral("delete from x_hkb where djrq>= :rq0 and djrq<= :rq1 "));
    run(QStringLiteral("delete from x_djhzb where drq>= :rq0 and drq<= :rq1 "));
    run(QStringLiteral("delete from x_djmxb where drq>= :rq0 and drq<= :rq1 "));
    t.commit();
}
