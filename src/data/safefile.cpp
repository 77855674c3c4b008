#include "data/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Bytes are handed to the file system in pieces of this size, as a buffered file would.
constexpr qsizetype BufferSize = 64 * 1024;

// The file that is really replaced: a symbolic link stays and its target gets the new bytes.
QString realTarget(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isSymLink())
        return path;
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.symLinkTarget() : canonical;
}

} // namespace

QString fileFaultText(int errnoCode)
{
    switch (errnoCode) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足。请清理出磁盘空间，或换一个有空间的磁盘后再试。");
    case EFBIG:
        return QStringLiteral("文件超过了系统或磁盘允许的大小。请换一个磁盘或文件夹后再试。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入这个文件或文件夹的权限。请换一个文件夹，或请管理员给这个"
                              "文件夹写入权限后再试。");
    case EROFS:
        return QStringLiteral("磁盘是只读的。请换一个可以写入的磁盘或文件夹后再试。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在。请选择一个存在的文件夹后再试。");
    case EISDIR:
        return QStringLiteral("已经有一个同名的文件夹。请换一个文件名后再试。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名或路径太长。请换一个短一些的文件名或文件夹后再试。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被其他程序使用。请关闭使用它的程序后再试。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("同时打开的文件太多。请关闭一些程序后再试。");
    case EIO:
        return QStringLiteral("读写磁盘时出错。请检查磁盘或存储设备是否正常，然后再试。");
    default:
        return QStringLiteral("写入文件时出错（错误号 %1）。请检查磁盘和文件夹后再试。")
            .arg(errnoCode);
    }
}

SafeFile::SafeFile(const QString &path) : path_(path) {}

SafeFile::~SafeFile()
{
    cancel();
}

bool SafeFile::fail(int code, const char *step)
{
    code_ = code;
    std::fprintf(stderr, "%s %s: %s\n", step, qPrintable(path_), std::strerror(code));
    setErrorString(fileFaultText(code));
    // Still open, so that the writer's further writes fail quietly.
    dropTemp();
    return false;
}

void SafeFile::dropTemp()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
        temp_.clear();
    }
    buffer_.clear();
}

bool SafeFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly))
        return false;
    code_ = 0;
    written_ = 0;
    // Hidden and beside the target, so the rename stays on one file system; mkstemp makes it
    // readable by its owner only.
    const QFileInfo target(realTarget(path_));
    // A file its owner made read-only is not replaced behind the owner's back.
    const QByteArray existing = QFile::encodeName(target.absoluteFilePath());
    if (target.exists() && ::access(existing.constData(), W_OK) != 0)
        return fail(errno, "open");
    temp_ = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                              QStringLiteral(".XXXXXX"));
    fd_ = ::mkstemp(temp_.data());
    if (fd_ < 0) {
        const int code = errno;
        temp_.clear();
        return fail(code, "create");
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

bool SafeFile::writeOut()
{
    const char *p = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno, "write");
        }
        if (n == 0)
            return fail(EIO, "write");
        p += n;
        left -= n;
        written_ += n;
    }
    buffer_.clear();
    return true;
}

qint64 SafeFile::writeData(const char *data, qint64 len)
{
    if (fd_ < 0)
        return -1;
    buffer_.append(data, qsizetype(len));
    if (buffer_.size() >= BufferSize && !writeOut())
        return -1;
    return len;
}

bool SafeFile::commit()
{
    if (fd_ < 0) {
        if (code_ == 0)
            setErrorString(fileFaultText(EIO)); // never opened
        return false;
    }
    if (!writeOut())
        return false;
    if (::fsync(fd_) != 0)
        return fail(errno, "fsync");
    // The file system must say the file holds every byte written.
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return fail(errno, "stat");
    if (st.st_size != written_)
        return fail(EIO, "size check of");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(errno, "close");
    const QByteArray target = QFile::encodeName(realTarget(path_));
    if (::rename(temp_.constData(), target.constData()) != 0)
        return fail(errno, "rename");
    temp_.clear();
    cancel();
    // The rename itself on the disk too; the file is already whole, so a failure here changes
    // nothing the operator could act on.
    const QByteArray folder =
        QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void SafeFile::cancel()
{
    dropTemp();
    if (isOpen())
        QIODevice::close();
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    SafeFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}
