#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The operator rows as the login dialog meets them.

// Every operator number (py), in entry order.
QStringList operatorCodes(Database &db);

// The staff row that logs in.
struct LoginOperator {
    QString code;      // py, as stored
    QString name;      // zgxm
    QString salesOnly; // jqx, as stored
};

// The first row of that number, as stored, whose password hash matches; none when no row does.
std::optional<LoginOperator> findLogin(Database &db, const QString &code, const QString &password);
