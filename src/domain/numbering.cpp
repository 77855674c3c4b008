#include "domain/numbering.h"

#include "data/datamodule.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/values.h"

#include <algorithm>

namespace
{

constexpr int DocumentSerialDigits = 6;
constexpr int MoneySerialDigits = 5;

QString yymmdd(const QDate &date)
{
    return date.toString(QStringLiteral("yyMMdd"));
}

// The serial of a stored number: `length` characters from `from` (0-based), all digits.
int serialOf(const QString &number, int from, int length)
{
    const QString digits = number.mid(from, length);
    const bool ok = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!ok)
        throw AppError(QStringLiteral("编号“%1”的流水号不是数字，无法生成新编号").arg(number));
    return digits.toInt();
}

// The serial after `highest`, zero-padded; refused past the last one the width holds, since
// the text maximum would then no longer be the highest number and numbers would repeat.
QString nextSerial(int highest, int width, const QString &prefix)
{
    int last = 1;
    for (int i = 0; i < width; ++i)
        last *= 10;
    if (highest + 1 >= last)
        throw AppError(QStringLiteral("以%1开头的编号已用完（流水号最大为%2），无法生成新编号")
                           .arg(prefix, QString::number(last - 1)));
    return QString::number(highest + 1).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString nextDocumentNumber(Session &session, const QString &kind, const QDate &date)
{
    const QString prefix = kind + yymmdd(date);
    // Money records keep the number of a deleted document: a new document must not take it
    // over, or those records would attach to it.
    Dataset &q = session.dm->qlsh;
    q.close();
    q.sql({"select (select max(djh) from x_djmxb where djh like :djh) as expr1000,",
           " (select max(qkdh) from x_hkb where qkdh like :djh) as expr1001"});
    q.param("djh").setString(prefix + QLatin1Char('%'));
    q.open();
    int highest = 0;
    for (const char *column : {"expr1000", "expr1001"}) {
        const QString stored = q.field(QLatin1String(column)).asString();
        if (!stored.isEmpty())
            highest = std::max(highest, serialOf(stored, 8, DocumentSerialDigits));
    }
    return prefix + nextSerial(highest, DocumentSerialDigits, prefix);
}

QString nextSalesNumber(Session &session)
{
    return nextDocumentNumber(session, QStringLiteral("XS"), session.today());
}

QString nextPurchaseNumber(Session &session)
{
    return nextDocumentNumber(session, QStringLiteral("RK"), session.today());
}

QString nextMoneyRecordNumber(Session &session)
{
    const QString prefix = QStringLiteral("HK") + yymmdd(session.today()) + QStringLiteral("001");
    Dataset &q = session.dm->qlsh;
    q.close();
    q.sql({"select max(zddh) as expr1000 from x_hkb where zddh like :zddh"});
    q.param("zddh").setString(prefix + QLatin1Char('%'));
    q.open();
    const QString stored = q.field(QStringLiteral("expr1000")).asString();
    const int highest = stored.isEmpty() ? 0 : serialOf(stored, 11, MoneySerialDigits);
    return prefix + nextSerial(highest, MoneySerialDigits, prefix);
}

QString nextSalesNumberForDate(Session &session, const QString &text)
{
    return nextDocumentNumber(session, QStringLiteral("XS"), dateFromText(text));
}
