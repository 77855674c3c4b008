#include "data/rounding.h"
#include "fixture.h"

#include <cmath>
#include <limits>

namespace
{

struct Row {
    int n;
    double x;
    double rounded;
};

// Ties go to the even neighbour; a double just below a half rounds down.
const Row Rows[] = {
    {2, 0.125, 0.12},
    {2, 0.375, 0.38},
    {2, 2.675, 2.67},
    {2, 1.005, 1.0},
    {2, -0.125, -0.12},
    {2, -2.675, -2.67},
    {2, 3.4499999999999997, 3.45},
    {0, 2.5, 2.0},
    {0, 3.5, 4.0},
    {0, -2.5, -2.0},
    {0, 0.5, 0.0},
    {-1, 2.5, 2.0},
    {-3, 1234.5, 1234.0},
    {1, 0.25, 0.2},
    {3, 1.0625, 1.062},
    {9, 0.1234567896, 0.12345679},
    {12, 0.1234567891234, 0.123456789123},
    {2, 123456789.125, 123456789.12},
    {2, 1e17, 1e17},
};

} // namespace

TEST(roundToDecimals, Table)
{
    for (const Row &r : Rows)
        EXPECT_EQ(roundToDecimals(r.n, r.x), r.rounded) << "n=" << r.n << " x=" << r.x;
}

TEST(roundToDecimals, ValuesWithoutDecimalsToRoundComeBackUnchanged)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(roundToDecimals(2, inf), inf);
    EXPECT_EQ(roundToDecimals(2, -inf), -inf);
    EXPECT_TRUE(std::isnan(roundToDecimals(2, std::nan(""))));
    EXPECT_EQ(roundToDecimals(2, 1e300), 1e300);
    EXPECT_EQ(roundToDecimals(9, 9.3e9 + 0.5), 9.3e9 + 0.5);
    EXPECT_EQ(roundToDecimals(40, 0.1), 0.1);
}

// A line amount is price x quantity, both with two decimals: away from exact halves the result
// is the nearest cent of the true product.
TEST(roundToDecimals, ProductsOfTwoDecimalNumbersGiveTheNearestCent)
{
    for (int price = 0; price <= 5000; price += 7) {
        for (int qty = -300; qty <= 3000; qty += 13) {
            const long long exact = static_cast<long long>(price) * qty; // in 1/10000
            if (std::llabs(exact) % 100 == 50)
                continue; // a tie: which side the double lies on decides
            const long long cents = (exact >= 0 ? exact + 50 : exact - 50) / 100;
            const double got = roundToDecimals(2, (price / 100.0) * (qty / 100.0));
            ASSERT_EQ(got, cents / 100.0) << price << " x " << qty;
        }
    }
}

// SQL's round() is the same helper, so totals computed in SQL agree with the forms.
TEST_F(ProgramTest, SqlRoundAgreesWithRoundToDecimals)
{
    Dataset &q = p.qcx;
    for (const Row &r : Rows) {
        q.sql({"select round(:x, :n) as expr1000"});
        q.param("x").setFloat(r.x);
        q.param("n").setInt(r.n);
        q.open();
        EXPECT_EQ(q.field("expr1000").asFloat(), roundToDecimals(r.n, r.x)) << r.n << " " << r.x;
    }
    EXPECT_EQ(p.scalar("select round(null, 2) is null"), "1");
    EXPECT_EQ(p.scalar("select round(2.5)"), "2.0");
}
