#include "benchsupport.h"
#include "app/application.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <malloc.h>
#include <utility>
#include <vector>

StartedProgram::StartedProgram(const QString &dir, const char *ini, bool logIn,
                               const std::function<int(QDialog &)> &answer)
{
    session.programDir = dir;
    session.clock = [] { return QDateTime(Today, QTime(10, 30)); };
    settings = std::make_unique<Settings>(dir + QLatin1String(ini));
    session.settings = settings.get();
    session.prompter = &prompter;
    session.db = &db;
    session.dm = &dm;
    login = std::make_unique<LoginDialog>(session);
    if (logIn) {
        prompter.dialogs.push_back(answer);
        main = logInToMainWindow(session, *login);
        if (!main)
            throw std::runtime_error("the second program did not start");
        main->show();
    } else {
        if (!login->onShow())
            throw std::runtime_error("the database did not open");
        login->show();
    }
    QCoreApplication::processEvents();
}

bool act(benchmark::State &state, const std::function<void()> &action, bool paint)
{
    ScriptedPrompter &prompter = program().prompter;
    prompter.clear();
    try {
        action();
        if (paint)
            QCoreApplication::processEvents();
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return false;
    }
    QStringList said = prompter.messages() + prompter.errors();
    if (!said.isEmpty()) {
        static std::string text;
        text = said.join(QLatin1Char(' ')).toStdString();
        state.SkipWithError(text.c_str());
        return false;
    }
    return true;
}

void expectMessage(const QString &text)
{
    ScriptedPrompter &prompter = program().prompter;
    const QStringList said = prompter.messages() + prompter.errors();
    if (said != QStringList{text})
        throw std::runtime_error("expected \"" + text.toStdString() + "\", the program said: " +
                                 said.join(QLatin1Char(' ')).toStdString());
    prompter.clear();
}

int logInAs005(QDialog &login)
{
    named<QComboBox>(&login, "ComboBox1")->setEditText(QStringLiteral("005"));
    named<QLineEdit>(&login, "Edit1")->setText(BigDatabase::password());
    click(&login, "BitBtn1");
    return login.result();
}

bool prepare(benchmark::State &state, const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        static std::string text;
        text = e.what();
        state.SkipWithError(text.c_str());
        return false;
    }
    return true;
}

namespace
{

// A line of /proc/self/status ("VmHWM", "VmRSS") in MB.
double statusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

void MemoryPeak::start()
{
    // Memory freed by earlier actions would otherwise be reused unseen, or counted as theirs.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // the peak resident size starts again from the current one
    before_ = statusMb("VmRSS");
}

double MemoryPeak::mb() const
{
    return std::max(0.0, statusMb("VmHWM") - before_);
}

// ---- registration ------------------------------------------------------------------------------

namespace
{

int pairRounds = 1;

void registerOne(const std::string &name, const Bench &fn, const Twins &t)
{
    auto *b = registerBench(name, fn, t.warmUp);
    if (t.variants > 0)
        b->ArgName(t.argName)->DenseRange(t.firstVariant, t.variants - 1);
}

// The sides of a pair, registered so that each repetition of ours is followed at once by one of
// each twin: other work on the machine (a build, another program reading its files) slows an
// action by up to half for seconds at a time, and with all of ours' repetitions before all of the
// twin's such a spell fell on one side only. The copies of the whole file, seconds each, keep
// their order: a restore renews the twins' connections.
void registerSides(const Twins &t, const std::vector<std::pair<std::string, Bench>> &sides)
{
    if (!t.warmUp) {
        for (const auto &[name, fn] : sides)
            registerOne(name, fn, t);
        return;
    }
    const int first = t.variants > 0 ? t.firstVariant : 0;
    const int last = t.variants > 0 ? t.variants - 1 : 0;
    for (int variant = first; variant <= last; ++variant)
        for (int round = 0; round < pairRounds; ++round)
            for (const auto &[name, fn] : sides) {
                auto *b = registerBench(name, fn, true)->Repetitions(1);
                if (t.variants > 0)
                    b->ArgName(t.argName)->Arg(variant);
            }
}

} // namespace

void setPairRounds(int rounds)
{
    pairRounds = std::max(1, rounds);
}

benchmark::internal::Benchmark *registerBench(const std::string &name, const Bench &fn, bool warmUp)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), fn)
                  ->Unit(benchmark::kMillisecond)
                  ->UseRealTime();
    if (warmUp)
        b->MinWarmUpTime(0.01);
    return b;
}

Bench rawLoop(const RawPass &pass, sqlite3 *db)
{
    return [pass, db](benchmark::State &state) {
        // A list the program still reads in the background holds a read lock that would keep a
        // raw twin from writing.
        program().db.settleLoading();
        for (auto _ : state)
            rows(state, pass(db, state));
    };
}

namespace
{

// Each of our actions starts on an idle program: a list an earlier benchmark left loading in
// the background would otherwise be read during this one's first passes.
Bench idleFirst(const Bench &ours)
{
    return [ours](benchmark::State &state) {
        program().db.settleLoading();
        ours(state);
    };
}

} // namespace

void add(const Twins &t)
{
    registerSides(t, {{t.name + "/ours", idleFirst(t.ours)}, {t.name + "/raw", t.raw}});
}

void add(Twins t, const RawPass &pass)
{
    t.raw = rawLoop(pass, program().raw);
    std::vector<std::pair<std::string, Bench>> sides{{t.name + "/ours", idleFirst(t.ours)},
                                                     {t.name + "/raw", t.raw}};
    if (t.programCollation)
        sides.emplace_back(t.name + "/raw_program_collation",
                           rawLoop(pass, program().rawProgramCollation));
    registerSides(t, sides);
}

void addOurs(const Twins &t)
{
    registerOne(t.name + "/ours", idleFirst(t.ours), t);
}
