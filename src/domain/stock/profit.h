#pragma once
#include "domain/listquery.h"

#include <QString>

class Database;

// The conditions of the profit query as the operator typed them; an empty text leaves its
// condition out. The goods text starts the name or its pinyin initials.
struct ProfitFilter {
    QString goods{}, customer{};
    QString from{}, to{}; // "YYYY-MM-DD"
    QString salesman{};
};

// Quantity, amount (je2) and profit (llje, (price − purchase price) × quantity) per goods name,
// model and unit of the outbound lines, and the totals (je, llje) of the same lines. Throws
// AppError for a date that is no date.
ListQuery profitQuery(const ProfitFilter &filter);

struct ProfitTotals {
    double amount = 0, profit = 0;
};
ProfitTotals profitTotals(Database &db, const ListQuery &query);
