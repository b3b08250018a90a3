// Google Benchmark timings of the screens' parts on a full book named by $ZUK_BENCH_BOOK (a
// scratch copy: Add and Delete write to it). Each benchmark runs its steps once and reports
// their median and slowest step as counters, in milliseconds.
#include "BenchBook.h"
#include "app/CachedStyle.h"
#include "data/Database.h"
#include "main/frmMain.h"
#include "reports/WorkTables.h"
#include "search/frmPersonLookup.h"
#include "search/frmPersonSearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Session {
    std::unique_ptr<BenchBook> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> form;
};

// One main screen on the book for the whole run, shown offscreen.
Session* session = nullptr;

Session& Main() {
    if (!session) {
        session = new Session;
    }
    Session& s = *session;
    if (!s.form) {
        s.book = std::make_unique<BenchBook>(qEnvironmentVariable("ZUK_BENCH_BOOK"));
        s.app = s.book->MakeFrame();
        s.form = std::make_unique<frmMain>(*s.app);
        if (!s.form->Load()) {
            qFatal("the book did not load");
        }
        s.form->show();
        zuk::AppFrame::DoEvents();
    }
    return s;
}

double Ms(QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Runs step n times, each timed, and reports the median and the slowest.
void Steps(benchmark::State& state, int n, const std::function<void(int)>& step,
           const std::function<void(int)>& between = {}) {
    for (auto _ : state) {
        std::vector<double> times;
        times.reserve(size_t(n));
        double total = 0;
        for (int i = 0; i < n; ++i) {
            if (between) {
                between(i);
            }
            QElapsedTimer t;
            t.start();
            step(i);
            times.push_back(Ms(t));
            total += times.back();
        }
        state.SetIterationTime(total / 1000.0);
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["max_ms"] = times.back();
        state.counters["steps"] = n;
    }
}

void BM_NextPrevious(benchmark::State& state) {
    Session& s = Main();
    s.form->KelvoTab->setCurrentIndex(0);
    s.form->cmdNavigation_Click(0);
    Steps(state, 2000, [&](int i) {
        s.form->cmdNavigation_Click(i < 1000 ? 2 : 1);
        zuk::AppFrame::DoEvents();
    });
}
BENCHMARK(BM_NextPrevious)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Delete(benchmark::State& state) {
    Session& s = Main();
    s.form->KelvoTab->setCurrentIndex(0);
    s.form->cmdNavigation_Click(0);
    // Every other step adds the person back, so the book stays full.
    Steps(
        state, 50,
        [&](int) {
            s.form->DeleteRecord();
            zuk::AppFrame::DoEvents();
        },
        [&](int i) {
            if (i > 0) {
                s.form->AddRecord();
            }
            for (int k = 0; k < 5; ++k) {
                s.form->cmdNavigation_Click(2);
            }
        });
}
BENCHMARK(BM_Delete)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Add(benchmark::State& state) {
    Session& s = Main();
    s.form->KelvoTab->setCurrentIndex(0);
    s.form->cmdNavigation_Click(0);
    Steps(
        state, 50,
        [&](int) {
            s.form->AddRecord();
            zuk::AppFrame::DoEvents();
        },
        [&](int i) {
            for (int k = 0; k < 5; ++k) {
                s.form->cmdNavigation_Click(2);
            }
            s.form->DeleteRecord(); // a gap to take
            (void)i;
        });
}
BENCHMARK(BM_Add)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A first-name search from Search to the shown, filled list, ten times; hits counts the
// persons and dependents found.
void PersonSearch(benchmark::State& state, const QString& text) {
    Session& s = Main();
    auto* search = s.form->findChild<frmPersonSearch*>();
    if (!search) {
        search = new frmPersonSearch(*s.form, s.form.get());
    }
    Steps(
        state, 10,
        [&](int) {
            search->cmdSearch->click();
            frmPersonLookup& lookup = search->PersonLookup();
            lookup.show();
            zuk::AppFrame::DoEvents();
        },
        [&](int) {
            search->PersonLookup().hide();
            search->txtPSearch->setText(text);
            search->optPSearch[0]->setChecked(true);
        });
    zuk::Error error;
    state.counters["hits"] =
        s.app->Db.Scalar(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson"), {}, &error)
            .toDouble();
    search->PersonLookup().hide();
}

void BM_PersonSearch(benchmark::State& state) {
    PersonSearch(state, QStringLiteral("Mary"));
}
BENCHMARK(BM_PersonSearch)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FillAddressData(benchmark::State& state) {
    Session& s = Main();
    Steps(state, 10, [&](int) {
        if (!zuk::FillAddressData(*s.app, QStringLiteral("R/S"), QStringLiteral("Person"), true)) {
            state.SkipWithError("FillAddressData failed");
        }
    });
    zuk::Error error;
    state.counters["rows"] =
        s.app->Db.Scalar(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson"), {}, &error)
            .toDouble();
}
BENCHMARK(BM_FillAddressData)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FillMemoData(benchmark::State& state) {
    Session& s = Main();
    Steps(state, 5, [&](int) {
        if (!zuk::FillMemoData(*s.app)) {
            state.SkipWithError("FillMemoData failed");
        }
    });
    zuk::Error error;
    state.counters["rows"] =
        s.app->Db.Scalar(QStringLiteral("SELECT count(*) FROM TempDayPlannerNotes"), {}, &error)
            .toDouble();
}
BENCHMARK(BM_FillMemoData)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same search on a book whose every first name is accented (each a as á), typed in
// capitals: every row is compared by Unicode case folding. The names are put back after.
void BM_PersonSearchAccented(benchmark::State& state) {
    Session& s = Main();
    zuk::Error error;
    const QString accent = QStringLiteral(
        "UPDATE %1 SET FirstName = replace(FirstName, 'a', '\u00E1') WHERE FirstName LIKE '%a%'");
    const QString plain = QStringLiteral("UPDATE %1 SET FirstName = replace(FirstName, '\u00E1', "
                                         "'a') WHERE FirstName LIKE '%\u00E1%'");
    for (const char* table : {"Person", "Dependent"}) {
        s.app->Db.Execute(accent.arg(QLatin1String(table)), &error);
    }
    PersonSearch(state, QStringLiteral("M\u00C1RY"));
    for (const char* table : {"Person", "Dependent"}) {
        s.app->Db.Execute(plain.arg(QLatin1String(table)), &error);
    }
}
BENCHMARK(BM_PersonSearchAccented)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zuk::UseCachedStyle(); // as the program does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete session; // the screens go before the application
    return 0;
}
