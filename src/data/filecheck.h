#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

// A whole-file check of the database (pragma quick_check or integrity_check) run in a thread of
// its own, on a read-only connection opened in that thread, while the program goes on. It never
// writes, and a check that finds nothing leaves no trace.
class BackgroundFileCheck
{
public:
    enum class Depth {
        Quick, // every page and b-tree: what must pass before the program's first write
        Full,  // also every index against its table: a few times slower
    };
    enum class Outcome {
        Running,
        Sound,
        Damaged,  // problems says what the check found
        Failed,   // the file could not be read through (sqliteCode, problems say why)
        Cancelled // stopped before its end
    };

    BackgroundFileCheck() = default;
    ~BackgroundFileCheck(); // cancels a running check and waits for its thread
    BackgroundFileCheck(const BackgroundFileCheck &) = delete;
    BackgroundFileCheck &operator=(const BackgroundFileCheck &) = delete;

    // Starts the check of the file at path; a check already started is cancelled first.
    void start(const QString &path, Depth depth);
    bool started() const { return thread_.joinable(); }
    Outcome outcome() const { return outcome_.load(std::memory_order_acquire); }
    bool finished() const { return started() && outcome() != Outcome::Running; }
    // Blocks up to milliseconds for the end of the check; true once it has ended.
    bool waitFor(int milliseconds);
    // Stops a running check (it ends as Cancelled) and waits for its thread.
    void cancel();

    // Valid once finished().
    QString problems() const { return problems_; }
    int sqliteCode() const { return code_; }

    // A writer of another connection is waiting: a full check steps aside (it gives up its read
    // lock at once) and starts again after a pause, so a save never waits for it. Safe from any
    // thread.
    void yieldToWriter();
    // The same for every full check running in the process: the program's connection calls it
    // when it finds the file locked.
    static void writerWaiting();
    // How long a full check that stepped aside pauses before it starts again; tests set 0.
    static void setRetryPause(int milliseconds);

private:
    void run(const QString &path, Depth depth);
    // One pass: true when it ran to its end (outcome_ set), false when it stepped aside.
    bool pass(const QByteArray &name, Depth depth);
    void finish(Outcome outcome, int code = 0, const QString &problems = {});

    std::thread thread_;
    std::atomic<Outcome> outcome_{Outcome::Running};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> yield_{false};
    Depth depth_ = Depth::Quick;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<sqlite3 *> db_{nullptr};
    QString problems_;
    int code_ = 0;
};
