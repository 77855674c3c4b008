#pragma once
// What every benchmark file shares: the program, its forms' controls by object name, one timed
// action with its messages checked, the memory an action takes, and the registration of an
// action beside its raw twin.
#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "benchprogram.h"
#include "makebigdb.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QObject>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <stdexcept>
#include <string>

struct sqlite3;

inline BenchProgram &program()
{
    return BenchProgram::get();
}

// The program's own connection, for the untimed preparation and undoing around an action: its
// writes reach the program's caches as its own do, where a commit of another connection would
// make them load again at the next timed action.
inline sqlite3 *own()
{
    return program().db.handle();
}

inline const QDate Today = BigDatabase::today();
// The presets of the query tabs: the last thirty days.
inline const QDate From30 = Today.addDays(-30);
// A month, a year and ten years of full data.
inline const QDate MonthStart{2024, 12, 1}, MonthEnd{2024, 12, 31};
inline const QDate YearStart{2024, 1, 1}, YearEnd{2024, 12, 31};
inline const QDate TenYearsStart{2015, 1, 1};

// The periods of the queries, by the benchmarks' argument "period".
struct Period {
    QDate from, to;
};
inline const Period LinePeriods[] = {
    {From30, Today}, {MonthStart, MonthEnd}, {YearStart, YearEnd}, {TenYearsStart, Today}};

// What the operator types in the goods box: the search code of a name of average trade
// (左氧氟沙星, about 1 000 batches), or of the busiest name (阿莫西林, several thousand).
inline const QString GoodsTyped[] = {QStringLiteral("zyfsx"), QStringLiteral("amxl")};

// A form's control by its object name, as the operator finds it on screen; a missing name ends
// the benchmark with an error rather than a crash.
template <typename T = QWidget> T *named(const QObject *form, const char *objectName)
{
    T *found = form->findChild<T *>(QString::fromLatin1(objectName));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + objectName);
    return found;
}

// A press of the named button.
inline void click(const QObject *form, const char *button)
{
    named<QAbstractButton>(form, button)->click();
}

// A tab sheet of the main window, by its object name ("TabSheet7").
template <typename T = QWidget> T &tabSheet(const char *name)
{
    return *named<T>(program().main.get(), name);
}

// A page of the main window made current as code does it, without its start action.
template <typename T = QWidget> T &page(const char *name)
{
    T &tab = tabSheet<T>(name);
    program().main->setActivePage(&tab);
    QCoreApplication::processEvents();
    return tab;
}

// Answers the login dialog as operator "005" through its controls; returns its result.
int logInAs005(QDialog &login);

// A second program on the benchmarks' folder and file, with a settings file of its own and the
// clock on the benchmarks' day, built as runApplication() builds it: up to the login dialog
// shown, or with logIn, logged in by answer and the main window shown.
struct StartedProgram {
    explicit StartedProgram(const QString &dir, const char *ini = "startup.ini", bool logIn = false,
                            const std::function<int(QDialog &)> &answer = logInAs005);

    ScriptedPrompter prompter;
    std::unique_ptr<Settings> settings;
    Database db;
    DataModule dm{db};
    Session session;
    std::unique_ptr<LoginDialog> login;
    std::unique_ptr<MainWindow> main;
};

// Runs one action; an exception, or a message the program showed, ends the benchmark with its
// text. The events are processed, so the grids are painted as the operator sees them.
bool act(benchmark::State &state, const std::function<void()> &action, bool paint = true);

// The one message an action ends with ("数据备份完毕"): taken off the record, so act() does not
// count it as a failure. Any other message, or none, throws.
void expectMessage(const QString &text);

// Runs untimed preparation; an exception ends the benchmark with its text.
bool prepare(benchmark::State &state, const std::function<void()> &step);

inline void rows(benchmark::State &state, qint64 n)
{
    state.counters["rows"] = double(n);
}

// The memory an action itself takes: freed memory is handed back to the system and the peak
// resident size reset before it; afterwards, the highest resident size reached during it less
// the resident size before it, in MB.
class MemoryPeak
{
public:
    void start();
    double mb() const;

private:
    double before_ = 0;
};

// ---- registration ------------------------------------------------------------------------------

using Bench = std::function<void(benchmark::State &)>;
// One pass of a raw twin on a connection; returns the rows it read or wrote.
using RawPass = std::function<qint64(sqlite3 *, const benchmark::State &)>;

struct Twins {
    std::string name;
    Bench ours;
    Bench raw{};
    // Also times the raw twin with the program's own "pinyin" collation.
    bool programCollation = false;
    // Runs each with the argument firstVariant .. variants-1, named so.
    const char *argName = nullptr;
    int variants = 0;
    int firstVariant = 0;
    // Runs untimed first: caches loaded again because the raw twin before wrote through its
    // own connection are not counted.
    bool warmUp = true;
};

// Registers one benchmark, timed in milliseconds of real time, with an untimed warm-up run
// unless told otherwise.
benchmark::internal::Benchmark *registerBench(const std::string &name, const Bench &fn,
                                              bool warmUp = true);
// A raw twin made of one pass per iteration on the raw connection.
Bench rawLoop(const RawPass &pass, sqlite3 *db);

// How many repetitions each pair makes (--benchmark_repetitions): set before the registration.
void setPairRounds(int rounds);
// Registers name/ours and name/raw, each repetition of ours followed by one of the twin's.
void add(const Twins &t);
// The same with the raw twin made of one pass per iteration.
void add(Twins t, const RawPass &pass);
// An action without a raw twin: only name/ours.
void addOurs(const Twins &t);

// The benchmarks of moreactions.cpp: the actions that read or undo what they write, and the
// copies of the whole file, which come last (the restore renews the raw twins' connections).
void registerMoreActions();
void registerFileCopies();

// The benchmarks of coldpaths.cpp: the start, the login and the first goods pick.
void registerColdPaths();
// The raw twins of a goods pick of the sales or the purchase tab (a new list window each time)
// and of a keystroke in the open list window, on an index of the batches built untimed.
Bench goodsPickTwin(bool sales);
Bench goodsKeystrokeTwin();
// The start-up children this program runs as: returns their status, or -1 when argv asks for
// none.
int childMain(int argc, char **argv);
