#include "domain/admin/backup.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/schemaupgrade.h"
#include "data/session.h"
#include "data/tdemodm.h"
#include "domain/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace
{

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

void closeConnection(Session &session)
{
    session.dm->closeAll();
    session.db->close();
}

} // namespace

bool copyFileSafely(const QString &source, const QString &target, QString *error,
                    const std::function<QString(const QString &)> &check)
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
    bool copied = false;
#ifdef Q_OS_LINUX
    // In the kernel, without a trip of every byte through the program: at the exit the copy of
    // a large file is much of the wait. Where the file systems cannot, the loop below copies.
    const qint64 size = in.size();
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr,
                                            size_t(std::min<qint64>(size - done, 1 << 30)), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && done == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break;
        if (n < 0)
            return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            return fail(error, QStringLiteral("源文件在复制时变短了"));
        done += n;
    }
    copied = done == size;
#endif
    QByteArray chunk;
    while (!copied && !(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return fail(error, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return fail(error, in.errorString());
    if (!out.flush())
        return fail(error, out.errorString());
    // The check reads what was written while the system already writes it out, so the sync
    // after it has less left to wait for.
    if (check) {
        const QString why = check(part);
        if (!why.isEmpty())
            return fail(error, why);
    }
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

QString restoreCopyProblems(const QString &path, const std::function<void(const QString &)> &notice,
                            const std::function<void()> &tick)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("文件不存在");
    const QByteArray name = QFile::encodeName(path);
    sqlite3 *db = nullptr;
    auto closeDb = qScopeGuard([&] { sqlite3_close_v2(db); });
    // A copy saved in write-ahead mode is put into the program's mode; only the copy changes.
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    db = nullptr;
    try {
        checkFileHeader(path);
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        Database::registerFunctions(db);
        const QString problems = integrityProblems(db, tick);
        if (!problems.isEmpty())
            return QStringLiteral("文件已损坏（完整性检查未通过：%1）").arg(problems);
        checkAndUpgrade(db, notice, tick);
    } catch (const DbError &e) {
        return e.text();
    }
    return {};
}

BackupResult backupDatabase(Session &session, const QString &folder, QString *why,
                            const std::function<void()> &tick)
{
    closeConnection(session);
    QDir().mkdir(folder); // it may have gone meanwhile
    QString damage;
    // A copy that fails its check never replaces the one already there.
    const bool ok =
        copyFileSafely(session.databasePath(), QDir(folder).filePath(QLatin1String(BackupFileName)),
                       nullptr, [&](const QString &part) {
                           damage = copyProblems(part, tick);
                           return damage;
                       });
    session.db->open(session.databasePath());
    if (why)
        *why = damage;
    return ok                 ? BackupResult::Done
           : damage.isEmpty() ? BackupResult::Failed
                              : BackupResult::Damaged;
}

RestoreResult restoreDatabase(Session &session, const QString &source, QString *why,
                              const std::function<void()> &tick)
{
    const QString live = session.databasePath();
    const QString incoming = live + QStringLiteral(".restore");
    const QString kept = live + QStringLiteral(".before-restore");
    auto dropIncoming = qScopeGuard([&] { QFile::remove(incoming); });
    // The copy is what gets installed, so the copy is what is checked.
    if (!copyFileSafely(source, incoming))
        return RestoreResult::Failed;
    const QString problems = restoreCopyProblems(
        incoming, [&](const QString &text) { session.prompter->message(text); }, tick);
    if (!problems.isEmpty()) {
        if (why)
            *why = problems;
        return RestoreResult::NotProgramDatabase;
    }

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
    } catch (const DbError &e) {
        if (!renameOver(kept, live))
            dropKept.dismiss(); // the only good copy left: never delete it
        reopenLive();
        if (dynamic_cast<const UnusableDatabase *>(&e) == nullptr)
            return RestoreResult::Failed;
        if (why)
            *why = e.text();
        return RestoreResult::NotProgramDatabase;
    }
    return RestoreResult::Restored;
}
