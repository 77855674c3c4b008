#pragma once
#include <QString>
#include <functional>

// One running copy of the program per database file. Two copies on one file would draw the same
// document numbers and share the one working-line table, so the second is turned away before its
// login. The lock is an flock on the database file itself: every path to it (a symbolic or hard
// link, a bind mount, another program folder's link) reaches the same file and so the same lock,
// and the kernel drops it when the process ends in any way, so a crashed or killed copy never
// blocks a start. flock is apart from the record locks SQLite takes, so tools and the program's
// own connections open the file as before. The descriptor is closed only while no connection of
// this process is open on the file: closing any descriptor of a file drops the record locks the
// process holds on it.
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
    // Why the lock could not be taken when the file exists and no other copy holds it (errno);
    // 0 otherwise.
    int failure() const { return failure_; }

    // Takes the lock on the file at path, then runs swap, which renames that file over the
    // database file. The former file's lock is let go only after swap succeeded, so the database
    // file is never without its lock. False, with the lock where it was, when the new file
    // cannot be locked or swap fails.
    bool moveTo(const QString &path, const std::function<bool()> &swap);

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    int failure_ = 0;
};
