// The actions the operator waits for beyond those of benchmarks.cpp, each pressed as the operator
// presses it and beside its raw twin: entering each tab, the save and delete buttons of both
// entry tabs, the purchase goods pick, the summary and the batch statements over a month, a
// year and ten years, the print of a 200-line document, the manual backup and restore, and the
// exit with its automatic copy. Whatever an action changes in the database is undone untimed,
// so every repetition finds the file as the first did.

#include "app/logindialog.h"
#include "benchsupport.h"
#include "data/values.h"
#include "platform/preparedreport.h"
#include "platform/reportpreview.h"
#include "rawactions.h"
#include "rawpages.h"
#include "rawstatement.h"
#include "rawwindows.h"
#include "stock/statuspanels.h"
#include "workingdocument.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

namespace
{

QTabWidget *pages()
{
    return named<QTabWidget>(program().main.get(), "pg1");
}

// The page made current as the operator does it, its start action run (untimed).
QWidget &enterUntimed(const char *sheet)
{
    QWidget &tab = tabSheet(sheet);
    pages()->setCurrentWidget(&tab);
    QCoreApplication::processEvents();
    return tab;
}

// ---- entering each tab ------------------------------------------------------------------------

struct PageEntry {
    const char *key; // the benchmark's name
    const char *sheet;
    RawPass raw; // empty: the page's start action reads nothing, or an entry page's below
    // Set: the twin shows the screens raw reads in these grids of a plain copy of the page.
    std::vector<const char *> grids{};
};

const PageEntry &pageEntry(int i)
{
    static const QDate monthFirst(Today.year(), Today.month(), 1);
    static const PageEntry entries[] = {
        {"sales-entry", "TabSheet1", {}},
        {"sales-line-query",
         "TabSheet2",
         [](sqlite3 *db, const benchmark::State &) {
             return RawTwins::lineQuery(db, From30, Today, false);
         },
         {"DBGrid2"}},
        {"purchase-entry", "TabSheet24", {}},
        {"purchase-line-query",
         "TabSheet25",
         [](sqlite3 *db, const benchmark::State &) {
             return RawTwins::lineQueryOf(db, false, From30, Today, false);
         },
         {"DBGridEh1"}},
        {"summary",
         "TabSheet3",
         [](sqlite3 *db, const benchmark::State &) {
             return RawTwins::summary(db, From30, Today, RawTwins::Rows::Screen,
                                      RawTwins::Totals::Later, true);
         },
         {"dbgrid3", "DBGrid4"}},
        {"sales-analysis", "TabSheet6", {}},
        {"profit", "TabSheet8", {}},
        {"batch-statements", "TabSheet18", {}},
        {"finance",
         "TabSheet19",
         [](sqlite3 *db, const benchmark::State &) {
             return RawTwins::moneyRecords(db, monthFirst, monthFirst.addMonths(1).addDays(-1));
         },
         {"DBGridEh2"}},
        {"catalogues",
         "TabSheet5",
         [](sqlite3 *db, const benchmark::State &) { return RawTwins::catalogues(db); },
         {"DBGrid22", "DBGrid11", "DBGrid20"}},
    };
    return entries[i];
}
constexpr int PageEntries = 10;

// The boxes a page's start action reads, as the start-up presets them (the last 30 days, no
// other filter), and the lists of a page that reads nothing on entry empty, as at start-up: the
// query benchmarks before may have left other periods and their rows there.
void startUpPresets(QWidget &tab, const char *sheet)
{
    DataModule &dm = *program().dm;
    if (std::strcmp(sheet, "TabSheet6") == 0)
        dm.qfx.close();
    else if (std::strcmp(sheet, "TabSheet8") == 0)
        dm.qllcx.close();
    else if (std::strcmp(sheet, "TabSheet18") == 0)
        dm.qdzcx.close();
    const auto set = [&tab](const char *box, const QString &text) {
        named<QLineEdit>(&tab, box)->setText(text);
    };
    const QString from = dateText(From30), to = dateText(Today);
    if (std::strcmp(sheet, "TabSheet2") == 0) {
        set("Edit14", from);
        set("Edit15", to);
        for (const char *box : {"Edit11", "Edit12", "Edit13"})
            set(box, QString());
    } else if (std::strcmp(sheet, "TabSheet25") == 0) {
        set("Edit101", from);
        set("Edit102", to);
        for (const char *box : {"Edit99", "Edit98", "Edit100"})
            set(box, QString());
    } else if (std::strcmp(sheet, "TabSheet3") == 0) {
        set("Edit19", from);
        set("Edit20", to);
        for (const char *box : {"Edit17", "Edit16"})
            set(box, QString());
        named<QRadioButton>(&tab, "rrb2")->setChecked(true);
        named<QRadioButton>(&tab, "rbb1")->setChecked(true);
    }
}

// From a page whose start action reads nothing (the sales analysis, or for that one the
// profit page) to the page, by the operator's click on its tab.
void enterPageOurs(benchmark::State &state, const char *sheet)
{
    QTabWidget *pg1 = pages();
    QWidget *target = &tabSheet(sheet);
    if (!prepare(state, [&] { startUpPresets(*target, sheet); }))
        return;
    const char *from = std::strcmp(sheet, "TabSheet6") == 0 ? "TabSheet8" : "TabSheet6";
    for (auto _ : state) {
        state.PauseTiming();
        enterUntimed(from);
        state.ResumeTiming();
        if (!act(state, [&] { pg1->setCurrentWidget(target); }))
            break;
    }
}

// From another tab to a plain entry page showing a new document: its reads, the page made
// current with the lists, the number, the emptied boxes and grid, painted.
void enterEntryPageRaw(benchmark::State &state, bool sales)
{
    RawWindows::EntryPage &page = RawWindows::EntryPage::of(sales);
    program().db.settleLoading();
    for (auto _ : state) {
        state.PauseTiming();
        page.leave();
        state.ResumeTiming();
        const RawTwins::NewDocument d = RawTwins::readNewDocument(program().raw, sales, Today);
        page.newDocument(d.units, d.staff, d.number);
        rows(state, d.rows);
    }
}

// ---- the save and the delete button of both entry tabs -------------------------------------

// The saved document number taken back untimed: stock, lines, header.
void undoSave(const RawTwins::Header &h, bool sales)
{
    RawTwins::deleteDocument(own(), h.number, sales, Today);
}

qint64 rawSave(sqlite3 *db, const RawTwins::Header &h, bool sales, bool emptyAfter = false)
{
    return sales ? RawTwins::saveSalesDocument(db, h, emptyAfter)
                 : RawTwins::savePurchaseDocument(db, h, emptyAfter);
}

// "保存整张单据" on 20 working lines: the save, then the new document it starts.
void saveButtonOurs(benchmark::State &state)
{
    const EntrySide &side = entrySide(state.range(0));
    QWidget &tab = enterUntimed(side.tab);
    int serial = 300000;
    for (auto _ : state) {
        state.PauseTiming();
        RawTwins::Header h;
        if (!prepare(state, [&] {
                h = workingDocument(++serial, side.sales);
                showInTab(side, h);
            }))
            break;
        state.ResumeTiming();
        if (!act(state, [&] { click(&tab, side.save); }))
            break;
        state.PauseTiming();
        const bool undone = prepare(state, [&] { undoSave(h, side.sales); });
        state.ResumeTiming();
        if (!undone)
            break;
    }
    rows(state, 20);
}

void saveButtonRaw(benchmark::State &state)
{
    const bool sales = state.range(0) == 0;
    RawWindows::EntryPage &page = RawWindows::EntryPage::of(sales);
    int serial = 400000;
    for (auto _ : state) {
        state.PauseTiming();
        RawTwins::Header h;
        if (!prepare(state, [&] {
                h = workingDocument(++serial, sales);
                page.list(own());
            }))
            break;
        state.ResumeTiming();
        rows(state, rawSave(program().raw, h, sales, true));
        const RawTwins::NewDocument d = RawTwins::readNewDocument(program().raw, sales, Today);
        page.newDocument(d.units, d.staff, d.number);
        state.PauseTiming();
        const bool undone = prepare(state, [&] { undoSave(h, sales); });
        state.ResumeTiming();
        if (!undone)
            break;
    }
}

// "删除整张单据" on a saved 20-line document reopened in the tab, answered yes. The delete
// takes the document back itself, so the file is as it was before the untimed save.
void deleteButtonOurs(benchmark::State &state)
{
    const EntrySide &side = entrySide(state.range(0));
    QWidget &tab = enterUntimed(side.tab);
    int serial = 800000;
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare(state, [&] {
                const RawTwins::Header h = workingDocument(++serial, side.sales);
                rawSave(own(), h, side.sales);
                showInTab(side, h);
            }))
            break;
        state.ResumeTiming();
        if (!act(state, [&] {
                program().prompter.answers.push_back(true);
                click(&tab, side.remove);
            }))
            break;
    }
    program().prompter.answers.clear();
    rows(state, 20);
}

// The sales tab shows the next number on an emptied page; the purchase tab starts a new document.
void deleteButtonRaw(benchmark::State &state)
{
    const bool sales = state.range(0) == 0;
    RawWindows::EntryPage &page = RawWindows::EntryPage::of(sales);
    int serial = 600000;
    for (auto _ : state) {
        state.PauseTiming();
        RawTwins::Header h;
        if (!prepare(state, [&] {
                h = workingDocument(++serial, sales);
                rawSave(own(), h, sales);
                page.list(own());
            }))
            break;
        state.ResumeTiming();
        if (sales) {
            QString next;
            rows(state, RawTwins::deleteDocument(program().raw, h.number, sales, Today, &next));
            page.emptied(next);
        } else {
            RawTwins::deleteSavedDocument(program().raw, h.number, sales);
            const RawTwins::NewDocument d = RawTwins::readNewDocument(program().raw, false, Today);
            page.newDocument(d.units, d.staff, d.number);
            rows(state, d.rows);
        }
    }
}

// ---- the goods pick of the purchase tab --------------------------------------------------------

void purchaseGoodsPickOurs(benchmark::State &state)
{
    goodsPick(state, PurchaseSide, enterUntimed(PurchaseSide.tab));
}

// ---- the document summary and the batch statements over a period --------------------------

// "查询" of a query tab after its boxes were set; the last pass's rows are freed untimed (the
// next query frees them timed in the operator's day). The peak memory is the query's own, taken
// on a pass of its own before the timed ones: handing freed memory back to the system before a
// timed pass would make the query fault in pages that the operator's next query reuses.
void periodQuery(benchmark::State &state, QWidget &tab, const char *button, Dataset &list)
{
    list.close();
    MemoryPeak memory;
    memory.start();
    if (!act(state, [&] { click(&tab, button); }))
        return;
    const double peak = memory.mb();
    for (auto _ : state) {
        state.PauseTiming();
        list.close();
        state.ResumeTiming();
        if (!act(state, [&] { click(&tab, button); }))
            break;
    }
    rows(state, list.recordCount());
    state.counters["peak_MB"] = peak;
    list.close();
}

// The summary tab with the outbound headers of the state's period, every party and number.
QWidget &summaryOfPeriod(const benchmark::State &state)
{
    QWidget &tab = page("TabSheet3");
    const Period &p = LinePeriods[state.range(0)];
    named<QRadioButton>(&tab, "rrb2")->setChecked(true);
    named<QRadioButton>(&tab, "rbb1")->setChecked(true);
    named<QLineEdit>(&tab, "Edit17")->clear();
    named<QLineEdit>(&tab, "Edit16")->clear();
    named<QLineEdit>(&tab, "Edit19")->setText(dateText(p.from));
    named<QLineEdit>(&tab, "Edit20")->setText(dateText(p.to));
    return tab;
}

void summaryPeriodOurs(benchmark::State &state)
{
    periodQuery(state, summaryOfPeriod(state), "BitBtn20", program().dm->qdjhz);
}

// Stops the clock when a totals panel paints a text that shown accepts: the sum is on screen
// then, whatever the rest of that turn of the event loop does (the list reading on in the
// background, say), which the raw twin's "list and totals" leaves out as well.
class TotalsPainted : public QObject
{
public:
    TotalsPainted(benchmark::State &state, QLabel *panel, std::function<bool()> shown)
        : state_(state), shown_(std::move(shown))
    {
        panel->installEventFilter(this);
    }
    // The timed action: "查询", then the event loop until the panel has painted the sum.
    bool act(const std::function<void()> &query)
    {
        painted_ = false;
        const bool ok = ::act(state_, [&] {
            query();
            QElapsedTimer waited;
            waited.start();
            while (!painted_) {
                if (waited.elapsed() > 120000)
                    throw std::runtime_error("the totals did not show");
                QCoreApplication::processEvents();
            }
        });
        // A failed action has ended the benchmark with its error, clock and all.
        if (ok)
            state_.ResumeTiming();
        return ok;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted_ && shown_()) {
            state_.PauseTiming();
            painted_ = true;
        }
        return false;
    }

private:
    benchmark::State &state_;
    std::function<bool()> shown_;
    bool painted_ = false;
};

// "查询" until the totals show: they follow the first screen, and the click empties their panel
// at once.
void untilTotalsShow(benchmark::State &state, QWidget &tab, const char *button, QLabel *total)
{
    TotalsPainted painted(state, total, [total] { return !total->text().isEmpty(); });
    for (auto _ : state)
        if (!painted.act([&] { click(&tab, button); }))
            break;
}

void summaryTotalsOurs(benchmark::State &state)
{
    QWidget &tab = summaryOfPeriod(state);
    untilTotalsShow(state, tab, "BitBtn20", named<QLabel>(&tab, "sb3_1"));
    rows(state, program().dm->qdjhz.recordCount());
}

void stockReportTotalsOurs(benchmark::State &state)
{
    QWidget &tab = page("TabSheet7");
    untilTotalsShow(state, tab, "BitBtn38", named<StatusPanels>(&tab, "sbb7")->panel(1));
    rows(state, program().dm->qtj.recordCount());
}

void batchStatementOurs(benchmark::State &state)
{
    QWidget &tab = page("TabSheet18");
    const Period &p = LinePeriods[state.range(0)];
    named<QRadioButton>(&tab, "rbdz1")->setChecked(true);
    named<QLineEdit>(&tab, "ekhmc")->clear();
    named<QLineEdit>(&tab, "edjh")->clear();
    named<QComboBox>(&tab, "cbywy")->setCurrentIndex(-1);
    named<QComboBox>(&tab, "cbywy")->setEditText(QString());
    named<QLineEdit>(&tab, "erq1")->setText(dateText(p.from));
    named<QLineEdit>(&tab, "erq2")->setText(dateText(p.to));
    periodQuery(state, tab, "BitBtn84", program().dm->qdzcx);
}

// ---- the line query's totals on screen -------------------------------------------------------

// The quantity total of the sales lines of a period, as plain SQLite sums it.
double salesQuantity(const Period &p)
{
    RawStatement q(own(), "select total(sl) from x_djmxb where drq>= ?1 and drq< ?2 and djlx= ?3");
    const QByteArray rq0 = (dateText(p.from) + QStringLiteral(" 00:00:00")).toUtf8(),
                     rq1 = (dateText(p.to.addDays(1)) + QStringLiteral(" 00:00:00")).toUtf8(),
                     kind = QByteArrayLiteral("出库单");
    q.text(1, rq0).text(2, rq1).text(3, kind);
    return q.step() ? q.real(0) : 0;
}

// "查询" of the sales line query until its quantity total shows the period's sum: the same as
// the line query while the totals come with the list, the time to the totals once they follow
// it.
void lineQueryTotalsOurs(benchmark::State &state)
{
    QWidget &tab = page("TabSheet2");
    const Period &p = LinePeriods[state.range(0)];
    named<QLineEdit>(&tab, "Edit14")->setText(dateText(p.from));
    named<QLineEdit>(&tab, "Edit15")->setText(dateText(p.to));
    auto *total = named<QLabel>(&tab, "sb2_1");
    double expected = 0;
    if (!prepare(state, [&] { expected = salesQuantity(p); }))
        return;
    const auto shown = [&] {
        bool ok = false;
        const double v = total->text().remove(QLatin1Char(',')).toDouble(&ok);
        return ok && std::abs(v - expected) < 0.01;
    };
    TotalsPainted painted(state, total, shown);
    for (auto _ : state) {
        state.PauseTiming();
        program().dm->qdjcx.close();
        total->clear();
        state.ResumeTiming();
        if (!painted.act([&] { click(&tab, "BitBtn14"); }))
            break;
    }
    rows(state, program().dm->qdjcx.recordCount());
    program().dm->qdjcx.close();
}

// ---- the print of a 200-line sales document -----------------------------------------------

// "打印预览": the header checked and stamped, the page ids, the print buffers, the report laid
// out and its preview shown with every page drawn; with pdf, the preview's export to a PDF
// file too. Nothing is printed.
void printOurs(benchmark::State &state)
{
    QWidget &tab = enterUntimed(SalesSide.tab);
    const bool pdf = state.range(0) == 1;
    const QString file = program().dir + QStringLiteral("print-200.pdf");
    qint64 pages = 0;
    if (!prepare(state, [&] { showInTab(SalesSide, workingDocument(700000, true, 200)); }))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
        const bool ok = act(state, [&] {
            program().prompter.dialogs.push_back([&](QDialog &d) {
                d.show();
                QCoreApplication::processEvents();
                if (auto *preview = qobject_cast<ReportPreview *>(&d))
                    pages = preview->preparedReport().pages.size();
                if (pdf) {
                    program().prompter.paths.push_back(file);
                    named<QAction>(&d, "exportAction")->trigger();
                }
                return 0;
            });
            click(&tab, SalesSide.preview);
            if (pdf && !QFile::exists(file))
                throw std::runtime_error("no PDF was written");
        });
        if (!ok)
            break;
    }
    program().prompter.dialogs.clear();
    program().prompter.paths.clear();
    rows(state, 200);
    state.counters["pages"] = double(pages);
    QFile::remove(file);
    // The next benchmarks find an empty document.
    prepare(state, [&] { click(&tab, "BitBtn9"); });
}

// The same lines read and shown in Qt's own print preview dialog, which gives the same toolbar,
// zoom, navigation and print: every page drawn with plain QPainter on the printer it hands over,
// the pages in view painted. With pdf, every page is drawn into a PDF file too.
void printRaw(benchmark::State &state)
{
    if (!prepare(state, [] { workingDocument(700000, true, 200); }))
        return;
    const bool pdf = state.range(0) == 1;
    const QString file = program().dir + QStringLiteral("print-200-raw.pdf");
    int pages = 0;
    for (auto _ : state) {
        const RawWindows::PrintedDocument doc =
            RawWindows::readWorkingDocument(program().raw, *program().settings);
        pages = RawWindows::printDocument(doc, pdf ? file : QString());
        rows(state, qint64(doc.lines.size()));
    }
    state.counters["pages"] = double(pages);
    QFile::remove(file);
    prepare(state, [] { rawExec(own(), "delete from x_djmxlsb"); });
}

// ---- the manual backup and restore of the whole file --------------------------------------

QString backupCopy()
{
    return program().dir + QStringLiteral("backup/qmrdemo.mdb");
}

// "系统备份与恢复" of the catalogue tab, with its dialog answered by answer.
void backupDialog(const std::function<void(QDialog &)> &answer)
{
    program().prompter.dialogs.push_back([answer](QDialog &d) {
        d.show();
        QCoreApplication::processEvents();
        answer(d);
        return d.result();
    });
    click(&tabSheet("TabSheet5"), "SpeedButton36");
}

// "备份" into the preset folder (the program folder's "backup").
void backupOurs(benchmark::State &state)
{
    for (auto _ : state) {
        if (!act(state, [] {
                backupDialog([](QDialog &d) { click(&d, "spb1"); });
                expectMessage(QStringLiteral("数据备份完毕"));
            }))
            break;
    }
    rows(state, 1);
}

// "恢复" from the backup copy, which holds what the live file holds, answered yes.
void restoreOurs(benchmark::State &state)
{
    if (!QFile::exists(backupCopy()) && !prepare(state, [] {
            QDir().mkpath(program().dir + QStringLiteral("backup"));
            RawTwins::checkedCopy(program().session.databasePath(), backupCopy());
        }))
        return;
    for (auto _ : state) {
        if (!act(state, [] {
                backupDialog([](QDialog &d) {
                    named<QRadioButton>(&d, "rb3")->setChecked(true);
                    named<QLineEdit>(&d, "Edit2")->setText(backupCopy());
                    program().prompter.answers.push_back(true);
                    click(&d, "spb2");
                });
                expectMessage(QStringLiteral("数据已经恢复!"));
            }))
            break;
    }
    program().prompter.answers.clear();
    // The live file is a new one: the raw twins' connections follow it.
    program().reopenRaw();
    rows(state, 1);
}

void restoreRaw(benchmark::State &state)
{
    // A scratch file stands for the live one, which the program holds open.
    const QString live = program().dir + QStringLiteral("restore-raw.mdb");
    if (!prepare(state, [&] {
            if (!QFile::exists(backupCopy())) {
                QDir().mkpath(program().dir + QStringLiteral("backup"));
                RawTwins::checkedCopy(program().session.databasePath(), backupCopy());
            }
            std::filesystem::copy_file(QFile::encodeName(backupCopy()).toStdString(),
                                       QFile::encodeName(live).toStdString(),
                                       std::filesystem::copy_options::overwrite_existing);
        }))
        return;
    for (auto _ : state)
        rows(state, RawTwins::restoreCopy(backupCopy(), live));
    QFile::remove(live);
}

// ---- the exit with the day's first automatic copy ----------------------------------------

QString autoBackupFolder()
{
    return program().dir + QStringLiteral("data");
}

// The main window closed: the question about working lines, the connection closed, the file
// copied into the automatic backup folder and, as the day's first copy, checked whole.
void exitOurs(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<StartedProgram> running;
        if (!prepare(state, [&] {
                running = std::make_unique<StartedProgram>(program().dir, "exit.ini", true);
                QDir(autoBackupFolder()).removeRecursively();
            }))
            break;
        state.ResumeTiming();
        running->main->close();
        state.PauseTiming();
        const QStringList said = running->prompter.messages() + running->prompter.errors();
        const bool copied =
            !QDir(autoBackupFolder()).entryList({QStringLiteral("*qmrdemo.mdb")}).isEmpty();
        running.reset();
        state.ResumeTiming();
        if (!said.isEmpty() || !copied) {
            static std::string text;
            text = said.isEmpty() ? std::string("no automatic copy was written")
                                  : said.join(QLatin1Char(' ')).toStdString();
            state.SkipWithError(text.c_str());
            break;
        }
    }
    QDir(autoBackupFolder()).removeRecursively();
    rows(state, 1);
}

void exitRaw(benchmark::State &state)
{
    const QString folder = program().dir + QStringLiteral("data-raw");
    QDir().mkpath(folder);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        state.ResumeTiming();
        rows(state, RawTwins::checkedCopy(program().session.databasePath(),
                                          folder + QStringLiteral("/2025010510qmrdemo.mdb"),
                                          RawTwins::Check::Quick));
    }
    QDir(folder).removeRecursively();
}

} // namespace

void registerMoreActions()
{
    for (int i = 0; i < PageEntries; ++i) {
        const PageEntry &e = pageEntry(i);
        const std::string name = std::string("EnterTab/") + e.key;
        registerBench(name + "/ours",
                      [sheet = e.sheet](benchmark::State &state) { enterPageOurs(state, sheet); });
        if (!e.grids.empty())
            registerBench(name + "/raw", RawPages::enterPage(e.sheet, e.grids, e.raw));
        else if (e.raw)
            registerBench(name + "/raw", rawLoop(e.raw, program().raw));
        else if (std::strcmp(e.key, "sales-entry") == 0 ||
                 std::strcmp(e.key, "purchase-entry") == 0)
            registerBench(name + "/raw", [sales = e.key[0] == 's'](benchmark::State &state) {
                enterEntryPageRaw(state, sales);
            });
        else // a page that reads nothing: its plain copy made current and painted
            registerBench(name + "/raw",
                          RawPages::enterPage(e.sheet, {}, [](sqlite3 *, const benchmark::State &) {
                              return qint64(0);
                          }));
    }
    add({"PurchaseGoodsPick", purchaseGoodsPickOurs, goodsPickTwin(false), false, "search", 2});
    add({"SaveButton", saveButtonOurs, saveButtonRaw, false, "side", 2});
    add({"DeleteButton", deleteButtonOurs, deleteButtonRaw, false, "side", 2});
    add({"Summary", summaryPeriodOurs, {}, false, "period", 4, 1}, [](sqlite3 *db,
                                                                      const benchmark::State &s) {
        const Period &p = LinePeriods[s.range(0)];
        return RawTwins::summary(db, p.from, p.to, RawTwins::Rows::Screen, RawTwins::Totals::Later);
    });
    add({"SummaryTotals", summaryTotalsOurs, {}, false, "period", 4, 2},
        [](sqlite3 *db, const benchmark::State &s) {
            const Period &p = LinePeriods[s.range(0)];
            return RawTwins::summary(db, p.from, p.to, RawTwins::Rows::Screen,
                                     RawTwins::Totals::WithList);
        });
    add({"StockReportTotals", stockReportTotalsOurs}, [](sqlite3 *db, const benchmark::State &) {
        return RawTwins::stockReport(db, RawTwins::Totals::WithList);
    });
    add({"BatchStatements", batchStatementOurs, {}, false, "period", 4, 1},
        [](sqlite3 *db, const benchmark::State &s) {
            const Period &p = LinePeriods[s.range(0)];
            return RawTwins::lineQuery(db, p.from, p.to, false);
        });
    add({"Print200Lines", printOurs, printRaw, false, "to", 2});
    add({"LineQueryTotals", lineQueryTotalsOurs, {}, false, "period", 4, 2},
        [](sqlite3 *db, const benchmark::State &s) {
            const Period &p = LinePeriods[s.range(0)];
            return RawTwins::lineQuery(db, p.from, p.to);
        });
}

void registerFileCopies()
{
    const QString rawBackup = program().dir + QStringLiteral("backup-raw/qmrdemo.mdb");
    QDir().mkpath(program().dir + QStringLiteral("backup-raw"));
    // Seconds each: no warm-up run.
    add({.name = "Backup", .ours = backupOurs, .warmUp = false},
        [rawBackup](sqlite3 *, const benchmark::State &) {
            return RawTwins::checkedCopy(program().session.databasePath(), rawBackup);
        });
    add({.name = "Restore", .ours = restoreOurs, .raw = restoreRaw, .warmUp = false});
    add({.name = "ExitWithBackup", .ours = exitOurs, .raw = exitRaw, .warmUp = false});
}
