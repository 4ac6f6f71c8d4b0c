// The recovery file of a large document (1000 hotspots of 101 points) as the editor writes it:
// what the interface thread pays (the copy of the document handed to the worker) against the
// worker's whole write, atomic and flushed, measured in the same run. Budget: 5 ms of the
// interface thread (ui_vs_budget below 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/HotSpotTable.h"
#include "editing/Document.h"
#include "shell/RecoveryKeeper.h"

namespace {

hse::HotSpotDocument LargeDocument() {
    hse::HotSpotDocument doc;
    doc.ImagePath = "/home/user/Pictures/floor plan.png";
    doc.ImagePath.resize(hse::IMAGE_PATH_CHARS, ' ');
    doc.AreaWidth = 4000;
    doc.AreaHeight = 3000;
    for (int i = 0; i < 1000; ++i) {
        hse::HotSpotType h;
        h.Name = "Room " + std::to_string(10000 + i);
        h.Name.resize(hse::NAME_CHARS, ' ');
        h.ID = static_cast<int16_t>(i);
        h.Priority = static_cast<int16_t>(1 + i % 100);
        h.Enabled = 1;
        h.NumPoints = hse::MAX_POINTS + 1;
        for (int j = 0; j <= hse::MAX_POINTS; ++j)
            h.Points[static_cast<std::size_t>(j)] = {(i * 7 + j * 13) % 4000,
                                                     (i * 3 + j * 29) % 3000};
        doc.HotSpots.push_back(h);
    }
    return doc;
}

void BM_RecoveryWrite(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    QTemporaryDir dir;
    hse::Document doc;
    doc.restore(LargeDocument(), "/home/user/Documents/floor plan.hsp");
    hse::RecoveryKeeper::Options options;
    options.folder = dir.path();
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
