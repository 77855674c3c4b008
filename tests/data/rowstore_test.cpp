#include "data/rowstore.h"

#include <QString>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{

// A value as the store must give it back: its type, and its bits for a double.
struct Expected {
    std::string sql; // an SQL expression
    QMetaType::Type type;
    QVariant value;
};

std::string describe(const QVariant &v)
{
    if (!v.isValid())
        return "NULL";
    if (v.typeId() == QMetaType::Double)
        return "double " + QString::number(v.toDouble(), 'g', 17).toStdString() + " bits " +
               std::to_string(std::bit_cast<std::uint64_t>(v.toDouble()));
    return std::string(v.typeName()) + " \"" + v.toString().toStdString() + "\" null " +
           std::to_string(v.isNull());
}

std::string describe(const Expected &e)
{
    return describe(e.type == QMetaType::UnknownType ? QVariant() : e.value);
}

// Reads `select` into a store; every row of the result is appended.
void readInto(RowStore &store, sqlite3 *db, const std::string &select)
{
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, select.c_str(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    const int columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        store.appendFrom(st, columns);
    EXPECT_EQ(rc, SQLITE_DONE);
    sqlite3_finalize(st);
}

class RowStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK); }
    void TearDown() override { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

const std::string LongText(3 << 20, 'x'); // longer than a block of texts

// Values one column can hold from row to row, as SQLite allows, each read back as it was stored.
const std::vector<Expected> &cases()
{
    static const std::vector<Expected> all = {
        {"NULL", QMetaType::UnknownType, {}},
        {"''", QMetaType::QString, QString(QLatin1String(""))},
        {"'5'", QMetaType::QString, QStringLiteral("5")},
        {"5", QMetaType::LongLong, qint64(5)},
        {"5.0", QMetaType::Double, 5.0},
        {"x'e794b2'", QMetaType::QString, QStringLiteral("甲")}, // a blob, kept as its text
        {"0", QMetaType::LongLong, qint64(0)},
        {"-1", QMetaType::LongLong, qint64(-1)},
        // The edges of the integers a cell holds itself, and just past them.
        {"268435455", QMetaType::LongLong, qint64(268435455)},
        {"268435456", QMetaType::LongLong, qint64(268435456)},
        {"-268435456", QMetaType::LongLong, qint64(-268435456)},
        {"-268435457", QMetaType::LongLong, qint64(-268435457)},
        {"9223372036854775807", QMetaType::LongLong, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", QMetaType::LongLong, std::numeric_limits<qint64>::min()},
        // An integer and a double with the same bits stay what they are.
        {"4607182418800017408", QMetaType::LongLong, qint64(4607182418800017408)},
        {"1.0", QMetaType::Double, 1.0},
        {"0.1 + 0.2", QMetaType::Double, 0.1 + 0.2},
        {"0.0", QMetaType::Double, 0.0},
        {"-0.0", QMetaType::Double, -0.0},
        {"1e308", QMetaType::Double, 1e308},
        // Amounts of at most two decimals, within the range kept as cents and just past it, and
        // numbers near them that are no such amount.
        {"16.71", QMetaType::Double, 16.71},
        {"-501.3", QMetaType::Double, -501.3},
        {"2684354.55", QMetaType::Double, 2684354.55},
        {"2684354.56", QMetaType::Double, 2684354.56},
        {"-2684354.56", QMetaType::Double, -2684354.56},
        {"-2684354.57", QMetaType::Double, -2684354.57},
        {"0.005", QMetaType::Double, 0.005},
        {"16.71 + 1e-12", QMetaType::Double, 16.71 + 1e-12},
        {"4.9e-324", QMetaType::Double, 4.9e-324},
        {"'阿莫西林胶囊'", QMetaType::QString, QStringLiteral("阿莫西林胶囊")},
        {"' 阿莫西林胶囊'", QMetaType::QString, QStringLiteral(" 阿莫西林胶囊")},
        {"'阿莫西林胶囊'", QMetaType::QString, QStringLiteral("阿莫西林胶囊")},
        {"char(0)", QMetaType::QString, QString(QChar(0))},
        {"''", QMetaType::QString, QString(QLatin1String(""))},
        {"NULL", QMetaType::UnknownType, {}},
        {"'" + LongText + "'", QMetaType::QString, QString::fromStdString(LongText)},
        {"'after the long one'", QMetaType::QString, QStringLiteral("after the long one")},
    };
    return all;
}

bool same(const QVariant &got, const Expected &e)
{
    if (e.type == QMetaType::UnknownType)
        return !got.isValid();
    if (got.typeId() != e.type || got.isNull())
        return false;
    if (e.type == QMetaType::Double)
        return std::bit_cast<std::uint64_t>(got.toDouble()) ==
               std::bit_cast<std::uint64_t>(e.value.toDouble());
    return got == e.value;
}

} // namespace

TEST_F(RowStoreTest, EveryValueComesBackAsReadInEveryColumnAndAfterAnEdit)
{
    // One column whose type changes from row to row, and a second with the rows the other way
    // round, so each value is met both first and after others in its column.
    const auto &all = cases();
    std::string select = "select a, b from (";
    for (size_t i = 0; i < all.size(); ++i)
        select += (i ? " union all " : "") + std::string("select ") + std::to_string(i) + " k, " +
                  all[i].sql + " a, " + all[all.size() - 1 - i].sql + " b";
    select += ") order by k";
    RowStore store;
    readInto(store, db, select);
    ASSERT_EQ(store.size(), int(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
        const Expected &a = all[i], &b = all[all.size() - 1 - i];
        EXPECT_TRUE(same(store.value(int(i), 0), a))
            << a.sql.substr(0, 40) << ": " << describe(store.value(int(i), 0)).substr(0, 60)
            << " for " << describe(a).substr(0, 60);
        EXPECT_TRUE(same(store.value(int(i), 1), b)) << b.sql.substr(0, 40);
        EXPECT_EQ(store.isNumber(int(i), 0),
                  a.type == QMetaType::LongLong || a.type == QMetaType::Double)
            << a.sql.substr(0, 40);
    }

    // Each value written over the first row of a read list; the rows around it keep theirs.
    for (const Expected &e : all) {
        store.setValue(0, 1, e.type == QMetaType::UnknownType ? QVariant() : e.value);
        EXPECT_TRUE(same(store.value(0, 1), e)) << "edited to " << e.sql.substr(0, 40);
        EXPECT_TRUE(same(store.value(0, 0), all[0]));
        EXPECT_TRUE(same(store.value(1, 1), all[all.size() - 2]));
    }
    // An edit with a QVariant of int; one with a null QString keeps an empty text, as the store
    // always did.
    store.setValue(1, 0, QVariant(int(7)));
    EXPECT_TRUE(same(store.value(1, 0), {"7", QMetaType::LongLong, qint64(7)}));
    store.setValue(1, 0, QVariant(QString()));
    EXPECT_TRUE(same(store.value(1, 0), all[1]));
}

TEST_F(RowStoreTest, AListLongerThanABlockKeepsItsRowsThroughAReorderAndAnEdit)
{
    // Enough rows for several blocks, with texts repeated by document and unique by row.
    const int rows = 200000;
    RowStore store;
    readInto(store, db,
             "with recursive n(i) as (select 0 union all select i + 1 from n where i < " +
                 std::to_string(rows - 1) +
                 ") select i, 'XS' || (i / 8), i * 0.25, 'line ' || i, "
                 "case when i % 3 = 0 then null else i * 100000000 end from n");
    ASSERT_EQ(store.size(), rows);
    const auto check = [&store](int row, int i) {
        EXPECT_EQ(store.value(row, 0), QVariant(qint64(i)));
        EXPECT_EQ(store.value(row, 1).toString(), QStringLiteral("XS%1").arg(i / 8));
        EXPECT_EQ(store.value(row, 2), QVariant(i * 0.25));
        EXPECT_EQ(store.value(row, 3).toString(), QStringLiteral("line %1").arg(i));
        if (i % 3 == 0)
            EXPECT_FALSE(store.value(row, 4).isValid());
        else
            EXPECT_EQ(store.value(row, 4), QVariant(qint64(i) * 100000000));
    };
    for (int i = 0; i < rows; i += 997)
        check(i, i);
    // The rows on both sides of every place a block may end (the blocks grow by powers of two).
    for (int edge = 1; edge < rows; edge *= 2)
        for (int i : {edge - 1, edge}) {
            SCOPED_TRACE(i);
            check(i, i);
        }
    check(rows - 1, rows - 1);

    // Last row first; then an edit reaches the row shown, not the row stored there.
    std::vector<int> order(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        order[size_t(r)] = rows - 1 - r;
    store.reorder(order);
    for (int r = 0; r < rows; r += 997)
        check(r, rows - 1 - r);
    store.setValue(0, 3, QStringLiteral("edited"));
    EXPECT_EQ(store.value(0, 3).toString(), QStringLiteral("edited"));
    EXPECT_EQ(store.value(rows - 1, 3).toString(), QStringLiteral("line 0"));
    EXPECT_EQ(store.value(1, 3).toString(), QStringLiteral("line %1").arg(rows - 2));

    // The same value of a column has one key; another value another.
    EXPECT_EQ(store.valueKey(0, 1), store.valueKey(1, 1)); // two lines of one document
    EXPECT_NE(store.valueKey(0, 3), store.valueKey(1, 3));

    store.clear();
    EXPECT_TRUE(store.empty());
    readInto(store, db, "select 'again', null");
    ASSERT_EQ(store.size(), 1);
    EXPECT_EQ(store.value(0, 0).toString(), QStringLiteral("again"));
    EXPECT_FALSE(store.value(0, 1).isValid());
}

TEST_F(RowStoreTest, ASelectionReadsItsRowsWhereTheyAreKeptAndCopiesThemForAnEdit)
{
    // Every value kind, over a few rows; the selection names rows 3, 0 and 3 again.
    const auto &all = cases();
    std::string select;
    for (size_t i = 0; i + 1 < all.size(); i += 2)
        select +=
            (i ? " union all " : "") + std::string("select ") + all[i].sql + ", " + all[i + 1].sql;
    auto whole = std::make_shared<RowStore>();
    readInto(*whole, db, select);
    const std::vector<std::uint32_t> chosen = {3, 0, 3};
    auto part = RowStore::selection(whole, chosen);
    ASSERT_EQ(part->size(), 3);
    const auto readsAsChosen = [&] {
        for (int r = 0; r < part->size(); ++r)
            for (int c = 0; c < 2; ++c) {
                const Expected &e = all[size_t(chosen[size_t(r)]) * 2 + size_t(c)];
                EXPECT_TRUE(same(part->value(r, c), e)) << r << "," << c << " " << e.sql;
                EXPECT_EQ(part->valueKey(r, c), whole->valueKey(int(chosen[size_t(r)]), c));
            }
    };
    readsAsChosen();

    // The whole store goes on adding rows; the selection keeps reading its own.
    readInto(*whole, db, "select 'later', 1");
    readsAsChosen();

    // A sort of the selection, then an edit: the whole store keeps its rows.
    part->reorder({2, 1, 0});
    part->setValue(0, 0, QStringLiteral("edited"));
    EXPECT_EQ(part->value(0, 0).toString(), QStringLiteral("edited"));
    EXPECT_TRUE(same(part->value(0, 1), all[7]));
    EXPECT_TRUE(same(part->value(1, 0), all[0]));
    EXPECT_TRUE(same(part->value(2, 0), all[6]));
    EXPECT_TRUE(same(whole->value(3, 0), all[6]));
    EXPECT_EQ(whole->size(), int(all.size() / 2) + 1);
}
