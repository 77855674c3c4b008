#include "app/instancelock.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString InstanceLock::lockFilePath(const QString &databasePath)
{
    const QString real = QFileInfo(databasePath).canonicalFilePath();
    return real.isEmpty() ? QString() : real + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(const QString &databasePath)
{
    const QString path = lockFilePath(databasePath);
    if (path.isEmpty())
        return; // no database: opening it reports that
    const QByteArray name = QFile::encodeName(path);
    // Close-on-exec: a program we start (a file manager) must not keep the lock after we end.
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // A folder we cannot write to: SQLite cannot write the database there either.
        std::fprintf(stderr, "cannot open the lock file %s: %s\n", name.constData(),
                     std::strerror(errno));
        return;
    }
    int rc;
    do
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK)
            heldElsewhere_ = true;
        else
            std::fprintf(stderr, "cannot lock %s: %s\n", name.constData(), std::strerror(err));
        return;
    }
    // The holder's process id, for whoever looks at the file; the lock itself is the flock.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd_, pid.constData(), size_t(pid.size()), 0);
    }
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the flock
}
