#pragma once
#include "data/errors.h"

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

// A database file this build must not use or install: a later version, a structure that is not
// the shipped schema, duplicates an upgrade cannot resolve, a damaged file. The text says why.
class UnusableDatabase : public DbError
{
public:
    using DbError::DbError;
};

// The shipped schema (db/schema.sql, built into the program) and its version.
QString shippedSchemaSql();
int shippedSchemaVersion();

// The file's schema version (pragma user_version); 0 for a file made before versions existed.
int schemaVersionOf(sqlite3 *db);

// Why the tables, indexes, triggers and views of db differ from the shipped schema (SQLite's own
// sqlite_* tables left out); empty when they are exactly the shipped ones.
QString schemaDifference(sqlite3 *db);
// Builds what schemaDifference compares a file with (the shipped schema laid out in memory),
// once per process; any thread may do it ahead of the first open, which then need not wait.
void prepareSchemaComparison();

// Reads the file's first page header: throws DbError when the file is no SQLite database at
// all, UnusableDatabase when the header shows damage (a cut-off file, impossible values).
void checkFileHeader(const QString &path);

// The findings of pragma integrity_check (with quick, of pragma quick_check: every page and
// b-tree, but no index against its table); empty when the file is sound. tick is called now and
// then while it runs, so a progress window stays alive.
QString integrityProblems(sqlite3 *db, const std::function<void()> &tick = {}, bool quick = false);

// The header and integrity checks of a copy, opened read-only: why it is not sound, or empty.
QString copyProblems(const QString &path, const std::function<void()> &tick = {},
                     bool quick = false);

// The checks an open connection passes before anything writes to it: a later version is
// refused; an earlier one is checked whole (integrity_check, unless checkedWhole says the caller
// just did) and upgraded; the current one must have exactly the shipped structure. Throws
// UnusableDatabase or DbError.
void checkAndUpgrade(sqlite3 *db, const std::function<void(const QString &)> &notice = {},
                     const std::function<void()> &tick = {}, bool checkedWhole = false);

// Brings db from its version up to the shipped one in one transaction: for each version n above
// the file's, the C++ part of step n (if any), then db/upgrade/<n>-*.sql, then user_version n.
// The result must be exactly the shipped schema, or nothing is written. Before the commit,
// notice is called with what the steps want the operator to read (rows they removed).
// Throws UnusableDatabase for a later version or a refusal, DbError for other failures. Returns
// false when the file was already at the shipped version (nothing written).
bool upgradeSchema(sqlite3 *db, const std::function<void(const QString &)> &notice = {});
