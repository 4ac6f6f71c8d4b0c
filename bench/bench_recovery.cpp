// The recovery file of a large document (1000 hotspots of 101 points) as the editor writes it:
// what the interface thread pays (the copy of the document handed to the worker) against the
// worker's whole write, atomic and flushed, measured in the same run. Budget: 5 ms of the
// interface thread (ui_vs_budget below 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <QCoreApplication>
#include <QFile>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/HotSpotTable.h"
#include "editing/Document.h"
#include "shell/RecoveryKeeper.h"

namespace {

// The large document as the editor holds it once read: the picture path in its full field,
// and the area's size.
hse::HotSpotDocument LargeDocument() {
    hse::HotSpotDocument doc = hse::bench::LargeDocument();
    doc.ImagePath.resize(hse::IMAGE_PATH_CHARS, ' ');
    doc.AreaWidth = 4000;
    doc.AreaHeight = 3000;
    return doc;
}

void BM_RecoveryWrite(benchmark::State& state) {
    using hse::bench::Clock;
    const hse::bench::TempFolder dir;
    hse::Document doc;
    doc.restore(LargeDocument(), "/home/user/Documents/floor plan.hsp");
    hse::RecoveryKeeper::Options options;
    options.folder = QFile::decodeName(dir.path().c_str());
    options.intervalMs = 3600000;
    hse::RecoveryKeeper keeper(doc, options);
    double ui = 0, worker = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        keeper.scheduleWrite();
        const auto handedOver = Clock::now();
        keeper.waitForWorker();
        const auto done = Clock::now();
        const double uiSeconds = std::chrono::duration<double>(handedOver - start).count();
        state.SetIterationTime(uiSeconds);
        ui += uiSeconds;
        worker += std::chrono::duration<double>(done - start).count();
    }
    const double n = double(state.iterations());
    state.counters["ui_ms"] = 1000 * ui / n;
    state.counters["worker_total_ms"] = 1000 * worker / n;
    state.counters["ui_vs_worker"] = ui / worker;
    state.counters["ui_vs_budget"] = (1000 * ui / n) / 5.0;
}
BENCHMARK(BM_RecoveryWrite)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return hse::bench::RunBenchmarks(argc, argv);
}
