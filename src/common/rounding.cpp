#include "common/rounding.h"

#include <cfenv>
#include <cmath>

double RoundToDecimals(int n, double x)
{
    long m = 1;
    for (int i = 0; i < n && i < 9; ++i)
        m *= 10;
    const long double product = static_cast<long double>(x) * m;
    if (!std::isfinite(product) || std::fabs(product) >= 9.2e18L)
        return x; // beyond a 64-bit integer: nothing sensible to round
    // rintl follows the current rounding mode, which is to-nearest-even by default.
    const long double whole = std::rint(product);
    return static_cast<double>(whole / m);
}
