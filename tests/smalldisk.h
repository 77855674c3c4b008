#pragma once
// Disks that fail for real: a small file system of its own that can be filled, a folder mounted
// read-only. Both need root's right to mount; `mounted` is false otherwise and the test skips.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <sys/mount.h>
#include <sys/statvfs.h>

class SmallDisk
{
public:
    // A tmpfs of size bytes at the folder at (made if missing).
    SmallDisk(const QString &at, qint64 size) : at_(QFile::encodeName(at))
    {
        QDir().mkpath(at);
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0700";
        mounted = ::mount("tmpfs", at_.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(at_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    qint64 room() const
    {
        struct statvfs disk;
        return ::statvfs(at_.constData(), &disk) == 0 ? qint64(disk.f_bavail) * disk.f_frsize : 0;
    }
    // Writes a filler file until only about room bytes are free.
    void fillLeaving(qint64 left)
    {
        QFile filler(QFile::decodeName(at_) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(4096, 'f');
        for (qint64 n = (room() - left) / block.size(); n > 0; --n)
            if (filler.write(block) != block.size())
                break;
    }

    bool mounted = false;

private:
    QByteArray at_;
};

// The folder at, mounted a second time read-only over itself: no one, root included, writes
// there until the end.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &at) : at_(QFile::encodeName(at))
    {
        mounted = ::mount(at_.constData(), at_.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted && ::mount(nullptr, at_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                               nullptr) != 0) {
            ::umount2(at_.constData(), MNT_DETACH);
            mounted = false;
        }
    }
    ~ReadOnlyFolder()
    {
        if (mounted)
            ::umount2(at_.constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool mounted = false;

private:
    QByteArray at_;
};
