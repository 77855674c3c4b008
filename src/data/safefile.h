#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file the program writes (settings, exports, templates) is replaced whole or not at all:
//     SafeFile f(path);
//     if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
//         show(f.errorString()); // the old file is as it was
// The bytes go to a new file beside the target, readable by its owner only. commit() writes
// what is buffered, syncs the file to the disk, checks that it holds every byte written and only
// then renames it over the target (a symbolic link's target is replaced, the link kept). Any
// failure, or destruction without commit(), removes the new file and leaves the target alone.
// QSaveFile is not enough: its commit() reports success when the bytes it buffered cannot be
// written at the close (a full disk), and the empty file replaces the old one.
class SafeFile : public QIODevice
{
public:
    explicit SafeFile(const QString &path);
    ~SafeFile() override;
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    // Write-only; creates the new file.
    bool open(OpenMode mode) override;
    bool commit();
    // Drops the new file; the target stays as it was.
    void cancel();

    // Written front to back only: a writer that seeks back learns that it cannot.
    bool isSequential() const override { return true; }
    QString fileName() const { return path_; }
    // After a failure: the errno of the failed step (errorString() is the operator's text, the
    // technical one has gone to standard error).
    int failureCode() const { return code_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool writeOut();
    bool fail(int code, const char *step);
    void dropTemp();

    QString path_;
    QByteArray temp_; // the new file, in the file system's encoding
    int fd_ = -1;
    QByteArray buffer_;
    qint64 written_ = 0; // bytes handed to the file system
    int code_ = 0;
};

// Replaces path by bytes through a SafeFile. False, with the operator's text in *error (when
// given), when anything failed; the old file is then as it was.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// What a failed file operation with this errno means to the operator and what to do about it,
// in Chinese, as one sentence pair ("磁盘空间不足。请……").
QString fileFaultText(int errnoCode);
