/*
 * Implements ExactSum and the SQLite aggregate exactsum(x, decimals). Each value is scaled by
 * 10^decimals and rounded to a 64-bit count, the counts are added, and the total is divided once.
 * A plain double sum runs alongside and takes over once a value or the running count reaches 2^62.
 * step and final keep one heap ExactSum per aggregate through a pointer stored in SQLite's
 * aggregate context.
 */
#include "data/exactsum.h"

#include <QString>
#include <cmath>
#include <new>
#include <sqlite3.h>

namespace
{

// Repeated multiplication gives every power from 10^0 to 10^9 exactly.
double powerOfTen(int decimals)
{
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return scale;
}

// The units of one value; false when they do not fit a 64-bit count.
bool unitsOf(double value, double scale, qint64 &units)
{
    // Long double keeps x * 10^n clear of a second rounding before the first is done.
    const long double product = static_cast<long double>(value) * scale;
    // Keeping each count below 2^62 means two of them add without overflowing a qint64.
    if (!std::isfinite(product) || std::fabs(product) >= 0x1p62L)
        return false;
    // Rounds to nearest under the current rounding mode: 0.125 at 2 decimals gives 12.5, which
    // becomes 12 under the default ties-to-even mode.
    units = static_cast<qint64>(std::llrint(product));
    return true;
}

// SQLite zero-fills the slot on its first allocation, so it starts as null. A size of 0 only looks
// up an existing slot and yields null when no row was stepped.
ExactSum *sumOf(sqlite3_context *ctx, bool create)
{
    auto **slot =
        static_cast<ExactSum **>(sqlite3_aggregate_context(ctx, create ? sizeof(void *) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && create)
        *slot = new (std::nothrow) ExactSum(0);
    return *slot;
}

void step(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    ExactSum *sum = sumOf(ctx, true);
    if (!sum) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    // While nothing has been added, each row's second argument resets the decimals, so they come
    // from the first non-NULL row.
    if (sum->empty())
        *sum = ExactSum(sqlite3_value_int(argv[1]));
    // NULL values are skipped, so a group of only NULLs stays empty and final returns NULL, as
    // sum() does.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sum->add(sqlite3_value_double(argv[0]));
}

void final(sqlite3_context *ctx)
{
    ExactSum *sum = sumOf(ctx, false);
    if (!sum || sum->empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, sum->value());
    // Frees the per-group sum; the pointer is null when no row was stepped.
    delete sum;
}

} // namespace

// Out-of-range decimals are clamped to 0..9: 12 becomes 9, giving a scale of 10^9.
ExactSum::ExactSum(int decimals) : scale_(powerOfTen(qBound(0, decimals, 9))) {}

void ExactSum::add(double value)
{
    plain_ += value;
    empty_ = false;
    qint64 units = 0;
    // Once too large, the sum stays so, and value() returns the plain double.
    if (tooLarge_ || !unitsOf(value, scale_, units) ||
        std::abs(units_ + units) >= (qint64(1) << 62))
        tooLarge_ = true;
    else
        units_ += units;
}

double ExactSum::value() const
{
    // With 4 decimals, 0.1 + 0.2 gives 1000 + 2000 = 3000 units, so the result is 0.3 rather than
    // 0.30000000000000004.
    return tooLarge_ ? plain_ : double(units_) / scale_;
}

QString amountSum(const QString &expression)
{
    // amountSum("price") gives "exactsum(price,2)".
    return QStringLiteral("exactsum(%1,%2)").arg(expression).arg(ExactSum::AmountDecimals);
}

QString quantitySum(const QString &expression)
{
    return QStringLiteral("exactsum(%1,%2)").arg(expression).arg(ExactSum::QuantityDecimals);
}

QString unroundedSum(const QString &expression)
{
    return quantitySum(expression);
}

void registerExactSum(sqlite3 *db)
{
    sqlite3_create_function(db, "exactsum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                            step, final);
}
