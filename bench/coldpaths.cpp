// The waits the operator meets once a day or once a session, each beside its raw twin: the
// start from exec to the painted login dialog, "确定" to the usable main window, and the first
// goods pick after login; and the warm goods picks, whose twin searches an index it built
// untimed as the program builds its own. The start runs this program again as a child
// (childMain), so a process, Qt, the fonts and a window are counted on both sides.

#include "app/application.h"
#include "benchsupport.h"
#include "data/passwordhash.h"
#include "platform/modalresult.h"
#include "rawstatement.h"
#include "rawtwins.h"
#include "rawwindows.h"
#include "workingdocument.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace
{

constexpr const char *ChildOurs = "--start-to-login";
constexpr const char *ChildRaw = "--start-to-login-raw";

// Says "painted" on standard output once the first window of the class has been painted, and
// ends the process there: what comes after is not the start.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const char *className) : className_(className) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!seen_ && e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget *>(o)->isWindow() && o->inherits(className_)) {
            seen_ = true;
            // After this paint event and those of the children in the same pass.
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    const char *className_;
    bool seen_ = false;
};

void watchLoginPaint()
{
    qApp->installEventFilter(new FirstPaint("LoginDialog"));
}

// The program itself, as its main() runs it, from a link to this executable in the program
// folder (the folder of the executable is the program's folder).
int startOurs(char *argv0)
{
    qAddPreRoutine(watchLoginPaint);
    char *args[] = {argv0, nullptr};
    int argc = 1;
    return runApplication(argc, args);
}

// The least a Qt program does for the same window: Qt and the program's font, the folder found
// writable and the one-copy lock taken, the file opened with the program's pragmas and functions
// and its start-up checks, the operators listed in a painted login dialog.
int startRaw(int argc, char **argv, const char *databasePath)
{
    QApplication app(argc, argv);
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(databasePath)).path());
    const int lock = ::open((QByteArray(databasePath) + ".lock").constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (::access(folder.constData(), W_OK) != 0 || lock < 0 ||
        ::flock(lock, LOCK_EX | LOCK_NB) != 0)
        return 1;
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPixelSize(12);
    app.setFont(font);
    app.installEventFilter(new FirstPaint("QDialog"));
    QStringList operators;
    RawTwins::startup(QString::fromLocal8Bit(databasePath), &operators);
    const auto dialog = RawWindows::loginDialog(operators);
    return app.exec();
}

// The time from spawning program with its mode to its "painted"; the child is reaped untimed.
bool timeStart(benchmark::State &state, const QString &program, const char *mode,
               const char *argument)
{
    const QByteArray exe = QFile::encodeName(program);
    int fds[2];
    if (pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *args[] = {const_cast<char *>(exe.constData()), const_cast<char *>(mode),
                    const_cast<char *>(argument), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.constData(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string said;
    char buffer[64];
    ssize_t n = 0;
    while (spawned == 0 && said.find('\n') == std::string::npos &&
           (n = read(fds[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, size_t(n));
    state.PauseTiming();
    close(fds[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    state.ResumeTiming();
    if (said != "painted\n") {
        state.SkipWithError("the child ended before its window was painted");
        return false;
    }
    return true;
}

// The program folder's link to this executable, made once: its folder is the program's.
QString programLink()
{
    static const QString link = [] {
        const QString path = program().dir + QStringLiteral("orvane-start");
        QFile::remove(path);
        const QByteArray from = QFile::encodeName(QCoreApplication::applicationFilePath()),
                         to = QFile::encodeName(path);
        if (::link(from.constData(), to.constData()) != 0 &&
            !QFile::copy(QCoreApplication::applicationFilePath(), path))
            throw std::runtime_error("cannot link the program into its folder");
        return path;
    }();
    return link;
}

void startupOurs(benchmark::State &state)
{
    QString exe;
    if (!prepare(state, [&] { exe = programLink(); }))
        return;
    for (auto _ : state)
        if (!timeStart(state, exe, ChildOurs, nullptr))
            break;
}

void startupRaw(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(program().session.databasePath());
    for (auto _ : state)
        if (!timeStart(state, QCoreApplication::applicationFilePath(), ChildRaw, path.constData()))
            break;
}

// Ends a second program with the timer paused, and resumes it: false, with the program's
// messages as the error, when it said anything.
bool endQuietly(benchmark::State &state, std::unique_ptr<StartedProgram> &running)
{
    const QStringList said =
        running ? running->prompter.messages() + running->prompter.errors() : QStringList();
    running.reset();
    state.ResumeTiming();
    if (said.isEmpty())
        return true;
    static std::string text;
    text = said.join(QLatin1Char(' ')).toStdString();
    state.SkipWithError(text.c_str());
    return false;
}

// ---- "确定" to the usable main window --------------------------------------------------------

// The operator takes three seconds over the password after the dialog is painted; the program
// may use them.
void typingPassword()
{
    QElapsedTimer typing;
    typing.start();
    while (typing.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void logInOurs(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<StartedProgram> running;
        bool resumed = false;
        const bool ok = prepare(state, [&] {
            running = std::make_unique<StartedProgram>(
                program().dir, "login.ini", true, [&](QDialog &login) {
                    login.show();
                    named<QComboBox>(&login, "ComboBox1")->setEditText(QStringLiteral("005"));
                    named<QLineEdit>(&login, "Edit1")->setText(BigDatabase::password());
                    QCoreApplication::processEvents();
                    typingPassword();
                    state.ResumeTiming();
                    resumed = true;
                    click(&login, "BitBtn1");
                    return login.result();
                });
            // The constructor shows the main window and paints it.
        });
        if (resumed)
            state.PauseTiming();
        if (!endQuietly(state, running) || !ok)
            break;
    }
}

// The file checked whole on a read-only connection of its own while the password is typed;
// "确定" waits for the check, verifies the password, reads what a new sales document shows (the
// unit list read, not kept) and paints the main window.
void logInRaw(benchmark::State &state)
{
    const QString path = program().session.databasePath();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3 *db = BenchProgram::openRaw(path);
        QStringList operators;
        RawTwins::startup(path, &operators);
        auto login = RawWindows::loginDialog(operators);
        QString checked;
        std::thread check([&] {
            sqlite3 *own = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &own, SQLITE_OPEN_READONLY,
                            nullptr);
            checked = rawScalar(own, "PRAGMA quick_check(10)");
            sqlite3_close(own);
        });
        typingPassword();
        state.ResumeTiming();
        check.join();
        RawStatement hash(db, "select mm from zgxxb where py= ?1");
        const QByteArray who = QByteArrayLiteral("005");
        hash.text(1, who);
        const bool known =
            hash.step() && verifyPassword(QString::fromUtf8(hash.text(0)), BigDatabase::password());
        hash.reset();
        QStringList units, staff;
        {
            RawStatement u(db, "select distinct dw from x_spmcb"), s(db, "select zgxm from zgxxb");
            while (u.step())
                units << QString::fromUtf8(u.text(0));
            while (s.step())
                staff << QString::fromUtf8(s.text(0));
        }
        RawTwins::newSalesDocument(db, Today, true);
        login->hide();
        auto window = RawWindows::mainWindow(units, staff);
        state.PauseTiming();
        window.reset();
        login.reset();
        sqlite3_close(db);
        state.ResumeTiming();
        if (checked != QLatin1String("ok") || !known) {
            state.SkipWithError("the check or the password failed");
            break;
        }
    }
}

// ---- the goods pick ---------------------------------------------------------------------------

// The first pick after login on a program started afresh: the typical name, two seconds after
// the main window is shown.
void firstPickOurs(benchmark::State &state)
{
    qint64 listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<StartedProgram> running;
        if (!prepare(state, [&] {
                running = std::make_unique<StartedProgram>(program().dir, "pick.ini", true);
                QElapsedTimer shown;
                shown.start();
                while (shown.elapsed() < 2000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }))
            break;
        QWidget *tab = named(running->main.get(), SalesSide.tab);
        running->prompter.dialogs.push_back([&](QDialog &d) {
            d.show();
            QCoreApplication::processEvents();
            listed = running->dm.qdcsp.recordCount();
            return int(mrYes);
        });
        state.ResumeTiming();
        const bool ok = prepare(state, [&] {
            named<QLineEdit>(tab, SalesSide.model)->setText(GoodsTyped[0]);
            click(tab, SalesSide.pick);
            QCoreApplication::processEvents();
        });
        state.PauseTiming();
        if (!endQuietly(state, running) || !ok)
            break;
    }
    rows(state, listed);
}

// With no index yet: the search in SQL, its rows listed in a painted window.
void firstPickRaw(benchmark::State &state)
{
    program().db.settleLoading();
    using RawWindows::PickIndex;
    const auto columns = PickIndex::columns(PickIndex::Prices::Sale);
    RawWindows::ListWindow window(columns);
    qint64 listed = 0;
    std::vector<RawWindows::TextRow> found; // the rows the window shows
    for (auto _ : state) {
        window.clear();
        found = RawWindows::searchWithSql(program().raw, GoodsTyped[0]);
        std::vector<const RawWindows::TextRow *> shown;
        for (const auto &r : found)
            shown.push_back(&r);
        // The numbers' columns measured for the rows found.
        window.show(shown, PickIndex::widths(columns, shown));
        listed = qint64(shown.size());
    }
    rows(state, listed);
}

const RawWindows::PickIndex &pickIndex()
{
    static const RawWindows::PickIndex index(program().raw);
    return index;
}

// A pick with the index built untimed: the search, and a new list window painted with the
// price column of the side.
void goodsPickRaw(benchmark::State &state, RawWindows::PickIndex::Prices prices)
{
    program().db.settleLoading();
    const RawWindows::PickIndex &index = pickIndex();
    const auto columns = RawWindows::PickIndex::columns(prices);
    qint64 listed = 0;
    for (auto _ : state) {
        RawWindows::ListWindow window(columns);
        const auto found = index.search(GoodsTyped[state.range(0)]);
        window.show(found, RawWindows::PickIndex::widths(columns, found));
        listed = qint64(found.size());
    }
    rows(state, listed);
}

// A keystroke in the open list window: the search, batch numbers included, the list shown anew
// and painted.
void goodsKeystrokeRaw(benchmark::State &state)
{
    program().db.settleLoading();
    const RawWindows::PickIndex &index = pickIndex();
    const auto columns = RawWindows::PickIndex::columns(RawWindows::PickIndex::Prices::Both);
    RawWindows::ListWindow window(columns);
    qint64 listed = 0;
    for (auto _ : state) {
        const auto found = index.search(GoodsTyped[state.range(0)], true);
        window.show(found, RawWindows::PickIndex::widths(columns, found));
        listed = qint64(found.size());
    }
    rows(state, listed);
}

} // namespace

int childMain(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], ChildOurs) == 0)
        return startOurs(argv[0]);
    if (argc >= 3 && std::strcmp(argv[1], ChildRaw) == 0)
        return startRaw(1, argv, argv[2]);
    return -1;
}

void registerColdPaths()
{
    add({.name = "Startup", .ours = startupOurs, .raw = startupRaw});
    // Seconds of untimed set-up each: one pass per repetition.
    const struct {
        const char *name;
        void (*ours)(benchmark::State &), (*raw)(benchmark::State &);
    } slow[] = {{"LogIn", logInOurs, logInRaw}, {"FirstGoodsPick", firstPickOurs, firstPickRaw}};
    for (const auto &s : slow) {
        registerBench(std::string(s.name) + "/ours", s.ours, false)->Iterations(1);
        registerBench(std::string(s.name) + "/raw", s.raw, false)->Iterations(1);
    }
}

Bench goodsPickTwin(bool sales)
{
    const auto prices =
        sales ? RawWindows::PickIndex::Prices::Sale : RawWindows::PickIndex::Prices::Purchase;
    return [prices](benchmark::State &state) { goodsPickRaw(state, prices); };
}

Bench goodsKeystrokeTwin()
{
    return goodsKeystrokeRaw;
}
