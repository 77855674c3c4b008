// Totals of many amounts and quantities read as the decimal sum of the values they add, in the
// status panels of the real tabs: a sum of doubles would show its binary noise there
// ("99.9999999999986" for a thousand times 0.1).

#include "stockfixture.h"

#include "data/exactsum.h"
#include "stock/statuspanels.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace stocktest;

namespace
{

// Values whose sum of doubles, at 15 significant digits, differs from their decimal sum.
struct Case {
    double quantity, amount;
    int count;
    const char *quantityTotal, *amountTotal;
} const Cases[] = {
    {0.0001, 0.1, 1000, "0.1", "100"},                // 0.100000000000002 and 99.9999999999986
    {33.3333, 0.7, 300, "9999.99", "210"},            // 9999.99000000003 and 209.999999999999
    {1, 91037.21, 1000, "1000", "91037210"},          // 91037209.9999989
    {-0.0001, -0.01, 1000, "-0.1", "-10"},            // the same noise below zero
    {0.0001, 99999.99, 999, "0.0999", "99899990.01"}, // 99899990.0099987
};

class ExactTotalsTest : public MainWindowTest
{
protected:
    void linesOf(const Case &c)
    {
        p.sql("delete from x_djmxb");
        Transaction t(p.db);
        for (int i = 0; i < c.count; ++i)
            addLine(p, {.khmc = "客户甲",
                        .spmc = "阿莫西林",
                        .sl = c.quantity,
                        .dj = c.amount / c.quantity});
        // The amount as a line holds it, not as price times quantity computes it.
        p.sql(QStringLiteral("update x_djmxb set je=%1").arg(c.amount, 0, 'g', 17));
        t.commit();
    }
};

TEST_F(ExactTotalsTest, LineQueryAndSalesAnalysisPanelsShowTheDecimalSums)
{
    auto *from = named<QLineEdit>(main.salesLineQueryTab, "Edit14"),
         *to = named<QLineEdit>(main.salesLineQueryTab, "Edit15");
    auto *fromA = named<QLineEdit>(main.salesAnalysisTab, "Edit34"),
         *toA = named<QLineEdit>(main.salesAnalysisTab, "Edit35");
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.amountTotal);
        linesOf(c);
        from->setText("2025-01-01");
        to->setText("2025-01-31");
        click(named<QAbstractButton>(main.salesLineQueryTab, "BitBtn14"));
        // The totals follow the list's first screen.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !named<QLabel>(main.salesLineQueryTab, "sb2_1")->text().isEmpty(); }));
        EXPECT_EQ(named<QLabel>(main.salesLineQueryTab, "sb2_1")->text(), c.quantityTotal);
        EXPECT_EQ(named<QLabel>(main.salesLineQueryTab, "sb2_3")->text(), c.amountTotal);

        fromA->setText("2025-01-01");
        toA->setText("2025-01-31");
        click(named<QAbstractButton>(main.salesAnalysisTab, "BitBtn32"));
        auto *sb4 = named<StatusPanels>(main.salesAnalysisTab, "sb4");
        EXPECT_EQ(sb4->panelText(1), c.quantityTotal);
        EXPECT_EQ(sb4->panelText(3), c.amountTotal);
    }
}

TEST_F(ExactTotalsTest, StockReportPanelsShowTheDecimalSumsOfQuantityAndValue)
{
    // Quantity × purchase price is added unrounded, to its fourth decimal.
    struct StockCase {
        double sl, jhdj;
        int count;
        const char *quantity, *value;
    } const cases[] = {
        {0.1, 1, 1000, "100", "100"},  // 99.9999999999986 twice
        {1, 0.7, 300, "300", "210"},   // 209.999999999999
        {3, 0.1, 1000, "3000", "300"}, // each 0.30000000000000004
        {2.5, 0.333, 700, "1750", "582.75"},
    };
    for (const StockCase &c : cases) {
        SCOPED_TRACE(c.value);
        p.sql("delete from x_jxcb");
        p.sql("delete from x_spmcb");
        {
            Transaction t(p.db);
            for (int i = 0; i < c.count; ++i)
                addBatch(
                    p, {.spmc = "阿莫西林", .ph = QString::number(i), .sl = c.sl, .jhdj = c.jhdj});
            t.commit();
        }
        click(named<QAbstractButton>(main.stockReportTab, "BitBtn38"));
        auto *sbb7 = named<StatusPanels>(main.stockReportTab, "sbb7");
        // The totals follow the list's first screen.
        EXPECT_TRUE(QTest::qWaitFor([sbb7] { return !sbb7->panelText(1).isEmpty(); }));
        EXPECT_EQ(sbb7->panelText(1), c.quantity);
        EXPECT_EQ(sbb7->panelText(3), c.value);
    }
}

// The aggregate itself: null over no values as sum() is, nulls skipped, rounding to its decimals.
TEST_F(ExactTotalsTest, TheSumIsNullOverNothingAndRoundsEachValueToItsDecimals)
{
    const auto total = [&](const char *values, const QString &sum) {
        return p.scalar(QStringLiteral("select %1 from (select column1 as v from (values %2))")
                            .arg(sum, QLatin1String(values)));
    };
    EXPECT_EQ(total("(null)", amountSum("v")), "");
    EXPECT_EQ(total("(null),(0.1),(0.2)", amountSum("v")), "0.3");
    EXPECT_EQ(total("(1.23456),(1)", quantitySum("v")), "2.2346");
    EXPECT_EQ(total("('2.5'),(1)", amountSum("v")), "3.5"); // a number held as text
}

} // namespace
