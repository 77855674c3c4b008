#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement on a plain SQLite connection, for the bulk writes of the generator and
// the raw twins of the benchmarks: no named parameters, no copies, no QVariant. Text is bound
// without a copy, so the bytes must live until the statement has stepped.
class RawStatement
{
public:
    RawStatement(sqlite3 *db, const char *sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Parameters count from 1. Empty text is bound as '' (never NULL).
    RawStatement &text(int i, const QByteArray &utf8);
    RawStatement &real(int i, double v);
    RawStatement &integer(int i, qint64 v);
    RawStatement &null(int i);

    // One step: true while it yields a row. Throws std::runtime_error on an error.
    bool step();
    // Steps to the end and makes the statement ready for the next binding.
    void run();
    void reset();

    int columns() const;
    double real(int column) const;
    qint64 integer(int column) const;
    QByteArray text(int column) const;     // a copy
    QByteArrayView view(int column) const; // valid until the next step or reset
    // Touches every column of the current row as the cheapest reader would; returns a checksum
    // so the reads cannot be optimised away.
    quint64 readRow() const;
    // Appends the current row's cells to out, each as its type byte (SQLITE_INTEGER ..) and its
    // value: the eight bytes of a number, or a text's length (four bytes) and its bytes.
    void appendRow(std::string &out) const;

private:
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
};

// Runs statements without parameters. Throws std::runtime_error on an error.
void rawExec(sqlite3 *db, const char *sql);
// The first column of the first row of a query without parameters, as text.
QString rawScalar(sqlite3 *db, const char *sql);
// Steps through every row, touching each column, and resets the statement; returns the rows.
qint64 readAll(RawStatement &q);
// The same for the first limit rows at most.
qint64 readFirst(RawStatement &q, qint64 limit);
