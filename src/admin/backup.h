#pragma once
#include <QString>
#include <functional>

class Session;

// The name of a manual backup copy inside its folder.
constexpr const char *BackupFileName = "qmrdemo.mdb";

// Copies source to target through a temporary file beside target that is renamed over target
// only once the whole copy is written and flushed, so target is never a half file. The copy is
// readable by its owner only, as the database is. check, when given, looks at the finished
// temporary file first: a non-empty answer says why it must not replace target. On failure
// error (if given) says why.
bool copyFileSafely(const QString &source, const QString &target, QString *error = nullptr,
                    const std::function<QString(const QString &)> &check = {});

// Why the file at path cannot be installed as the live database, or empty when it can. The
// file is a copy of the program's own and may be changed: its journal mode is set to the
// program's, an earlier schema version is upgraded (notice shows what that removes). It must
// pass the header check, pragma integrity_check and be exactly the shipped schema.
QString restoreCopyProblems(const QString &path, const std::function<void(const QString &)> &notice,
                            const std::function<void()> &tick = {});

enum class BackupResult { Done, Failed, Damaged };

// Copies the live database file into folder as BackupFileName, with the connection closed;
// the connection is opened again afterwards. The copy must pass pragma integrity_check before
// it replaces the copy already there (Damaged otherwise, why says the findings). Throws DbError
// when the live file cannot be opened again.
BackupResult backupDatabase(Session &session, const QString &folder, QString *why = nullptr,
                            const std::function<void()> &tick = {});

enum class RestoreResult { Restored, NotProgramDatabase, Failed };

// Replaces the live database file by a copy of source. The source is copied beside the live
// file and the copy is checked (restoreCopyProblems; why says what failed); the live file is
// kept aside until the restored file has opened and passed the open's checks, and comes back
// when anything fails. The connection is closed around the swap and opened again.
RestoreResult restoreDatabase(Session &session, const QString &source, QString *why = nullptr,
                              const std::function<void()> &tick = {});
