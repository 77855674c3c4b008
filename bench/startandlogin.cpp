// The two waits of a start, timed as the operator meets them:
// - ProcessToLoginWindow: the program started as a process on the large database until its
//   login window has been painted (Qt's own painting log says when); the raw twin is a process
//   of plain Qt and SQLite that opens the same file, reads the operator numbers and paints a
//   dialog with the same controls (bench/rawlogin/).
// - LoginToMainWindow: "确定" pressed 3 s after the login window was painted (the whole-file
//   check runs meanwhile) until the main window is shown, painted and idle; only ours, against
//   its goal.

#include "benchsupport.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace
{

// ---- process start to the painted login window -------------------------------------------------

// Runs command until it reports the paint of the dialog named Formdl; the seconds it took.
double secondsToPaintedLogin(const QString &command, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
    process.setProcessEnvironment(env);
    process.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    process.start(command, arguments);
    QByteArray said;
    bool painted = false;
    while (!painted && process.waitForReadyRead(20000)) {
        said += process.readAllStandardError();
        // The flush of the dialog's window: its pixels have gone to the screen.
        for (const QByteArray &line : said.split('\n'))
            painted = painted || (line.contains("Flushing") && line.contains("Formdl"));
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    process.kill();
    process.waitForFinished();
    if (!painted)
        throw std::runtime_error("no painted login window: " + said.right(400).toStdString());
    return seconds;
}

void processToLogin(benchmark::State &state, const QString &command, const QStringList &arguments)
{
    for (auto _ : state) {
        try {
            state.SetIterationTime(secondsToPaintedLogin(command, arguments));
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    rows(state, 1);
}

// The program file copied into the benchmarks' program folder, which holds the large database:
// the program finds its database beside itself.
QString programInFolder()
{
    const QString copy = program().dir + QStringLiteral("orvane");
    // Copied anew at each run: a copy left by an earlier build would be timed otherwise.
    static bool copied = false;
    if (!copied) {
        QFile::remove(copy);
        copied = true;
        if (!QFile::copy(QStringLiteral(ORVANE_BENCH_PROGRAM), copy))
            throw std::runtime_error("cannot copy the program into the benchmark folder");
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner);
    }
    return copy;
}

// ---- "确定" to the usable main window
// ------------------------------------------------------------

void loginToMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        try {
            StartedProgram run(program().dir, "login.ini", false, false);
            run.prompter.dialogs.push_back([&clock](QDialog &login) {
                login.show();
                // The operator types the password for 3 s after the window was painted.
                QTest::qWait(3000);
                named<QComboBox>(&login, "ComboBox1")->setEditText(QStringLiteral("005"));
                named<QLineEdit>(&login, "Edit1")->setText(BigDatabase::password());
                clock.start();
                click(&login, "BitBtn1");
                return login.result();
            });
            if (!run.main->FormShow())
                throw std::runtime_error("the login did not succeed");
            run.main->show();
            QCoreApplication::processEvents();
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            const QStringList said = run.prompter.messages() + run.prompter.errors();
            if (!said.isEmpty())
                throw std::runtime_error(said.join(QLatin1Char(' ')).toStdString());
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    rows(state, 1);
}

benchmark::internal::Benchmark *registerManual(const std::string &name, const Bench &fn)
{
    return benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
}

} // namespace

void registerStartAndLogin()
{
    registerManual("ProcessToLoginWindow/ours",
                   [](benchmark::State &state) { processToLogin(state, programInFolder(), {}); });
    registerManual("ProcessToLoginWindow/raw", [](benchmark::State &state) {
        processToLogin(state, QStringLiteral(ORVANE_BENCH_RAW_LOGIN),
                       {program().session.databasePath()});
    });
    registerManual("LoginToMainWindow/ours", loginToMainWindow);
}
