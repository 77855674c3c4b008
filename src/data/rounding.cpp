#include "data/rounding.h"

#include <cmath>

double roundToDecimals(int n, double x)
{
    // 10^n is exact in extended precision up to n = 27; no double carries decimals that far
    // in a range where rounding them could change it.
    if (n > 27)
        return x;
    long double m = 1;
    for (int i = 0; i < n; ++i)
        m *= 10;
    const long double product = static_cast<long double>(x) * m;
    if (!std::isfinite(product) || std::fabs(product) >= 0x1p63L)
        return x; // beyond a 64-bit integer: a double that large has no such decimals
    // rint follows the current rounding mode, which is to-nearest-even by default.
    return static_cast<double>(std::rint(product) / m);
}
