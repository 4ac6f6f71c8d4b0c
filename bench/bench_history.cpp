// Undo and redo on a large table, the history's memory, and the editor's start-up.
// - One step taken back and done again on tables of 1000 and 2000 hotspots of 101 points;
//   the reference is a copy of the whole table, what a step that kept a snapshot would cost.
// - The heap the history holds after 10,000 steps, beyond the records the steps keep.
// - Constructing and showing the real main window, against a bare main window with the same
//   menus, in the same run.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/HotSpotTable.h"
#include "editing/Document.h"
#include "platform/Regions.h"
#include "shell/MainWindow.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedHelpEngine.h"
#include "support/ScriptedMessageBoxes.h"

using namespace hse;

namespace {

HotSpotType Spot(int i) {
    HotSpotType h;
    char name[40];
    std::snprintf(name, sizeof name, "hotspot number %05d", i);
    h.Name = name;
    h.ID = int16_t(i);
    h.Priority = 1;
    h.Enabled = 1;
    h.NumPoints = MAX_POINTS + 1;
    for (int p = 0; p <= MAX_POINTS; ++p)
        h.Points[p] = {i + p, i * 2 + p};
    return h;
}

// A document holding `count` hotspots, with an empty history.
std::unique_ptr<Document> Table(int count) {
    auto doc = std::make_unique<Document>();
    HotSpotDocument table;
    for (int i = 0; i < count; ++i)
        AddHotSpot(table, Spot(i));
    doc->replaceContent(std::move(table));
    return doc;
}

enum class Step { Create, Change, Delete };

void BM_UndoRedo(benchmark::State& state) {
    const int count = int(state.range(0));
    const auto step = Step(state.range(1));
    auto doc = Table(count);
    const int middle = count / 2;
    switch (step) {
        case Step::Create: {
            HotSpotType h = Spot(middle);
            h.Name += "x";  // sorts right after the entry in the middle
            doc->addHotSpot(h);
            break;
        }
        case Step::Change: {
            HotSpotType h = doc->hotSpot(middle);
            h.Points[3] = {1, 1};
            doc->changeHotSpot(middle, h);
            break;
        }
        case Step::Delete:
            doc->deleteHotSpot(middle);
            break;
    }
    QUndoStack* stack = doc->undoStack();
    for (auto _ : state) {
        stack->undo();
        stack->redo();
    }
    // Each iteration is one undo and one redo.
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["us_per_undo_or_redo"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_UndoRedo)
    ->ArgsProduct({{1000, 2000}, {int(Step::Create), int(Step::Change), int(Step::Delete)}})
    ->ArgNames({"hotspots", "step"})
    ->Unit(benchmark::kMicrosecond);

// Reference: a copy of the whole table, as a snapshot per step would take.
void BM_CopyTable(benchmark::State& state) {
    auto doc = Table(int(state.range(0)));
    for (auto _ : state) {
        std::vector<HotSpotType> copy = doc->hotSpots();
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyTable)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// The heap of 10,000 change steps on the 1000-hotspot table, less the records they hold
// (each change keeps the one entry the table does not: a record with its name text).
void BM_HistoryMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = Table(1000);
        const std::size_t before = HeapInUse();
        constexpr int steps = 10000;
        for (int i = 0; i < steps; ++i) {
            const int index = (i * 7) % 1000;
            HotSpotType h = doc->hotSpot(index);
            h.Priority = int16_t(1 + i % 100);
            doc->changeHotSpot(index, h);
        }
        const std::size_t after = HeapInUse();
        const double records = double(steps) * sizeof(HotSpotType);
        // The name text of a record lives on the heap: 32 characters and the terminator in a
        // 48-byte block.
        const double names = double(steps) * 48;
        const double total = double(after - before);
        state.counters["history_bytes"] = total;
        state.counters["record_bytes"] = records + names;
        state.counters["beyond_records_MiB"] = (total - records - names) / (1024.0 * 1024.0);
        state.counters["steps"] = doc->undoStack()->count();
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

struct Scripted {
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;
    ScriptedHelpEngine help;
    PolygonRegions regions;
};

void Settle(QWidget& w) {
    w.show();
    QCoreApplication::processEvents();
}

void BM_StartMainWindow(benchmark::State& state) {
    Scripted s;
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(Services{s.boxes, s.files, s.help, s.regions});
        Settle(*window);
        window->document().setModified(false);
        window.reset();
    }
}
BENCHMARK(BM_StartMainWindow)->Unit(benchmark::kMillisecond);

// Reference: a bare main window with a menu bar of the same three menus and their items.
void BM_StartBareWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        for (int m = 0; m < 3; ++m) {
            QMenu* menu = window->menuBar()->addMenu(QStringLiteral("&Menu"));
            for (int i = 0; i < 5; ++i)
                menu->addAction(QStringLiteral("Item"));
        }
        window->setCentralWidget(new QWidget);
        Settle(*window);
        window.reset();
    }
}
BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    hse::bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    return hse::bench::RunBenchmarks(argc, argv);
}
