/*
 * Sets up disk faults for tests. When running as root and mounting works, FullDisk and
 * ReadOnlyFolder each mount a small private tmpfs over their folder. Otherwise FullDisk falls back
 * to a FileSizeLimit of zero and ReadOnlyFolder to owner permissions. FileSizeLimit changes the
 * process's RLIMIT_FSIZE soft limit and the SIGXFSZ handler, and its destructor puts both back.
 * Each expectedErrno answers from mounted_, which only the constructor sets, so it already matches
 * the path taken.
 */
#include "diskfaults.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace
{

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// A tmpfs of its own on folder; false where the test may not mount.
bool mountTmpfs(const QString &folder)
{
    // The geteuid test comes first, so a non-root process never tries to mount. The 256k size
    // keeps fill() short: at most 64 pages of 4096 bytes.
    return ::geteuid() == 0 &&
           ::mount("tmpfs", nativePath(folder).constData(), "tmpfs", 0, "size=256k,mode=0700") == 0;
}

void unmount(const QString &folder)
{
    ::umount2(nativePath(folder).constData(), MNT_DETACH);
}

} // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &old_);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    // The handler it replaces is kept for the destructor.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    // Only the soft limit changes; the hard limit keeps its old value.
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

FullDisk::FullDisk(const QString &folder) : folder_(QDir::cleanPath(folder))
{
    QDir().mkpath(folder_);
    mounted_ = mountTmpfs(folder_);
}

FullDisk::~FullDisk()
{
    // The limit is dropped before unmounting, so files can grow again even when the object is
    // destroyed after fill() without free().
    limit_.reset();
    if (mounted_)
        unmount(folder_);
}

void FullDisk::fill()
{
    if (!mounted_) {
        // A limit of 0 applies to the whole process, so any later write that extends any file
        // fails, not just writes under folder_.
        limit_.emplace(0);
        return;
    }
    // Page by page until the file system refuses one more.
    const int fd = ::open(nativePath(folder_ + QStringLiteral("/.filler")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
    static const char page[4096] = {};
    // The loop stops at the first write that returns 0 or -1, which means the tmpfs refused a
    // page. If open failed (fd < 0), the loop does not run.
    while (fd >= 0 && ::write(fd, page, sizeof page) > 0) {
    }
    ::close(fd);
}

void FullDisk::free()
{
    limit_.reset();
    // Deleting the filler gives its pages back to the tmpfs. On the fallback path there is no
    // filler, and resetting the limit alone lifts the fault.
    QFile::remove(folder_ + QStringLiteral("/.filler"));
}

int FullDisk::expectedErrno() const
{
    return mounted_ ? ENOSPC : EFBIG;
}

ReadOnlyFolder::ReadOnlyFolder(const QString &folder) : folder_(QDir::cleanPath(folder))
{
    QDir().mkpath(folder_);
    // Permissions bind a non-root user, so the fault is available from the start; lock() will use
    // permissions because mounted_ stays false.
    if (::geteuid() != 0) {
        available_ = true;
        return;
    }
    mounted_ = mountTmpfs(folder_);
    available_ = mounted_;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted_)
        unmount(folder_);
    else
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ReadOnlyFolder::lock()
{
    if (mounted_) {
        // Remounting read-only keeps the files already placed there readable. If the remount
        // fails, available_ becomes false.
        available_ = ::mount("tmpfs", nativePath(folder_).constData(), "tmpfs",
                             MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        return;
    }
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
    // Someone who ignores permissions would write anyway: the case cannot be shown here.
    available_ = ::access(nativePath(folder_).constData(), W_OK) != 0;
}

int ReadOnlyFolder::expectedErrno() const
{
    return mounted_ ? EROFS : EACCES;
}
