#include "benchprogram.h"

#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "benchsupport.h"
#include "fastpinyin.h"
#include "makebigdb.h"
#include "rawstatement.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>

namespace
{

std::unique_ptr<BenchProgram> instance;

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QString &f : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f));
}

} // namespace

void BenchProgram::start()
{
    instance.reset(new BenchProgram);
}

void BenchProgram::stop()
{
    instance.reset();
}

BenchProgram &BenchProgram::get()
{
    return *instance;
}

sqlite3 *BenchProgram::openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    // Each connection is used by one thread at a time, as the program's own: no mutex, as its.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    rawExec(db, "PRAGMA foreign_keys=OFF; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    // Waits as the program's connection waits: the day's check of the file steps aside.
    Database::waitWhenBusy(db);
    Database::registerFunctions(db);
    return db;
}

BenchProgram::BenchProgram()
{
    const QString cache = BigDatabase::cached(QStringLiteral(ORVANE_BENCH_DIR),
                                              QStringLiteral(ORVANE_SOURCE_DIR "/db/schema.sql"));

    // A fresh folder each run: the write benchmarks add documents to their copy only.
    QDir folder(QStringLiteral(ORVANE_BENCH_DIR "/bench-program"));
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    dir = folder.absolutePath() + QLatin1Char('/');
    copyFolder(QStringLiteral(ORVANE_SOURCE_DIR "/report"), dir + QStringLiteral("report"));
    QElapsedTimer t;
    t.start();
    if (!QFile::copy(cache, dir + QLatin1String(Session::DatabaseFileName)))
        throw std::runtime_error("cannot copy " + cache.toStdString());
    std::fprintf(stderr, "Copied the large database into %s (%.1f s)\n", qPrintable(dir),
                 t.elapsed() / 1000.0);

    session.programDir = dir;
    session.clock = [] { return QDateTime(BigDatabase::today(), QTime(10, 30)); };
    settings = std::make_unique<Settings>(dir + QStringLiteral("orvane.ini"));
    dm = std::make_unique<DataModule>(db);
    session.db = &db;
    session.dm = dm.get();
    session.settings = settings.get();
    session.prompter = &prompter;

    // The day's whole check of the file would start half a minute after this login and hold a
    // read lock for seconds: the raw twins' writes would wait on it, and every action timed
    // meanwhile would share the machine with it.
    MainWindow::setDailyCheckDelay(std::numeric_limits<int>::max());
    login = std::make_unique<LoginDialog>(session);
    main = std::make_unique<MainWindow>(session, *login);
    prompter.dialogs.push_back(logInAs005);
    if (!main->onShow())
        throw std::runtime_error("the login failed: " +
                                 prompter.messages().join(' ').toStdString());
    main->show();
    QTest::qWait(600); // the window maximises itself after half a second
    const QStringList said = prompter.messages() + prompter.errors();
    if (!said.isEmpty())
        throw std::runtime_error("start-up said: " + said.join(' ').toStdString());
    prompter.clear();

    reopenRaw();
    checkSameOrder();
    RawStatement top(raw, "select khmc, count(*) as n from x_djmxb where djlx= ?1 and drq>= ?2 "
                          "and drq< ?3 group by khmc order by n desc limit 1");
    const QByteArray kind = QByteArrayLiteral("出库单");
    const QByteArray from = QByteArrayLiteral("2024-01-01 00:00:00");
    const QByteArray to = QByteArrayLiteral("2025-01-01 00:00:00");
    top.text(1, kind).text(2, from).text(3, to);
    if (top.step())
        topCustomer = QString::fromUtf8(top.text(0));
}

void BenchProgram::reopenRaw()
{
    sqlite3_close(raw);
    sqlite3_close(rawProgramCollation);
    raw = rawProgramCollation = nullptr;
    raw = openRaw(session.databasePath());
    registerFastPinyinCollation(raw);
    rawProgramCollation = openRaw(session.databasePath());
}

void BenchProgram::checkSameOrder()
{
    const char *names = "select spmc from x_spmcb union select xhgg from x_spmcb union select "
                        "khmc from x_khmcb union select sccj from x_sccjb union select zgxm from "
                        "zgxxb order by 1 collate pinyin";
    RawStatement fast(raw, names), slow(rawProgramCollation, names);
    while (fast.step()) {
        if (!slow.step() || fast.text(0) != slow.text(0))
            throw std::runtime_error("the fast pinyin collation sorts otherwise");
    }
    if (slow.step())
        throw std::runtime_error("the fast pinyin collation sorts otherwise");
}

BenchProgram::~BenchProgram()
{
    sqlite3_close(raw);
    sqlite3_close(rawProgramCollation);
    main.reset();
    login.reset();
    dm.reset();
    db.close();
}
