#pragma once
#include "data/database.h"
#include "data/datamodule.h"
#include "data/session.h"
#include "data/settings.h"
#include "scriptedprompter.h"

#include <QString>
#include <memory>

class LoginDialog;
class MainWindow;
struct sqlite3;

// The program as the benchmarks use it: a fresh program folder holding a copy of the cached
// large database, the main window shown after operator "005" logged in (scripted prompter, the
// clock fixed on BigDatabase::today()), and a second, plain connection on the same file for the
// raw twins.
class BenchProgram
{
public:
    // Made by start(), after the QApplication; stop() frees it before the QApplication goes.
    static void start();
    static void stop();
    static BenchProgram &get();

    ~BenchProgram();

    QString dir; // the program folder, with a trailing '/'
    ScriptedPrompter prompter;
    std::unique_ptr<Settings> settings;
    Database db;
    std::unique_ptr<DataModule> dm;
    Session session;
    std::unique_ptr<LoginDialog> login;
    std::unique_ptr<MainWindow> main;

    // The raw twins' connection: the program's pragmas and SQL functions, and the "pinyin"
    // collation as the least it can cost.
    sqlite3 *raw = nullptr;
    // The same with the program's own "pinyin" collation: the share of the sorting.
    sqlite3 *rawProgramCollation = nullptr;

    // The customer with the most sales lines in the year before today.
    QString topCustomer;

    // Opens a plain connection on path with the program's pragmas and functions.
    static sqlite3 *openRaw(const QString &path);
    // The raw connections opened again, after the database file was replaced.
    void reopenRaw();

private:
    BenchProgram();
    // The raw twins' collation must sort every name of the data as the program's does.
    void checkSameOrder();
};
