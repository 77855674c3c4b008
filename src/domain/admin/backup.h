#pragma once
#include <QString>

class Session;

// The name of a manual backup copy inside its folder.
constexpr const char *BackupFileName = "qmrdemo.mdb";

// Copies source to target through a temporary file beside target that is renamed over target
// only once the whole copy is written and flushed, so target is never a half file. The copy is
// readable by its owner only, as the database is. On failure error (if given) says why.
bool copyFileSafely(const QString &source, const QString &target, QString *error = nullptr);

// True when path is a database of this program: SQLite opens it read-only, it passes the quick
// integrity check and it holds the program's main tables.
bool isProgramDatabase(const QString &path);

// Copies the live database file into folder as BackupFileName, with the connection closed;
// the connection is opened again afterwards. False when the copy failed. Throws DbError when the
// live file cannot be opened again.
bool backupDatabase(Session &session, const QString &folder);

enum class RestoreResult { Restored, NotProgramDatabase, Failed };

// Replaces the live database file by a copy of source. The source is copied beside the live
// file and checked first; the live file is kept aside until the restored file has opened, and
// comes back when anything fails. The connection is closed around the swap and opened again.
RestoreResult restoreDatabase(Session &session, const QString &source);
