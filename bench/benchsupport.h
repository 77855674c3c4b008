#pragma once
// What every benchmark file shares: the program, its forms' controls by object name, one timed
// action with its messages checked, the memory an action takes, and the registration of an
// action beside its raw twin.
#include "app/tformmain.h"
#include "benchprogram.h"
#include "makebigdb.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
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

inline const QDate Today = BigDatabase::today();
// The presets of the query tabs: the last thirty days.
inline const QDate From30 = Today.addDays(-30);
// A month, a year and ten years of full data.
inline const QDate MonthStart{2024, 12, 1}, MonthEnd{2024, 12, 31};
inline const QDate YearStart{2024, 1, 1}, YearEnd{2024, 12, 31};
inline const QDate TenYearsStart{2015, 1, 1};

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

// Runs one action; an exception, or a message the program showed, ends the benchmark with its
// text. The events are processed, so the grids are painted as the operator sees them.
bool act(benchmark::State &state, const std::function<void()> &action, bool paint = true);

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
    // Runs each with the argument 0 .. variants-1, named so.
    const char *argName = nullptr;
    int variants = 0;
};

// Registers name/ours and name/raw.
void add(const Twins &t);
// The same with the raw twin made of one pass per iteration.
void add(Twins t, const RawPass &pass);
// An action without a raw twin: only name/ours.
void addOurs(const Twins &t);

// The benchmarks of moreactions.cpp.
void registerMoreActions();
