#pragma once
#include <QDate>
#include <QString>

// A large database of plausible data for the benchmarks, made from db/schema.sql with a fixed
// seed, so every run times the same rows.
namespace BigDatabase
{

// The size of the file as a multiple of the standard one (1): the batches and the document lines
// (with their headers and money) grow with it; the parties, goods and years stay. Set once,
// before anything is made or timed.
void setScale(double scale);
double scale();
int batches(); // goods batches: x_spmcb rows, each with its x_jxcb row; 100 000 at 1
int lines();   // saved document lines (x_djmxb), with their headers (x_djhzb); 1 000 000 at 1
constexpr int Customers = 4000; // x_khmcb "客户"
constexpr int Suppliers = 1000; // x_khmcb "供应商"
constexpr int Years = 10;       // documents and money records, up to the day before today()

// The day the benchmarks run on (the session clock), the day after the last document.
inline QDate today()
{
    return QDate(2025, 1, 5);
}

// The password of operator "005".
inline QString password()
{
    return QStringLiteral("bench005");
}

// Writes the database to path, which must not exist. Takes a minute or so.
void make(const QString &path, const QString &schemaPath);

// The cached database under cacheDir, made first when it is missing or older than the schema
// file. Returns its path.
QString cached(const QString &cacheDir, const QString &schemaPath);

} // namespace BigDatabase
