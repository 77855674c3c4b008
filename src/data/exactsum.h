#pragma once
#include <QtGlobal>

struct sqlite3;

// A sum of decimal values (amounts with 2 decimals, quantities and stock values with 4) kept as
// a whole number of the last decimal's units, so a total of many values carries none of the
// binary fractions a sum of doubles gathers ("91037203.9899998" for 91037203.99).
class ExactSum
{
public:
    static constexpr int AmountDecimals = 2;
    static constexpr int QuantityDecimals = 4;

    explicit ExactSum(int decimals);
    // Each value is first rounded to the sum's decimals.
    void add(double value);
    // The total: the count divided once, so its general format is the decimal sum. Beyond a
    // 64-bit count (10^16 and more) the plain sum: a double that large holds no such decimals.
    double value() const;
    bool empty() const { return empty_; }

private:
    double scale_;
    qint64 units_ = 0;
    double plain_ = 0;
    bool tooLarge_ = false;
    bool empty_ = true;
};

// SQL text of the sums a status panel, a statement head or a print shows: the aggregate
// exactsum(x, decimals), which adds like ExactSum and, like sum(), is null over no values.
// Amounts as entered have cents; quantities, and values computed unrounded (quantity × price,
// an owed rest), are kept to four decimals.
QString amountSum(const QString &expression);
QString quantitySum(const QString &expression);
QString unroundedSum(const QString &expression);

// Registers exactsum on a connection.
void registerExactSum(sqlite3 *db);
