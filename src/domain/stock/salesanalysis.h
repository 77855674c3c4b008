#pragma once
#include "domain/listquery.h"

#include <QDate>

class Database;

// What the outbound lines of a period are summed by.
enum class SalesGrouping { Customer, Goods, Salesman };

// Quantity (expr1001) and amount (expr1002) of the outbound lines dated from..to, per customer
// (khmc), goods name (spmc) or salesman (ywy) in pinyin order, and the totals of the period.
ListQuery salesAnalysisQuery(SalesGrouping grouping, const QDate &from, const QDate &to);

struct SalesTotals {
    double quantity = 0, amount = 0;
};
SalesTotals salesTotals(Database &db, const ListQuery &query);
