#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class Database;
class DataModule;
class Settings;
class Prompter;

// The state the forms share for one run: the connection and its datasets, the settings, the
// logged-in operator, the clock and the program folder. Passed to whoever needs it.
class Session
{
public:
    Database *db = nullptr;
    DataModule *dm = nullptr;
    Settings *settings = nullptr;
    Prompter *prompter = nullptr;

    QString programDir; // with a trailing '/'

    QString CurrentOperatorCode;
    QString CurrentOperatorName;
    bool LoginSucceeded = false;
    // The iid of the row last clicked in a grid that records it (sales lines, sales line query,
    // summary headers, archived statement rows); entering the sales line query finds it again.
    qint64 CurrentRowIid = 0;
    bool PickSuppliers = false; // true: the party pick list lists "供应商", false: "客户"

    // Runs swap, which renames the file at path over the database file, with the one-copy lock
    // passed on to that file; set by the start-up (without it swap simply runs).
    std::function<bool(const QString &path, const std::function<bool()> &swap)> passInstanceLock;

    // The clock; tests set a fixed one.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    QDateTime now() const { return clock(); }
    QDate today() const { return clock().date(); }

    // The database file: always this one name, also for the automatic backup.
    static constexpr const char *DatabaseFileName = "qmrDemo.mdb";
    QString databasePath() const { return programDir + QLatin1String(DatabaseFileName); }
};
