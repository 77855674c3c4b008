#pragma once
#include <QString>

// Creates a new database file from the schema script, with the built-in operator "005" whose
// password is initialPassword. Refuses to touch an existing file. Throws DbError.
void createDatabaseFile(const QString &path, const QString &schemaSql,
                        const QString &initialPassword);
