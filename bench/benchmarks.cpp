// The actions an operator waits for, timed on the large database, each beside its raw twin: the
// same rows read or written in plain SQLite (rawtwins.h). "rows" is what the action listed or
// wrote, so each pair can be checked to do the same work.
//
//     cmake -S . -B build -DORVANE_BENCHMARKS=ON && cmake --build build --target orvane_bench
//     build/orvane_bench [--benchmark_filter=StockReport]

#include "app/tabsheets.h"
#include "app/tformdl.h"
#include "app/tformmain.h"
#include "benchprogram.h"
#include "data/values.h"
#include "domain/accounts/reconciliation.h"
#include "domain/documents/posting.h"
#include "makebigdb.h"
#include "masterdata/tformdcspxx.h"
#include "platform/modalresult.h"
#include "rawstatement.h"
#include "rawtwins.h"
#include "ui_documentsummarytab.h"
#include "ui_profittab.h"
#include "ui_salesanalysistab.h"
#include "ui_salesentrytab.h"
#include "ui_stockreporttab.h"
#include "ui_tformdcspxx.h"
#include "ui_tformdl.h"
#include "ui_tformmain.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace
{

BenchProgram &program()
{
    return BenchProgram::get();
}

const QDate Today = BigDatabase::today();
// The presets of the query tabs: the last thirty days.
const QDate From30 = Today.addDays(-30);
// A month and a year of full data.
const QDate MonthStart(2024, 12, 1), MonthEnd(2024, 12, 31);
const QDate YearStart(2024, 1, 1), YearEnd(2024, 12, 31);
// What the operator types in the goods box: the search code of a name of average trade
// (左氧氟沙星, about 1 000 batches), or of the busiest name (阿莫西林, several thousand).
const QString GoodsTyped[] = {QStringLiteral("zyfsx"), QStringLiteral("amxl")};

// Runs one action; an exception, or a message the program showed, ends the benchmark with its
// text. The events are processed, so the grids are painted as the operator sees them.
bool act(benchmark::State &state, const std::function<void()> &action, bool paint = true)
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

void rows(benchmark::State &state, qint64 n)
{
    state.counters["rows"] = double(n);
}

// A page of the main window made current as code does it, without its start action.
template <typename Tab> Tab &page(Tab *tab)
{
    program().main->setActivePage(tab);
    QCoreApplication::processEvents();
    return *tab;
}

// ---- start-up to the login dialog -------------------------------------------------------------

// What runApplication() builds before the login dialog shows.
struct StartedProgram {
    explicit StartedProgram(const QString &dir)
    {
        session.programDir = dir;
        settings = std::make_unique<TGlobal>(dir + QStringLiteral("startup.ini"));
        session.settings = settings.get();
        session.prompter = &prompter;
        session.db = &db;
        session.dm = &dm;
        login = std::make_unique<TFormdl>(session);
        main = std::make_unique<TFormmain>(session, *login);
        if (!login->FormShow())
            throw std::runtime_error("the database did not open");
        login->show();
        QCoreApplication::processEvents();
    }

    ScriptedPrompter prompter;
    std::unique_ptr<TGlobal> settings;
    Database db;
    TDemoDM dm{db};
    Session session;
    std::unique_ptr<TFormdl> login;
    std::unique_ptr<TFormmain> main;
};

void startupOurs(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<StartedProgram> started;
        if (!act(state, [&] { started = std::make_unique<StartedProgram>(program().dir); }))
            break;
        state.PauseTiming();
        rows(state, started->login->ui->ComboBox1->count());
        started.reset();
        state.ResumeTiming();
    }
}

// ---- the goods pick ---------------------------------------------------------------------------

void goodsPickOurs(benchmark::State &state)
{
    SalesEntryTab &tab = page(program().main->TabSheet1);
    qint64 listed = 0;
    for (auto _ : state) {
        const bool ok = act(state, [&] {
            tab.ui->Edit6->setText(GoodsTyped[state.range(0)]);
            // The pick list is shown and painted, and its first row taken.
            program().prompter.dialogs.push_back([&](QDialog &d) {
                d.show();
                QCoreApplication::processEvents();
                listed = program().dm->qdcsp.recordCount();
                return int(mrYes);
            });
            tab.BitBtn8Click();
        });
        if (!ok)
            break;
    }
    program().prompter.dialogs.clear();
    rows(state, listed);
}

// One keystroke in the open pick list: the search runs on every change of its box.
void goodsKeystrokeOurs(benchmark::State &state)
{
    TFormdcspxx dialog(program().session, program().main.get());
    dialog.show();
    QCoreApplication::processEvents();
    QLineEdit *box = dialog.ui->Edit1;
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

// Fills the working table with 20 lines of different batches for a new document number, as the
// entry tab leaves them, and returns the header the tab's boxes would hold.
RawTwins::Header workingDocument(int serial)
{
    sqlite3 *db = program().raw;
    RawTwins::Header h;
    h.number = QStringLiteral("XS%1%2")
                   .arg(Today.toString(QStringLiteral("yyMMdd")))
                   .arg(serial, 6, 10, QLatin1Char('0'));
    h.date = Today;
    h.biller = QStringLiteral("张伟");
    h.salesperson = QStringLiteral("王芳");
    h.storage = QStringLiteral("阴凉");
    {
        RawStatement party(db, "select khmc,khdh,khdz from x_khmcb where bz= ?1 order by iid "
                               "limit 1 offset ?2");
        const QByteArray customers = QByteArrayLiteral("客户");
        party.text(1, customers).integer(2, serial % BigDatabase::Customers);
        if (!party.step())
            throw std::runtime_error("no customer");
        h.party = QString::fromUtf8(party.text(0));
        h.phone = QString::fromUtf8(party.text(1));
        h.address = QString::fromUtf8(party.text(2));
    }
    rawExec(db, "delete from x_djmxlsb");
    RawStatement line(db,
                      "insert into x_djmxlsb(djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,spzjh,xhgg,dw,"
                      "dj,sl,je,ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,jhdj,scrq,sgdh) select ?1,?2,"
                      "(select pyzjh from x_khmcb where khmc= ?2 and bz= ?10),?3,?4,?5,?6,spmc,"
                      "pyzjh,xhgg,dw,dj,?7,round(dj* ?7,2),?8,?9,sccj,jx,ph,pzwj,yxrq,?11,jhdj,"
                      "scrq,?1 from x_spmcb where iid= ?12");
    const QByteArray
        djh = h.number.toUtf8(),
        khmc = h.party.toUtf8(), khdh = h.phone.toUtf8(), khdz = h.address.toUtf8(),
        drq = (Today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")).toUtf8(),
        jsr = h.biller.toUtf8(), ylk = h.storage.toUtf8(), ywy = h.salesperson.toUtf8(),
        customer = QByteArrayLiteral("客户"), outbound = QByteArrayLiteral("出库单");
    for (int k = 0; k < 20; ++k) {
        // Recent batches, a different set for every document.
        const qint64 iid = BigDatabase::Batches - 1 - (qint64(serial) * 20 + k) * 37 % 20000;
        line.text(1, djh).text(2, khmc).text(3, khdh).text(4, khdz).text(5, drq).text(6, jsr);
        line.real(7, 1 + k % 5).text(8, ylk).text(9, ywy).text(10, customer).text(11, outbound);
        line.integer(12, iid).run();
    }
    RawStatement sum(db, "select sum(sl),sum(je),count(*) from x_djmxlsb");
    sum.step();
    h.quantity = sum.real(0);
    h.amount = sum.real(1);
    if (sum.integer(2) != 20)
        throw std::runtime_error("the working lines were not made");
    return h;
}

DocumentHeader boxes(const RawTwins::Header &h)
{
    DocumentHeader d;
    d.date = dateText(h.date);
    d.number = h.number;
    d.party = h.party;
    d.phone = h.phone;
    d.address = h.address;
    d.biller = h.biller;
    d.salesperson = h.salesperson;
    d.storage = h.storage;
    d.manualNumber = h.number;
    d.totalQuantity = generalFormat(h.quantity);
    d.totalAmount = generalFormat(h.amount);
    return d;
}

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
        if (!act(
                state,
                [&] {
                    if (!SaveSalesDocument(session, header))
                        throw std::runtime_error("the document was not saved");
                },
                false))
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
    }
    rawExec(program().raw, "delete from x_djmxlsb");
}

// ---- a new sales document (after every save, and on entering the tab) ----------------------

void newDocumentOurs(benchmark::State &state)
{
    SalesEntryTab &tab = page(program().main->TabSheet1);
    for (auto _ : state)
        if (!act(state, [&] { tab.BitBtn9Click(); }))
            break;
    rows(state, tab.ui->ComboBox1->count() + tab.ui->ComboBox2->count() + 1);
}

// ---- the sales line query over 30 days, a month, a year and ten years --------------------------

// The periods of the line query, by the benchmark's argument.
struct Period {
    QDate from, to;
};
const Period LinePeriods[] = {
    {From30, Today}, {MonthStart, MonthEnd}, {YearStart, YearEnd}, {QDate(2015, 1, 1), Today}};

// The peak resident memory of the process since the last resetPeakMemory(), in MB.
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void lineQueryOurs(benchmark::State &state)
{
    SalesLineQueryTab &tab = page(program().main->TabSheet2);
    const Period &p = LinePeriods[state.range(0)];
    tab.presetQuery(dateText(p.from), dateText(p.to));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        state.ResumeTiming();
        if (!act(state, [&] { tab.BitBtn14Click(); }))
            break;
        state.PauseTiming();
        peak = std::max(peak, peakMemoryMb());
        state.ResumeTiming();
    }
    rows(state, program().dm->qdjcx.recordCount());
    state.counters["peak_MB"] = peak;
    // The next benchmark does not pay for freeing the last result.
    program().dm->qdjcx.close();
}

// The line query read to its last row, as the find, a sort or the export do: the time, the peak
// memory, and the time the next query spends freeing the rows (free_ms).
void lineQueryAllRowsOurs(benchmark::State &state)
{
    SalesLineQueryTab &tab = page(program().main->TabSheet2);
    const Period &p = LinePeriods[state.range(0)];
    tab.presetQuery(dateText(p.from), dateText(p.to));
    double peak = 0, freeMs = 0;
    qint64 listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        program().dm->qdjcx.close();
        resetPeakMemory();
        state.ResumeTiming();
        if (!act(state, [&] {
                tab.BitBtn14Click();
                listed = program().dm->qdjcx.recordCount();
            }))
            break;
        state.PauseTiming();
        peak = std::max(peak, peakMemoryMb());
        QElapsedTimer clock;
        clock.start();
        program().dm->qdjcx.close();
        freeMs = std::max(freeMs, clock.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    rows(state, listed);
    state.counters["peak_MB"] = peak;
    state.counters["free_ms"] = freeMs;
}

// ---- the document summary over the last 30 days -----------------------------------------------

void summaryOurs(benchmark::State &state)
{
    DocumentSummaryTab &tab = page(program().main->TabSheet3);
    tab.ui->rrb2->setChecked(true);
    tab.ui->Edit19->setText(dateText(From30));
    tab.ui->Edit20->setText(dateText(Today));
    for (auto _ : state)
        if (!act(state, [&] { tab.BitBtn20Click(); }))
            break;
    rows(state, program().dm->qdjhz.recordCount());
}

// ---- the stock report: every batch --------------------------------------------------------------

void stockReportOurs(benchmark::State &state)
{
    StockReportTab &tab = page(program().main->TabSheet7);
    for (auto _ : state)
        if (!act(state, [&] { tab.BitBtn38Click(); }))
            break;
    rows(state, program().dm->qtj.recordCount());
}

// ---- entering a tab as the operator does: its start action runs -------------------------------

void enterTab(benchmark::State &state, QWidget *tab)
{
    for (auto _ : state) {
        state.PauseTiming();
        // From the summary tab, left as code does it, without its start action.
        page(program().main->TabSheet3);
        state.ResumeTiming();
        if (!act(state, [&] { program().main->ui->pg1->setCurrentWidget(tab); }))
            break;
    }
}

void enterStockTabOurs(benchmark::State &state)
{
    enterTab(state, program().main->TabSheet7);
    rows(state, program().dm->qtj.recordCount());
}

void enterMasterDataTabOurs(benchmark::State &state)
{
    enterTab(state, program().main->TabSheet4);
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
                    if (!BuildPeriodStatement(program().session, ReconciliationSide::Customer,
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
    SalesAnalysisTab &tab = page(program().main->TabSheet6);
    QRadioButton *grouping[] = {tab.ui->rb1, tab.ui->rb2, tab.ui->rb5};
    grouping[state.range(0)]->setChecked(true);
    tab.ui->Edit34->setText(dateText(MonthStart));
    tab.ui->Edit35->setText(dateText(MonthEnd));
    for (auto _ : state)
        if (!act(state, [&] { tab.BitBtn32Click(); }))
            break;
    rows(state, program().dm->qfx.recordCount());
}

// ---- profit over a month --------------------------------------------------------------------

void profitOurs(benchmark::State &state)
{
    ProfitTab &tab = page(program().main->TabSheet8);
    tab.ui->Edit53->clear();
    tab.ui->Edit54->clear();
    tab.ui->ComboBox9->setCurrentIndex(-1);
    tab.ui->ComboBox9->setEditText(QString());
    tab.ui->Edit55->setText(dateText(MonthStart));
    tab.ui->Edit56->setText(dateText(MonthEnd));
    for (auto _ : state)
        if (!act(state, [&] { tab.BitBtn47Click(); }))
            break;
    rows(state, program().dm->qllcx.recordCount());
}

// ---- exporting the stock report's 100 000 rows --------------------------------------------

void exportOurs(benchmark::State &state)
{
    StockReportTab &tab = page(program().main->TabSheet7);
    if (!act(state, [&] { tab.BitBtn38Click(); }))
        return;
    const QString file = program().dir + QStringLiteral("export.xls");
    for (auto _ : state) {
        const bool ok = act(state, [&] {
            // Yes to "more than 65536 rows", then the file name; the folder shown afterwards.
            program().prompter.answers.push_back(true);
            program().prompter.paths.push_back(file);
            tab.BitBtn39Click();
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

Bench rawLoop(const RawPass &pass, sqlite3 *db)
{
    return [pass, db](benchmark::State &state) {
        for (auto _ : state)
            rows(state, pass(db, state));
    };
}

void add(const std::string &name, const Bench &fn, const Twins &t)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), fn);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (t.variants > 0)
        b->ArgName(t.argName)->DenseRange(0, t.variants - 1);
}

void add(const Twins &t)
{
    add(t.name + "/ours", t.ours, t);
    add(t.name + "/raw", t.raw, t);
}

void add(Twins t, const RawPass &pass)
{
    t.raw = rawLoop(pass, program().raw);
    add(t);
    if (t.programCollation)
        add(t.name + "/raw_program_collation", rawLoop(pass, program().rawProgramCollation), t);
}

void registerAll()
{
    const QString exportFile = program().dir + QStringLiteral("export-raw.xls");
    add({"Startup", startupOurs}, [](sqlite3 *, const benchmark::State &) {
        return RawTwins::startup(program().session.databasePath());
    });
    add({"GoodsPick", goodsPickOurs, {}, true, "search", 2},
        [](sqlite3 *db, const benchmark::State &s) {
            return RawTwins::goodsPick(db, GoodsTyped[s.range(0)]);
        });
    add({"GoodsKeystroke", goodsKeystrokeOurs, {}, false, "search", 2},
        [](sqlite3 *db, const benchmark::State &s) {
            return RawTwins::goodsPick(db, GoodsTyped[s.range(0)]);
        });
    add({"NewDocument", newDocumentOurs}, [](sqlite3 *db, const benchmark::State &) {
        return RawTwins::newSalesDocument(db, Today);
    });
    add({"LineQuery", lineQueryOurs, {}, false, "period", 4},
        [](sqlite3 *db, const benchmark::State &s) {
            const Period &p = LinePeriods[s.range(0)];
            return RawTwins::lineQuery(db, p.from, p.to);
        });
    add({"LineQueryAllRows", lineQueryAllRowsOurs, {}, false, "period", 4},
        [](sqlite3 *db, const benchmark::State &s) {
            const Period &p = LinePeriods[s.range(0)];
            return RawTwins::lineQuery(db, p.from, p.to);
        });
    add({"Summary30Days", summaryOurs},
        [](sqlite3 *db, const benchmark::State &) { return RawTwins::summary(db, From30, Today); });
    add({"StockReport", stockReportOurs, {}, true},
        [](sqlite3 *db, const benchmark::State &) { return RawTwins::stockReport(db); });
    add({"EnterStockTab", enterStockTabOurs},
        [](sqlite3 *db, const benchmark::State &) { return RawTwins::stockReport(db); });
    add({"EnterMasterDataTab", enterMasterDataTabOurs},
        [](sqlite3 *db, const benchmark::State &) { return RawTwins::masterDataTab(db); });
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
    // Last: the saved documents are dated today and would join the queries' rows.
    add({"SaveDocument20Lines", saveDocumentOurs, saveDocumentRaw});
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPixelSize(12);
    app.setFont(font);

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
