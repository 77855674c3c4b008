#pragma once
#include <QString>
#include <optional>
#include <sys/resource.h>

// Writes fail once a file grows past a limit (RLIMIT_FSIZE with SIGXFSZ ignored): write()
// fails with EFBIG, as on a full disk. It holds for every file of the test process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_;
    void (*oldHandler_)(int);
};

// A folder (made by the constructor) on a disk that fill() makes full, after the test has put
// its old files there. Run as root where mounting works, it is a small tmpfs of its own, filled
// to the last page (writes fail with ENOSPC); elsewhere no file of the process may grow any more
// after fill() (writes fail with EFBIG).
class FullDisk
{
public:
    explicit FullDisk(const QString &folder);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    QString folder() const { return folder_; }
    void fill();
    // Lifts the fault (the tmpfs stays mounted, its filler is removed).
    void free();
    int expectedErrno() const;

private:
    QString folder_;
    bool mounted_ = false;
    std::optional<FileSizeLimit> limit_;
};

// A folder (made by the constructor) that lock() makes read-only, after the test has put its
// old files there: its permissions for an ordinary user; for root, who ignores them, a tmpfs
// mounted read-only where mounting works. available() is false when neither holds (the test
// then skips).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    QString folder() const { return folder_; }
    void lock();
    bool available() const { return available_; }
    int expectedErrno() const;

private:
    QString folder_;
    bool mounted_ = false;
    bool available_ = false;
};
