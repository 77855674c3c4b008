// The actions an operator waits for, timed on the large database, each beside its raw twin: the
// same rows read or written in plain SQLite (rawtwins.h). "rows" is what the action listed or
// wrote, so each pair can be checked to do the same work.
//
//     cmake -S . -B build -DORVANE_BENCHMARKS=ON && cmake --build build --target orvane_bench
//     build/orvane_bench [--benchmark_filter=StockReport]

#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "app/tabsheets.h"
#include "benchprogram.h"
#include "benchsupport.h"
#include "data/values.h"
#include "domain/accounts/reconciliation.h"
#include "domain/documents/posting.h"
#include "makebigdb.h"
#include "masterdata/goodspickdialog.h"
#include "rawactions.h"
#include "rawpages.h"
#include "rawstatement.h"
#include "rawtwins.h"
#include "rawwindows.h"
#include "workingdocument.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QTabWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sqlite3.h>

namespace
{

// ---- the goods pick ---------------------------------------------------------------------------

void goodsPickOurs(benchmark::State &state)
{
    goodsPick(state, SalesSide, page(SalesSide.tab));
}

// One keystroke in the open pick list: the search runs on every change of its box.
void goodsKeystrokeOurs(benchmark::State &state)
{
    GoodsPickDialog dialog(program().session, program().main.get());
    dialog.show();
    QCoreApplication::processEvents();
    QLineEdit *box = named<QLineEdit>(&dialog, "Edit1");
    // The index of the batches is in memory, and searched once, before the keystrokes.
    loadBatchIndex();
    box->setText(GoodsTyped[state.range(0)]);
    for (auto _ : state) {
        state.PauseTiming();
        {
            const QSignalBlocker quiet(box);
            box->clear();
        }
        state.ResumeTiming();
        if (!act(state, [&] { box->setText(GoodsTyped[state.range(0)]); }))
            break;
    }
    rows(state, program().dm->qdcsp.recordCount());
}

// ---- saving a 20-line sales document ---------------------------------------------------------

void saveDocumentOurs(benchmark::State &state)
{
    Session &session = program().session;
    int serial = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentHeader header;
        try {
            header = boxes(workingDocument(++serial));
            // The entry tab's grid lists the working lines.
            Dataset &lines = session.dm->qsplsb;
            lines.sql({QStringLiteral("select * from x_djmxlsb order by iid ")});
            lines.open();
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
        state.ResumeTiming();
        const bool saved = act(
            state,
            [&] {
                if (!saveSalesDocument(session, header))
                    throw std::runtime_error("the document was not saved");
            },
            false);
        if (!saved)
            break;
        // Taken back untimed: every repetition finds the file as the first did.
        state.PauseTiming();
        const bool undone = prepare(state, [&] {
            RawTwins::deleteDocument(own(), header.number, true, Today);
            session.dm->qsplsb.close();
        });
        state.ResumeTiming();
        if (!undone)
            break;
    }
    rows(state, 20);
}

void saveDocumentRaw(benchmark::State &state)
{
    int serial = 500000;
    for (auto _ : state) {
        state.PauseTiming();
        RawTwins::Header header;
        try {
            header = workingDocument(++serial);
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
        state.ResumeTiming();
        rows(state, RawTwins::saveSalesDocument(program().raw, header));
        state.PauseTiming();
        const bool undone =
            prepare(state, [&] { RawTwins::deleteDocument(own(), header.number, true, Today); });
        state.ResumeTiming();
        if (!undone)
            break;
    }
}

// ---- a new sales document (after every save, and on entering the tab) ----------------------

void newDocumentOurs(benchmark::State &state)
{
    auto &tab = page("TabSheet1");
    for (auto _ : state)
        if (!act(state, [&] { click(&tab, "BitBtn9"); }))
            break;
    rows(state, named<QComboBox>(&tab, "ComboBox1")->count() +
                    named<QComboBox>(&tab, "ComboBox2")->count() + 1);
}

// The same reads, shown on a plain entry page already current.
void newDocumentRaw(benchmark::State &state)
{
    RawWindows::EntryPage &page = RawWindows::EntryPage::of(true);
    program().db.settleLoading();
    const auto pass = [&] {
        const RawTwins::NewDocument d = RawTwins::readNewDocument(program().raw, true, Today);
        page.newDocument(d.units, d.staff, d.number);
        return d.rows;
    };
    pass();
    for (auto _ : state)
        rows(state, pass());
}

// ---- the sales line query over 30 days, a month, a year and ten years --------------------------

void lineQueryOurs(benchmark::State &state)
{
    auto &tab = page("TabSheet2");
    const Period &p = LinePeriods[state.range(0)];
    named<QLineEdit>(&tab, "Edit14")->setText(dateText(p.from));
    named<QLineEdit>(&tab, "Edit15")->setText(dateText(p.to));
    // The peak is the query's own, taken on an untimed pass begun with freed memory handed back
    // to the system; the timed passes reuse the last list's freed memory, as the raw twin's and
    // the operator's next query do.
    program().dm->qdjcx.close();
    MemoryPeak memory;
    memory.start();
    if (!prepare(state, [&] { click(&tab, "BitBtn14"); }))
        return;
    const double peak = memory.mb();
    for (auto _ : state) {
        state.PauseTiming();
        // The rows of the last pass are freed untimed; the freeing is timed by LineQueryAllRows.
        program().dm->qdjcx.close();
        state.ResumeTiming();
        if (!act(state, [&] { click(&tab, "BitBtn14"); }))
            break;
    }
    rows(state, program().dm->qdjcx.recordCount());
    state.counters["peak_MB"] = peak;
    // The next benchmark does not pay for freeing the last result.
    program().dm->qdjcx.close();
}

// The line query read to its last row, as the find, a sort or the export do: the time, the peak
// memory, and the time the next query spends freeing the rows (free_ms). The peak is taken on an
// untimed pass of its own, begun with the freed memory handed back to the system; the timed
// passes then start, as the raw twin's and the operator's next query do, with the memory of the
// last list freed but not handed back.
void lineQueryAllRowsOurs(benchmark::State &state)
{
    auto &tab = page("TabSheet2");
    const Period &p = LinePeriods[state.range(0)];
    named<QLineEdit>(&tab, "Edit14")->setText(dateText(p.from));
    named<QLineEdit>(&tab, "Edit15")->setText(dateText(p.to));
    Dataset &lines = program().dm->qdjcx;
    const auto query = [&] {
        click(&tab, "BitBtn14");
        return lines.recordCount();
    };
    lines.close();
    MemoryPeak memory;
    memory.start();
    if (!prepare(state, [&] {
            query();
            QCoreApplication::processEvents();
        }))
        return;
    const double peak = memory.mb();
    double freeMs = 0;
    qint64 listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lines.close();
        state.ResumeTiming();
        if (!act(state, [&] { listed = query(); }))
            break;
        state.PauseTiming();
        QElapsedTimer clock;
        clock.start();
        lines.close();
        freeMs = std::max(freeMs, clock.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    rows(state, listed);
    state.counters["peak_MB"] = peak;
    state.counters["free_ms"] = freeMs;
}

// Every line read and kept so the list can be shown again, its first screen shown from them;
// the kept lines of the last pass are freed untimed, as the program's are.
void lineQueryAllRowsRaw(benchmark::State &state)
{
    const Period &p = LinePeriods[state.range(0)];
    RawTwins::KeptRows kept;
    qint64 listed = 0;
    program().db.settleLoading();
    for (auto _ : state) {
        state.PauseTiming();
        kept.clear();
        state.ResumeTiming();
        listed = RawTwins::lineQueryKept(program().raw, p.from, p.to, kept);
    }
    rows(state, listed);
}

// ---- the document summary over the last 30 days -----------------------------------------------

void summaryOurs(benchmark::State &state)
{
    auto &tab = page("TabSheet3");
    named<QRadioButton>(&tab, "rrb2")->setChecked(true);
    named<QLineEdit>(&tab, "Edit19")->setText(dateText(From30));
    named<QLineEdit>(&tab, "Edit20")->setText(dateText(Today));
    for (auto _ : state)
        if (!act(state, [&] { click(&tab, "BitBtn20"); }))
            break;
    rows(state, program().dm->qdjhz.recordCount());
}

// ---- the stock report: every batch --------------------------------------------------------------

void stockReportOurs(benchmark::State &state)
{
    auto &tab = page("TabSheet7");
    for (auto _ : state)
        if (!act(state, [&] { click(&tab, "BitBtn38"); }))
            break;
    rows(state, program().dm->qtj.recordCount());
}

// ---- entering a tab as the operator does: its start action runs -------------------------------

void enterTab(benchmark::State &state, QWidget *tab)
{
    for (auto _ : state) {
        state.PauseTiming();
        // From the summary tab, left as code does it, without its start action.
        page("TabSheet3");
        state.ResumeTiming();
        if (!act(state,
                 [&] { named<QTabWidget>(program().main.get(), "pg1")->setCurrentWidget(tab); }))
            break;
    }
}

void enterStockTabOurs(benchmark::State &state)
{
    enterTab(state, &tabSheet("TabSheet7"));
    rows(state, program().dm->qtj.recordCount());
}

void enterMasterDataTabOurs(benchmark::State &state)
{
    enterTab(state, &tabSheet("TabSheet4"));
    rows(state, program().dm->qsp.recordCount());
}

// ---- a period reconciliation with the biggest customer over a year -------------------------

void reconciliationOurs(benchmark::State &state)
{
    const ReconciliationRequest request{program().topCustomer, dateText(YearStart),
                                        dateText(YearEnd)};
    for (auto _ : state) {
        if (!act(
                state,
                [&] {
                    if (!buildPeriodStatement(program().session, ReconciliationSide::Customer,
                                              request))
                        throw std::runtime_error("the statement was not built");
                },
                false))
            break;
    }
    rows(state, program().dm->qcwhzbd.recordCount());
}

// ---- sales analysis over a month: per customer, per goods, per salesman ----------------------

void salesAnalysisOurs(benchmark::State &state)
{
    auto &tab = page("TabSheet6");
    const char *grouping[] = {"rb1", "rb2", "rb5"};
    named<QRadioButton>(&tab, grouping[state.range(0)])->setChecked(true);
    named<QLineEdit>(&tab, "Edit34")->setText(dateText(MonthStart));
    named<QLineEdit>(&tab, "Edit35")->setText(dateText(MonthEnd));
    for (auto _ : state)
        if (!act(state, [&] { click(&tab, "BitBtn32"); }))
            break;
    rows(state, program().dm->qfx.recordCount());
}

// ---- profit over a month --------------------------------------------------------------------

void profitOurs(benchmark::State &state)
{
    auto &tab = page("TabSheet8");
    named<QLineEdit>(&tab, "Edit53")->clear();
    named<QLineEdit>(&tab, "Edit54")->clear();
    auto *salesman = named<QComboBox>(&tab, "ComboBox9");
    salesman->setCurrentIndex(-1);
    salesman->setEditText(QString());
    named<QLineEdit>(&tab, "Edit55")->setText(dateText(MonthStart));
    named<QLineEdit>(&tab, "Edit56")->setText(dateText(MonthEnd));
    for (auto _ : state)
        if (!act(state, [&] { click(&tab, "BitBtn47"); }))
            break;
    rows(state, program().dm->qllcx.recordCount());
}

// ---- the stock report's 100 000 rows listed and exported
// --------------------------------------------

void exportOurs(benchmark::State &state)
{
    auto &tab = page("TabSheet7");
    const QString file = program().dir + QStringLiteral("export.xls");
    for (auto _ : state) {
        const bool ok = act(state, [&] {
            // The list is loaded first ("查询"), as the operator sees it before the export.
            click(&tab, "BitBtn38");
            // Yes to "more than 65536 rows", then the file name; the folder shown afterwards.
            program().prompter.answers.push_back(true);
            program().prompter.paths.push_back(file);
            click(&tab, "BitBtn39");
            program().prompter.clear();
        });
        if (!ok)
            break;
    }
    rows(state, std::min(program().dm->qtj.recordCount(), 65535));
    state.counters["listed"] = program().dm->qtj.recordCount();
    QFile::remove(file);
}

// ---- registration ----------------------------------------------------------------------------

void registerAll()
{
    const QString exportFile = program().dir + QStringLiteral("export-raw.xls");
    // The twins' kept unit list, read once as the program reads its own.
    RawTwins::keptUnits(program().raw);
    registerColdPaths();
    add({"GoodsPick", goodsPickOurs, goodsPickTwin(true), false, "search", 2});
    add({"GoodsKeystroke", goodsKeystrokeOurs, goodsKeystrokeTwin(), false, "search", 2});
    add({"NewDocument", newDocumentOurs, newDocumentRaw});
    add({"LineQuery", lineQueryOurs, {}, false, "period", 4},
        [](sqlite3 *db, const benchmark::State &s) {
            const Period &p = LinePeriods[s.range(0)];
            return RawTwins::lineQuery(db, p.from, p.to, false);
        });
    add({"LineQueryAllRows", lineQueryAllRowsOurs, lineQueryAllRowsRaw, false, "period", 4});
    using RawTwins::Totals;
    add({"Summary30Days", summaryOurs}, [](sqlite3 *db, const benchmark::State &) {
        return RawTwins::summary(db, From30, Today, RawTwins::Rows::Screen, Totals::Later);
    });
    add({"StockReport", stockReportOurs, {}, true}, [](sqlite3 *db, const benchmark::State &) {
        return RawTwins::stockReport(db, Totals::Later);
    });
    // Entering a page: its screens in a plain copy of the page, made current and painted.
    add({"EnterStockTab", enterStockTabOurs,
         RawPages::enterPage("TabSheet7", {"DBGrid10"}, [](sqlite3 *db, const benchmark::State &) {
             return RawTwins::stockReport(db, Totals::Later);
         })});
    // The licences are read for the catalogue page's grid, which this page does not show.
    add({"EnterMasterDataTab", enterMasterDataTabOurs,
         RawPages::enterPage(
             "TabSheet4", {nullptr, "DBGrid5", "dbgrid6", "DBGrid7"},
             [](sqlite3 *db, const benchmark::State &) { return RawTwins::masterDataTab(db); })});
    add({"Reconciliation1Year", reconciliationOurs}, [](sqlite3 *db, const benchmark::State &) {
        return RawTwins::reconciliation(db, program().topCustomer, YearStart, YearEnd, Today);
    });
    add({"SalesAnalysisMonth", salesAnalysisOurs, {}, true, "grouping", 3},
        [](sqlite3 *db, const benchmark::State &s) {
            return RawTwins::salesAnalysis(db, int(s.range(0)), MonthStart, MonthEnd);
        });
    add({"ProfitMonth", profitOurs, {}, true}, [](sqlite3 *db, const benchmark::State &) {
        return RawTwins::profit(db, MonthStart, MonthEnd);
    });
    add({"Export100kRows", exportOurs}, [exportFile](sqlite3 *db, const benchmark::State &) {
        return RawTwins::exportStock(db, exportFile);
    });
    add({"SaveDocument20Lines", saveDocumentOurs, saveDocumentRaw});
    registerMoreActions();
    registerFileCopies();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const int status = childMain(argc, argv); status >= 0)
        return status;
    // --size=0.1: the database at a tenth of the standard size (one, three ...).
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--size=", 7) == 0) {
            BigDatabase::setScale(std::atof(argv[i] + 7));
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }
    }
    if (BigDatabase::scale() <= 0) {
        std::fprintf(stderr, "--size must be a positive multiple\n");
        return 1;
    }
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPixelSize(12);
    app.setFont(font);

    // The pairs make their repetitions in turns (see add()), so they need the count first.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0)
            setPairRounds(std::atoi(argv[i] + 24));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        BenchProgram::start();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "Reconciliation party: %s\n", qPrintable(program().topCustomer));

    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(program().dir + QStringLiteral("export-raw.xls"));
    BenchProgram::stop();
    return 0;
}
