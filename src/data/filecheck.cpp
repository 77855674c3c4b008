#include "data/filecheck.h"

#include "data/database.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <vector>

namespace
{

// Shared by every check; setRetryPause changes it for all of them.
int retryPauseMs = 30000;

// The full checks running now, for writerWaiting().
std::mutex runningMutex;
// Guarded by runningMutex, both here and when a run removes itself.
std::vector<BackgroundFileCheck *> running;

bool damageCode(int code)
{
    // What a read through the whole file meets in a damaged one.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR;
}

} // namespace

void BackgroundFileCheck::setRetryPause(int milliseconds)
{
    retryPauseMs = milliseconds;
}

BackgroundFileCheck::~BackgroundFileCheck()
{
    cancel();
}

void BackgroundFileCheck::start(const QString &path, Depth depth)
{
    // Joins any previous thread first: assigning to a joinable std::thread terminates the program.
    cancel();
    cancel_ = false;
    yield_ = false;
    problems_.clear();
    code_ = 0;
    depth_ = depth;
    // Reset before the thread starts, so waitFor cannot return early on the previous run's
    // outcome.
    outcome_.store(Outcome::Running, std::memory_order_release);
    thread_ = std::thread([this, path, depth] { run(path, depth); });
}

void BackgroundFileCheck::cancel()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        // db_ is read under mutex_, and pass() clears it under the same mutex before closing, so
        // the interrupt never reaches a closed connection.
        cancel_ = true;
        if (sqlite3 *db = db_.load())
            sqlite3_interrupt(db);
    }
    changed_.notify_all();
    thread_.join();
}

bool BackgroundFileCheck::waitFor(int milliseconds)
{
    std::unique_lock lock(mutex_);
    // finish() stores the outcome under mutex_, so a wake-up cannot slip in between the check and
    // the wait.
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                             [this] { return outcome() != Outcome::Running; });
}

void BackgroundFileCheck::writerWaiting()
{
    std::lock_guard lock(runningMutex);
    for (BackgroundFileCheck *check : running)
        check->yieldToWriter();
}

void BackgroundFileCheck::yieldToWriter()
{
    std::lock_guard lock(mutex_);
    // Quick checks and checks that have ended ignore the request.
    if (depth_ != Depth::Full || outcome() != Outcome::Running)
        return;
    yield_ = true;
    if (sqlite3 *db = db_.load())
        sqlite3_interrupt(db);
}

void BackgroundFileCheck::finish(Outcome outcome, int code, const QString &problems)
{
    {
        std::lock_guard lock(mutex_);
        code_ = code;
        problems_ = problems;
        outcome_.store(outcome, std::memory_order_release);
    }
    changed_.notify_all();
}

void BackgroundFileCheck::run(const QString &path, Depth depth)
{
    if (depth == Depth::Full) {
        std::lock_guard lock(runningMutex);
        running.push_back(this);
    }
    // Removes this check from the list on every exit path; erasing an absent entry, as for a quick
    // check, does nothing.
    struct Unlisted {
        BackgroundFileCheck *self;
        ~Unlisted()
        {
            std::lock_guard lock(runningMutex);
            std::erase(running, self);
        }
    } unlisted{this};
    const QByteArray name = QFile::encodeName(path);
    while (!pass(name, depth)) {
        // Stepped aside for a writer: start again once the saves have paused for a while; a
        // save during the pause starts the pause again.
        std::unique_lock lock(mutex_);
        // wait_for returns true when a cancel or a new yield arrives; a yield clears the flag and
        // waits the full pause again. With a 30000 ms pause, a save at 10 s restarts the wait. A
        // timeout leaves the loop and runs another pass.
        do
            yield_ = false;
        while (changed_.wait_for(lock, std::chrono::milliseconds(retryPauseMs), [this] {
            return cancel_.load() || yield_.load();
        }) && !cancel_);
        if (cancel_)
            break;
    }
    // A cancel before any pass finished leaves Running, which is reported as Cancelled.
    if (outcome() == Outcome::Running)
        finish(Outcome::Cancelled);
}

bool BackgroundFileCheck::pass(const QByteArray &name, Depth depth)
{
    if (cancel_)
        return true;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails, so its message is read and the
        // handle closed.
        finish(Outcome::Failed, rc, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close_v2(db);
        return true;
    }
    sqlite3_busy_timeout(db, 5000);
    // The indexes sorted by our collation are checked with it.
    Database::registerFunctions(db);
    {
        std::lock_guard lock(mutex_);
        // Published so that cancel() and yieldToWriter() can interrupt this connection.
        db_ = db;
    }
    const char *sql =
        depth == Depth::Quick ? "PRAGMA quick_check(10)" : "PRAGMA integrity_check(10)";
    sqlite3_stmt *st = nullptr;
    int step = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QStringList found;
    if (step == SQLITE_OK)
        while ((step = sqlite3_step(st)) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    // Read before the connection is closed, which invalidates the handle.
    const int code = sqlite3_extended_errcode(db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    {
        std::lock_guard lock(mutex_);
        db_ = nullptr;
    }
    sqlite3_close_v2(db);

    if (step == SQLITE_DONE) {
        // A clean check returns the single row "ok"; otherwise up to 10 rows describe the
        // problems.
        if (found == QStringList{QStringLiteral("ok")})
            finish(Outcome::Sound);
        else
            finish(Outcome::Damaged, 0, found.join(u'\n'));
        return true;
    }
    if ((step & 0xff) == SQLITE_INTERRUPT || (code & 0xff) == SQLITE_INTERRUPT) {
        // An interrupt ends a cancelled run and any quick check. Only a full check that stepped
        // aside returns false and is retried.
        return cancel_ || depth == Depth::Quick; // run() reports the cancel
    }
    if (damageCode(code))
        finish(Outcome::Damaged, code, message);
    else
        finish(Outcome::Failed, code, message);
    return true;
}
