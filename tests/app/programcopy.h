#pragma once
// Real copies of the built program, started in program folders of their own, as a user starts
// them; and what can be seen of them from outside.
#include "fixture.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

// A program folder as installed: the program and, unless told otherwise, a database made from
// the shipped schema. Returns the program's path.
inline QString install(const QString &dir, bool withDatabase = true)
{
    QDir().mkpath(dir);
    const QString program = dir + QStringLiteral("/orvane");
    // A hard link starts as fast as the built program; a copy where links are not possible.
    if (::link(ORVANE_PROGRAM, QFile::encodeName(program).constData()) != 0) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORVANE_PROGRAM), program));
    }
    if (withDatabase)
        makeTestDatabase(dir + QStringLiteral("/qmrDemo.mdb"));
    return program;
}

inline QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The process that holds an flock on the file at path, as the kernel lists it; 0 when none.
// Looking takes no lock, so it never stands in a starting copy's way.
inline qint64 flockHolder(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE <pid> <major>:<minor>:<inode> 0 EOF"; "->" marks a waiter.
        if (f.size() >= 6 && f[1] == "FLOCK" && f[3] == "WRITE" && f[5].endsWith(inode))
            return f[4].toLongLong();
    }
    return 0;
}

// Every file under dir with its bytes and time of change: equal texts mean nothing was written.
inline QString folderState(const QString &dir)
{
    QString out;
    const QDir d(dir);
    for (const QFileInfo &fi : d.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        out += fi.fileName() + QLatin1Char(' ') + fi.lastModified().toString(Qt::ISODateWithMs) +
               QLatin1Char(' ') + QString::fromLatin1(fileHash(fi.filePath()).toHex()) +
               QLatin1Char('\n');
    }
    return out;
}

// One started copy of the program; killed at the end of the test if it still runs. wrapper, when
// given, is the command that starts it (another user's rights).
class Copy
{
public:
    explicit Copy(const QString &program, const QStringList &arguments = {},
                  const QStringList &wrapper = {})
    {
        if (wrapper.isEmpty()) {
            process.setProgram(program);
            process.setArguments(arguments);
        } else {
            process.setProgram(wrapper.first());
            process.setArguments(wrapper.mid(1) + QStringList{program} + arguments);
        }
        process.start();
        EXPECT_TRUE(process.waitForStarted(10000));
    }
    ~Copy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    qint64 pid() const { return process.processId(); }
    bool running() const { return process.state() == QProcess::Running; }
    // Waits until this copy holds the database's lock (it then goes on to its login).
    bool holds(const QString &database)
    {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const qint64 holder = flockHolder(database);
            if (holder != 0 && holder == pid())
                return running();
            if (!running())
                return false;
            QThread::msleep(20);
        }
        return false;
    }
    // Waits until the copy has written text to its standard error; false when it ended first.
    bool says(const QString &text)
    {
        QDeadlineTimer deadline(20000);
        for (;;) {
            stderrText += QString::fromUtf8(process.readAllStandardError());
            if (stderrText.contains(text))
                return true;
            if (!running()) {
                stderrText += QString::fromUtf8(process.readAllStandardError());
                return stderrText.contains(text);
            }
            if (deadline.hasExpired())
                return false;
            process.waitForReadyRead(100);
        }
    }
    // Waits for a copy that ends by itself; its exit code, -1 when it did not end.
    int exitCode()
    {
        if (!process.waitForFinished(20000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }
    QString errorText()
    {
        stderrText += QString::fromUtf8(process.readAllStandardError());
        return stderrText;
    }

    QProcess process;
    QString stderrText;
};
