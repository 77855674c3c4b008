#include "domain/admin/backup.h"

#include "data/database.h"
#include "data/datamodule.h"
#include "data/errors.h"
#include "data/schemaupgrade.h"
#include "data/session.h"
#include "domain/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

// The names a restore gives its files beside the live one: the copy being read from the source,
// the checked copy, and the live file kept until the restored one has opened.
const QString Incoming = QStringLiteral(".restore");
const QString Kept = QStringLiteral(".before-restore");
const QString Unfinished = QStringLiteral(".part");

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
    if (ec) {
        std::fprintf(stderr, "cannot rename %s to %s: %s\n", qPrintable(from), qPrintable(to),
                     ec.message().c_str());
        return fail(error, fileErrorReason(ec.value()));
    }
    return true;
}

void closeConnection(Session &session)
{
    session.dm->closeAll();
    session.db->close();
}

// A database file of ours that is no longer wanted, with the files SQLite keeps beside it.
void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Renames from over the live database file, the one-copy lock passing on to it.
bool installAsLive(Session &session, const QString &from, QString *error)
{
    const auto swap = [&] { return renameOver(from, session.databasePath(), error); };
    if (!session.passInstanceLock)
        return swap();
    bool tried = false;
    if (session.passInstanceLock(from, [&] {
            tried = true;
            return swap();
        }))
        return true;
    if (!tried)
        fail(error, QStringLiteral("不能锁定文件 %1").arg(QDir::toNativeSeparators(from)));
    return false;
}

// Keeps the live file under the name kept as well, for the time of the swap: a second name for
// the same file, which the swap's rename then leaves as the only one. A file system without
// such names (FAT) gets a checked-in copy instead.
bool keepAside(const QString &live, const QString &kept, QString *error)
{
    removeDatabaseFiles(kept);
    if (::link(QFile::encodeName(live).constData(), QFile::encodeName(kept).constData()) == 0)
        return true;
    const int why = errno;
    std::fprintf(stderr, "cannot link %s as %s: %s\n", qPrintable(live), qPrintable(kept),
                 std::strerror(why));
    return copyFileSafely(live, kept, error);
}

// The renames in the folder on the disk too: once the restore says it is done, a power cut
// does not bring the former file back.
void syncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// True when the file's header says write-ahead logging: its main file may lag behind its -wal.
bool writeAheadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(20);
    return h.size() == 20 && h.startsWith(QByteArray("SQLite format 3\0", 16)) && h[18] == 2;
}

QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(double(bytes) / (1 << 20), 0, 'f', 1);
}

// Why reading the source through SQLite (into the copy at part) failed, by SQLite's code.
std::pair<RestoreResult, QString> sourceReadFailure(int code, const QString &source,
                                                    const QString &part, sqlite3 *db)
{
    std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(source), sqlite3_errmsg(db));
    const QString wal = source + QStringLiteral("-wal");
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return {RestoreResult::NotProgramDatabase, QStringLiteral("不是数据库文件")};
    case SQLITE_CORRUPT:
        return {RestoreResult::NotProgramDatabase,
                QStringLiteral("文件已损坏（读取时发现损坏的数据页）")};
    case SQLITE_FULL:
        removeDatabaseFiles(part);
        return {RestoreResult::Failed,
                writeFailureReason(part, QFileInfo(source).size() + QFileInfo(wal).size())};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {RestoreResult::Failed,
                QStringLiteral("所选文件正被其他程序写入，请关闭那个程序后再恢复")};
    default:
        break;
    }
    // A write-ahead file is read together with its -wal, through an index SQLite keeps beside
    // them; a folder that takes no new file leaves the index unmade.
    if (QFileInfo::exists(wal) && !QFileInfo(QFileInfo(source).absolutePath()).isWritable())
        return {RestoreResult::Failed,
                QStringLiteral("所选文件的一部分数据在它旁边的 %1 文件中，要读出这些数据，"
                               "它所在的文件夹必须可以写入。请把 %2 和 %1 一起复制到可以写入的"
                               "文件夹中，再从那里恢复")
                    .arg(QFileInfo(wal).fileName(), QFileInfo(source).fileName())};
    return {RestoreResult::Failed, QStringLiteral("读取所选文件或写入恢复的副本时出错")};
}

// Copies the rollback-journal database at source to target as its bytes lie, by the kernel,
// while a read-only connection holds its shared lock: no writer can change the file meanwhile,
// and a hot journal beside it (a writer that crashed) stops the copy as it stops SQLite's own
// read. The copy is written as target.part, flushed and renamed when whole.
RestoreResult copyLockedFile(const QString &source, const QString &target, QString *why)
{
    const QString part = target + Unfinished;
    sqlite3 *from = nullptr;
    auto closeSource = qScopeGuard([&] { sqlite3_close_v2(from); });
    int rc = sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY,
                             nullptr);
    sqlite3_stmt *st = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(from, 5000);
        rc = sqlite3_exec(from, "BEGIN", nullptr, nullptr, nullptr);
    }
    // The first read takes the lock, which the open transaction keeps until the copy is done.
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(from, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(from);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        const auto [result, reason] = sourceReadFailure(rc, source, part, from);
        if (why)
            *why = reason;
        return result;
    }
    QString error;
    if (!copyFileSafely(source, target, &error)) {
        std::fprintf(stderr, "copying %s to %s failed: %s\n", qPrintable(source),
                     qPrintable(target), qPrintable(error));
        if (why)
            *why = writeFailureReason(part, QFileInfo(source).size());
        return RestoreResult::Failed;
    }
    return RestoreResult::Restored;
}

// Reads every committed row of the database at source, its -wal included, through SQLite on a
// read-only connection (the source stays as it is) into a new file at target, in the program's
// rollback-journal mode. The copy is written as target.part and renamed when whole.
RestoreResult copyWholeDatabase(const QString &source, const QString &target, QString *why,
                                const std::function<void()> &tick)
{
    auto refuse = [&](RestoreResult result, const QString &reason) {
        if (why)
            *why = reason;
        return result;
    };
    // A source in rollback-journal mode is read as it lies, so its header must pass the live
    // file's check; its pages are all in the file, which is then copied whole far faster than
    // SQLite copies it page by page. A write-ahead source's main file may lag behind its -wal:
    // SQLite judges and reads it.
    if (!writeAheadFile(source)) {
        try {
            checkFileHeader(source);
        } catch (const DbError &e) {
            return refuse(RestoreResult::NotProgramDatabase, e.text());
        }
        return copyLockedFile(source, target, why);
    }
    const QString part = target + Unfinished;
    removeDatabaseFiles(part);
    const QByteArray partName = QFile::encodeName(part);
    const qint64 bytes =
        QFileInfo(source).size() + QFileInfo(source + QStringLiteral("-wal")).size();
    // Readable by its owner only, as the database is; SQLite then writes into the empty file.
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return refuse(RestoreResult::Failed, writeFailureReason(part, bytes));
    ::close(fd);
    auto dropPart = qScopeGuard([&] { removeDatabaseFiles(part); });
    sqlite3 *from = nullptr, *to = nullptr;
    auto closeBoth = qScopeGuard([&] {
        sqlite3_close_v2(from);
        sqlite3_close_v2(to);
    });
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        const auto [result, reason] = sourceReadFailure(sqlite3_errcode(from), source, part, from);
        return refuse(result, reason);
    }
    if (sqlite3_open_v2(partName.constData(), &to, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return refuse(RestoreResult::Failed, writeFailureReason(part, bytes));
    sqlite3_busy_timeout(from, 5000);
    sqlite3_backup *copy = sqlite3_backup_init(to, "main", from, "main");
    if (!copy)
        return refuse(RestoreResult::Failed, QString::fromUtf8(sqlite3_errmsg(to)));
    int rc;
    do {
        rc = sqlite3_backup_step(copy, 1024);
        if (tick)
            tick();
    } while (rc == SQLITE_OK);
    sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE) {
        const auto [result, reason] = sourceReadFailure(rc, source, part, to);
        return refuse(result, reason);
    }
    sqlite3_close_v2(from);
    from = nullptr;
    // The copy has the source's journal mode; the program's is the rollback journal.
    QString mode;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(to, "PRAGMA journal_mode=DELETE", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    const bool closed = sqlite3_close(to) == SQLITE_OK;
    to = nullptr;
    if (mode != QLatin1String("delete") || !closed) {
        std::fprintf(stderr, "the restored copy %s stays in journal mode %s\n", qPrintable(part),
                     qPrintable(mode));
        removeDatabaseFiles(part);
        return refuse(RestoreResult::Failed,
                      mode.isEmpty() || !closed
                          ? writeFailureReason(part, bytes)
                          : QStringLiteral("恢复的副本不能转为本程序的日志方式"));
    }
    QString error;
    if (!renameOver(part, target, &error))
        return refuse(RestoreResult::Failed, error);
    dropPart.dismiss();
    return RestoreResult::Restored;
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
    // On the disk before the rename makes it the copy.
    if (::fsync(out.handle()) != 0)
        return fail(error, QStringLiteral("fsync failed"));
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
    try {
        checkFileHeader(path);
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        Database::registerFunctions(db);
        // The check reads the whole file, most of it through the indexes in no order: mapped,
        // its pages are read in place instead of one system call each (SQLite maps it read-only
        // and maps no more than it allows). The writes of an upgrade go through the file again.
        sqlite3_exec(db, "PRAGMA mmap_size=4294967296", nullptr, nullptr, nullptr);
        const QString problems = integrityProblems(db, tick);
        sqlite3_exec(db, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
        if (!problems.isEmpty())
            return QStringLiteral("文件已损坏（完整性检查未通过：%1）").arg(problems);
        checkAndUpgrade(db, notice, tick, true);
    } catch (const DbError &e) {
        return e.text();
    }
    return {};
}

QString writeFailureReason(const QString &path, qint64 bytes)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const QList<QByteArray> parts = name.split('/');
    if (name.size() >= PATH_MAX || std::any_of(parts.begin(), parts.end(), [](const QByteArray &p) {
            return p.size() > NAME_MAX;
        }))
        return QStringLiteral("路径太长（%1 个字符）").arg(path.size());
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("%1 是一个文件夹，不能用作文件名")
            .arg(QDir::toNativeSeparators(target.absoluteFilePath()));
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        // The nearest part of the path that is there says what is wrong with it.
        QString there = folder;
        while (!QFileInfo::exists(there) && QFileInfo(there).absolutePath() != there)
            there = QFileInfo(there).absolutePath();
        if (QFileInfo(there).isDir())
            return QStringLiteral("文件夹 %1 不存在").arg(QDir::toNativeSeparators(folder));
        return QStringLiteral("%1 是一个文件，不是文件夹").arg(QDir::toNativeSeparators(there));
    }
    const QByteArray folderName = QFile::encodeName(folder);
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("不能写入文件夹 %1（%2）")
            .arg(QDir::toNativeSeparators(folder), fileErrorReason(errno));
    struct statvfs disk;
    if (::statvfs(folderName.constData(), &disk) == 0) {
        const qint64 room = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        // A little more than the file itself: the file system's own blocks, SQLite's journal.
        if (room < bytes + (1 << 20))
            return QStringLiteral("磁盘空间不足：文件夹 %1 所在的磁盘只剩 %2，需要约 %3")
                .arg(QDir::toNativeSeparators(folder), megabytes(room), megabytes(bytes));
    }
    return QStringLiteral("读写磁盘时出错");
}

BackupResult backupDatabase(Session &session, const QString &folder, QString *why,
                            const std::function<void()> &tick)
{
    closeConnection(session);
    QDir().mkdir(folder); // it may have gone meanwhile
    const QString target = QDir(folder).filePath(QLatin1String(BackupFileName));
    QString damage, error;
    // A copy that fails its check never replaces the one already there.
    const bool ok =
        copyFileSafely(session.databasePath(), target, &error, [&](const QString &part) {
            damage = copyProblems(part, tick);
            return damage;
        });
    session.db->open(session.databasePath());
    if (ok)
        return BackupResult::Done;
    if (!damage.isEmpty()) {
        if (why)
            *why = damage;
        return BackupResult::Damaged;
    }
    std::fprintf(stderr, "backup to %s failed: %s\n", qPrintable(target), qPrintable(error));
    if (why)
        *why = writeFailureReason(target, QFileInfo(session.databasePath()).size());
    return BackupResult::Failed;
}

RestoreResult restoreDatabase(Session &session, const QString &source, QString *why,
                              const std::function<void()> &tick)
{
    const QString live = session.databasePath();
    const QString incoming = live + Incoming;
    const QString kept = live + Kept;
    auto dropIncoming = qScopeGuard([&] { removeDatabaseFiles(incoming); });
    const RestoreResult read = copyWholeDatabase(source, incoming, why, tick);
    if (read != RestoreResult::Restored)
        return read;
    // The copy is what gets installed, so the copy is what is checked.
    const QString problems = restoreCopyProblems(
        incoming, [&](const QString &text) { session.prompter->message(text); }, tick);
    if (!problems.isEmpty()) {
        if (why)
            *why = problems;
        return RestoreResult::NotProgramDatabase;
    }

    closeConnection(session);
    auto reopenLive = [&](const QString &reason) {
        if (why)
            *why = reason;
        session.db->open(live);
        return RestoreResult::Failed;
    };
    // A journal beside the live file means another connection is writing it; the journal
    // would also be rolled into the restored file.
    const QString journal = live + QStringLiteral("-journal");
    if (QFile::exists(journal))
        return reopenLive(QStringLiteral("数据文件旁有正在写入的日志文件 %1，可能有别的程序正在"
                                         "使用数据文件")
                              .arg(QDir::toNativeSeparators(journal)));
    QString error;
    if (!keepAside(live, kept, &error)) {
        std::fprintf(stderr, "keeping %s failed: %s\n", qPrintable(live), qPrintable(error));
        return reopenLive(writeFailureReason(kept, QFileInfo(live).size()));
    }
    auto dropKept = qScopeGuard([&] { QFile::remove(kept); });
    if (!installAsLive(session, incoming, &error))
        return reopenLive(error);
    syncFolderOf(live);
    try {
        session.db->open(live);
    } catch (const DbError &e) {
        if (!installAsLive(session, kept, nullptr))
            dropKept.dismiss(); // the only good copy left: never delete it
        reopenLive(e.text());
        return dynamic_cast<const UnusableDatabase *>(&e) ? RestoreResult::NotProgramDatabase
                                                          : RestoreResult::Failed;
    }
    return RestoreResult::Restored;
}

LeftoverResult resolveInterruptedCopies(Session &session, const QStringList &backupFolders,
                                        QString *why)
{
    const QString live = session.databasePath();
    const QString incoming = live + Incoming;
    const QString kept = live + Kept;
    LeftoverResult result = LeftoverResult::Nothing;
    // The swap renames the restored file over the live one in one step, which takes the incoming
    // name away: a kept former file without it means the restore swapped but had not finished.
    if (QFileInfo(kept).isFile() && !QFileInfo::exists(incoming)) {
        // A journal beside the live file is the restored file's (a restore never starts beside
        // one); rolled into the former file it would spoil it. Gone first: a kill between the
        // two steps then finds the same state again.
        QFile::remove(live + QStringLiteral("-journal"));
        QString error;
        if (!installAsLive(session, kept, &error)) {
            if (why)
                *why = error;
            return LeftoverResult::PutBackFailed;
        }
        result = LeftoverResult::LiveFilePutBack;
    }
    auto remove = [&](const QString &path) {
        if (QFile::remove(path) && result == LeftoverResult::Nothing)
            result = LeftoverResult::Removed;
    };
    for (const QString &name : {incoming + Unfinished, incoming, kept + Unfinished, kept}) {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            remove(name + QLatin1String(suffix));
    }
    const QString unfinishedCopies = QLatin1Char('*') + QLatin1String(BackupFileName) + Unfinished;
    for (const QString &folder : backupFolders) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({unfinishedCopies}, QDir::Files | QDir::Hidden))
            remove(dir.filePath(name));
    }
    return result;
}
