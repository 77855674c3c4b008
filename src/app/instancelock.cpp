#include "app/instancelock.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

struct Attempt {
    int fd = -1;   // the locked file, or -1
    int error = 0; // errno of the failure; EWOULDBLOCK: another holder
};

Attempt lockFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        // Close-on-exec: a program we start (a file manager) must not keep the lock after we end.
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {-1, errno};
        int rc;
        do
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int err = errno;
            ::close(fd);
            return {-1, err};
        }
        // Between the open and the lock a running copy's restore may have renamed its new file
        // over the name: the lock must be on the file the name holds now.
        struct stat locked, named;
        if (::fstat(fd, &locked) != 0) {
            const int err = errno;
            ::close(fd);
            return {-1, err};
        }
        const bool same = ::stat(name.constData(), &named) == 0 && named.st_dev == locked.st_dev &&
                          named.st_ino == locked.st_ino;
        if (same)
            return {fd, 0};
        ::close(fd);
    }
}

} // namespace

InstanceLock::InstanceLock(const QString &databasePath)
{
    const Attempt a = lockFile(databasePath);
    fd_ = a.fd;
    if (a.error == EWOULDBLOCK)
        heldElsewhere_ = true;
    else if (a.error != 0 && a.error != ENOENT) // no database: opening it reports that
        failure_ = a.error;
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the flock
}

bool InstanceLock::moveTo(const QString &path, const std::function<bool()> &swap)
{
    const Attempt next = lockFile(path);
    if (next.fd < 0)
        return false;
    if (!swap()) {
        ::close(next.fd);
        return false;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = next.fd;
    return true;
}
