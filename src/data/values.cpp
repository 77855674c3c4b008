#include "data/values.h"

#include "data/errors.h"

#include <QRegularExpression>
#include <cmath>
#include <ctime>
#include <unistd.h>

namespace
{

// While TZ is unset, the C library reads the zone file again (a stat system call) at every
// local-time conversion; naming the same file once lets it keep what it read.
const bool ZoneNamed = [] {
    if (!qEnvironmentVariableIsSet("TZ") && ::access("/etc/localtime", R_OK) == 0) {
        qputenv("TZ", ":/etc/localtime");
        ::tzset();
    }
    return true;
}();

int digits(const QChar *c, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t d = c[i].unicode();
        if (d < u'0' || d > u'9')
            return -1;
        v = v * 10 + (d - u'0');
    }
    return v;
}

} // namespace

std::optional<std::pair<QDate, QTime>> storedParts(const QString &text)
{
    // "YYYY-MM-DD HH:MM:SS", read without a format parser: lists convert it per cell.
    if (text.size() != 19)
        return std::nullopt;
    const QChar *c = text.constData();
    if (c[4] != u'-' || c[7] != u'-' || c[10] != u' ' || c[13] != u':' || c[16] != u':')
        return std::nullopt;
    const QDate d(digits(c, 4), digits(c + 5, 2), digits(c + 8, 2));
    const QTime t(digits(c + 11, 2), digits(c + 14, 2), digits(c + 17, 2));
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return std::make_pair(d, t);
}

QString generalFormat(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    QString s = QString::number(value, 'g', 15);
    const int e = int(s.indexOf(QLatin1Char('e')));
    if (e < 0 || !std::isfinite(value))
        return s;
    // Never an exponent (a total of 1.2e+17 must read as its figures). Large values: their 15
    // significant digits, then zeros. Small values: at most 15 decimals, so that what is left of
    // a sum of amounts that cancel out (5.55e-17) reads as 0.
    const bool negative = value < 0;
    const int exponent = s.mid(e + 1).toInt();
    if (exponent > 0) {
        const QString digits =
            QString::number(std::fabs(value), 'e', 14).left(16).remove(QLatin1Char('.'));
        s = digits + QString(exponent - 14, QLatin1Char('0'));
    } else {
        s = QString::number(std::fabs(value), 'f', 15);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        if (s == QLatin1String("0"))
            return s;
    }
    return negative ? QLatin1Char('-') + s : s;
}

double floatFromText(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    double v = t.toDouble(&ok); // QString::toDouble always uses the C locale
    if (!ok || t.isEmpty() || !std::isfinite(v))
        throw AppError(QStringLiteral("“%1”不是有效的数字").arg(text));
    return v;
}

QDate dateFromText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    QDate d;
    if (m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        throw AppError(QStringLiteral("“%1”不是有效的日期").arg(text));
    return d;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString storedDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime dateTimeFromStored(const QString &text)
{
    Q_UNUSED(ZoneNamed);
    if (const auto parts = storedParts(text))
        return QDateTime(parts->first, parts->second);
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}
