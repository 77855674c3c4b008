#pragma once
#include <QString>
#include <stdexcept>

// An error the operator sees in the application's error box: a database failure, a text that is
// not a number or a date. Handlers let it propagate to the guard that wraps every handler.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

class DbError : public AppError {
public:
    using AppError::AppError;
};
