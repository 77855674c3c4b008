#include "domain/admin/backup.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/session.h"
#include "data/tdemodm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <filesystem>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Replaces to by from in one step where the file system allows it.
bool renameOver(const QString &from, const QString &to, QString *error = nullptr)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        return fail(error, QString::fromLocal8Bit(ec.message().c_str()));
    return true;
}

// The program's main tables; a file without them is not one of our databases.
const char *const MainTables[] = {"zgxxb",  "x_djmxlsb", "x_djmxb", "x_djhzb",
                                  "x_hkb",  "x_spmcb",   "x_jxcb",  "x_khmcb"};

// The first column of the first row of sql, or an empty text when it fails.
QString firstValue(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

void closeConnection(Session &session)
{
    session.dm->closeAll();
    session.db->close();
}

} // namespace

bool copyFileSafely(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, in.errorString());
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(error, out.errorString());
    auto dropPart = qScopeGuard([&] {
        out.close();
        QFile::remove(part);
    });
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return fail(error, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return fail(error, in.errorString());
    if (!out.flush())
        return fail(error, out.errorString());
#ifdef Q_OS_UNIX
    // On the disk before the rename makes it the copy.
    if (::fsync(out.handle()) != 0)
        return fail(error, QStringLiteral("fsync failed"));
#endif
    out.close();
    if (!renameOver(part, target, error))
        return false;
    dropPart.dismiss();
    return true;
}

bool isProgramDatabase(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto closeDb = qScopeGuard([&] { sqlite3_close_v2(db); });
    if (rc != SQLITE_OK)
        return false;
    if (firstValue(db, "PRAGMA quick_check") != QLatin1String("ok"))
        return false;
    for (const char *table : MainTables) {
        sqlite3_stmt *st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        if (!found)
            return false;
    }
    return true;
}

bool backupDatabase(Session &session, const QString &folder)
{
    closeConnection(session);
    QDir().mkdir(folder); // it may have gone meanwhile
    const bool ok = copyFileSafely(session.databasePath(),
                                   QDir(folder).filePath(QLatin1String(BackupFileName)));
    session.db->open(session.databasePath());
    return ok;
}

RestoreResult restoreDatabase(Session &session, const QString &source)
{
    const QString live = session.databasePath();
    const QString incoming = live + QStringLiteral(".restore");
    const QString kept = live + QStringLiteral(".before-restore");
    auto dropIncoming = qScopeGuard([&] { QFile::remove(incoming); });
    // The copy is what gets installed, so the copy is what is checked.
    if (!copyFileSafely(source, incoming))
        return RestoreResult::Failed;
    if (!isProgramDatabase(incoming))
        return RestoreResult::NotProgramDatabase;

    closeConnection(session);
    auto reopenLive = [&] {
        session.db->open(live);
        return RestoreResult::Failed;
    };
    // A journal beside the live file means another connection is writing it; the journal
    // would also be rolled into the restored file.
    if (QFile::exists(live + QStringLiteral("-journal")) || !copyFileSafely(live, kept))
        return reopenLive();
    auto dropKept = qScopeGuard([&] { QFile::remove(kept); });
    if (!renameOver(incoming, live))
        return reopenLive();
    try {
        session.db->open(live);
    } catch (const DbError &) {
        if (!renameOver(kept, live))
            dropKept.dismiss(); // the only good copy left: never delete it
        return reopenLive();
    }
    return RestoreResult::Restored;
}
