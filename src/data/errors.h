#pragma once
#include <QString>
#include <stdexcept>

// An error the operator sees in the application's error box: a database failure, a text that is
// not a number or a date. Handlers let it propagate to the guard that wraps every handler.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// What the operator is told when the database file cannot be used as asked (locked, disk full,
// read-only, read or write failed, damaged), by SQLite's result code; empty for other failures.
QString storageFaultMessage(int sqliteCode);

// What a failed file operation's errno means, in a few words for the operator ("磁盘已满").
QString fileErrorReason(int errnoValue);

class DbError : public AppError
{
public:
    using AppError::AppError;
    // A failure SQLite reported: its extended result code and the technical text (SQLite's
    // message and the statement). A fault of the file or the disk reads as a short message for
    // the operator; any other failure shows the technical text.
    DbError(int sqliteCode, const QString &technical);

    int sqliteCode() const { return code_; } // 0 when the error is not SQLite's
    // SQLite's message and the statement; the shown text for the program's own errors.
    QString technical() const { return technical_.isEmpty() ? text() : technical_; }
    bool storageFault() const { return !storageFaultMessage(code_).isEmpty(); }

private:
    int code_ = 0;
    QString technical_;
};
