#include "firstpick.h"

#include "benchsupport.h"
#include "rawtwins.h"
#include "workingdocument.h"

#include "platform/modalresult.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>

namespace
{

// A fresh login on the benchmarks' file (untimed), the clerk's wait (none, or 2 s of the event
// loop after the main window shows), then the typical name typed in the sales tab's goods box and
// its pick run, the pick list shown with its rows. The raw twin runs the pick's statement on its
// connection, as the program does before its index is ready.
void firstPickOurs(benchmark::State &state)
{
    const int waitMs = int(state.range(0)) * 2000;
    qint64 listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<StartedProgram> started;
        if (!prepare(state, [&] {
                started = std::make_unique<StartedProgram>(program().dir, "firstpick.ini", true);
            }))
            break;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < waitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QWidget *tab = named(started->main.get(), SalesSide.tab);
        started->prompter.dialogs.push_back([&](QDialog &d) {
            d.show();
            QCoreApplication::processEvents();
            listed = started->dm.qdcsp.recordCount();
            return int(mrYes);
        });
        state.ResumeTiming();
        try {
            named<QLineEdit>(tab, SalesSide.model)->setText(GoodsTyped[0]);
            click(tab, SalesSide.pick);
            QCoreApplication::processEvents();
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
        state.PauseTiming();
        if (!started->prompter.messages().isEmpty()) {
            state.SkipWithError(qPrintable(started->prompter.messages().join(' ')));
            break;
        }
        started.reset();
        state.ResumeTiming();
    }
    rows(state, listed);
}

} // namespace

void registerFirstPick()
{
    add({"FirstGoodsPickAfterLogin", firstPickOurs, {}, false, "wait2s", 2, 0, false},
        [](sqlite3 *db, const benchmark::State &) {
            return RawTwins::goodsPick(db, GoodsTyped[0]);
        });
}
