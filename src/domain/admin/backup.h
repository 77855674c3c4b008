#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Session;

// The name of a manual backup copy inside its folder, and that folder's default, in the program
// folder.
constexpr const char *BackupFileName = "qmrdemo.mdb";
constexpr const char *DefaultBackupFolderName = "backup";

// Why a file of bytes bytes could not be written at path, found by looking at the place after the
// write failed (the folder missing or a file, the path too long, no permission, too little room):
// a few words for the operator.
QString writeFailureReason(const QString &path, qint64 bytes);

// Copies source to target through a temporary file beside target that is renamed over target
// only once the whole copy is written and flushed, so target is never a half file. The copy is
// readable by its owner only, as the database is. check, when given, looks at the finished
// temporary file first: a non-empty answer says why it must not replace target. On failure
// error (if given) says why.
bool copyFileSafely(const QString &source, const QString &target, QString *error = nullptr,
                    const std::function<QString(const QString &)> &check = {});

// Why the file at path cannot be installed as the live database, or empty when it can. The
// file is a copy of the program's own and may be changed: an earlier schema version is upgraded
// (notice shows what that removes). It must pass the header check, pragma integrity_check and be
// exactly the shipped schema.
QString restoreCopyProblems(const QString &path, const std::function<void(const QString &)> &notice,
                            const std::function<void()> &tick = {});

enum class BackupResult { Done, Failed, Damaged };

// Copies the live database file into folder as BackupFileName, with the connection closed;
// the connection is opened again afterwards. The copy must pass pragma integrity_check before
// it replaces the copy already there (Damaged otherwise, why says the findings; Failed: why says
// what kept the copy from being written). Throws DbError when the live file cannot be opened
// again.
BackupResult backupDatabase(Session &session, const QString &folder, QString *why = nullptr,
                            const std::function<void()> &tick = {});

enum class RestoreResult { Restored, NotProgramDatabase, Failed };

// Replaces the live database file by a copy of source, made beside the live one and checked
// (restoreCopyProblems). A source in write-ahead mode is read through SQLite on a read-only
// connection, so the rows still in its -wal file are copied too, and the copy is put in the
// program's journal mode; one in that mode already is copied as its bytes lie while a read-only
// connection holds its lock. The live
// file is kept aside until the restored file has opened and passed the open's checks, and comes
// back when anything fails. The connection is closed around the swap and opened again. Unless
// Restored, why says what failed, and the live file is as it was.
RestoreResult restoreDatabase(Session &session, const QString &source, QString *why = nullptr,
                              const std::function<void()> &tick = {});

enum class LeftoverResult { Nothing, Removed, LiveFilePutBack, PutBackFailed };

// What a restore or backup that was killed left behind, resolved at start before the database is
// opened: a restore that had swapped in its file but not finished gets the former live file back;
// the restore's temporary files beside the database and unfinished backup copies in
// backupFolders are removed. Nothing else is touched. PutBackFailed: the former live file is
// still there under its temporary name and why says why it could not go back.
LeftoverResult resolveInterruptedCopies(Session &session, const QStringList &backupFolders,
                                        QString *why = nullptr);
