#pragma once
#include <QString>

// One running copy of the program per database file. Two copies on one file would draw the same
// document numbers and share the one working-line table, so the second is turned away before its
// login. The lock is an flock on a file beside the database's real file: every path to the
// database (a symbolic link to the folder or to the file) meets the same lock, and the kernel
// drops it when the process ends in any way, so a crashed or killed copy never blocks a start.
// SQLite's own locking stays as it is, so tools and the restore can still open the file.
class InstanceLock
{
public:
    // Tries once; the lock is kept until the object is destroyed.
    explicit InstanceLock(const QString &databasePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when another running copy holds this database.
    bool heldElsewhere() const { return heldElsewhere_; }
    bool held() const { return fd_ >= 0; }

    // The lock file of a database; empty when the database file does not exist.
    static QString lockFilePath(const QString &databasePath);

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};
