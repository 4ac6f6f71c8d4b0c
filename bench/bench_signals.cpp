// The signal path of a change to one hotspot in a table of 1000: what every listener of the
// document does for it. Each iteration takes one step back and does it again on the real
// main window, with the recovery keeper listening and either Edit mode (the changed hotspot
// selected) or the Inspector's list window open; the reference is the same undo and redo on a
// document nobody listens to, in the same run. The difference is the listeners' work (the
// painting they ask for comes later, in the event loop, and is not counted).
// Steps: a new priority (the entry stays in place) and a rename that moves the entry across
// half the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QUndoStack>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "shell/RecoveryKeeper.h"

using namespace hse;

namespace {

constexpr int HotSpots = 1000;

HotSpotDocument Table() {
    HotSpotDocument table;
    std::vector<HotSpotType> recs;
    for (int i = 0; i < HotSpots; ++i) {
        HotSpotType h;
        char name[16];
        std::snprintf(name, sizeof name, "Spot %04d", i);
        h.Name = FixedField(name, NAME_CHARS);
        h.ID = int16_t(i);
        h.Priority = 1;
        h.Enabled = 1;
        h.NumPoints = MAX_RECORD_POINTS;
        for (int p = 0; p < MAX_POINTS; ++p)
            h.Points[p] = {10 + (i % 40) * 40 + p % 10, 10 + (i / 40) * 40 + p / 10};
        h.Points[MAX_POINTS] = h.Points[0];
        recs.push_back(h);
    }
    AddHotSpots(table, std::move(recs));
    return table;
}

enum class Step { Priority, RenameFar };
enum class Listeners { None, EditMode, Inspector };

// One change of the hotspot at place 250, pushed on the document's history.
void Change(Document& doc, Step step) {
    const HotSpotKey key = doc.keyAt(250);
    HotSpotType h = doc.hotSpot(key);
    if (step == Step::Priority)
        h.Priority = 7;
    else
        h.Name = FixedField("Spot 0750a", NAME_CHARS);  // moves 500 places on
    doc.changeHotSpot(key, h);
    // The hotspot the user is working on is the selected one.
    doc.setSelection({key});
}

void Run(benchmark::State& state, Document& doc) {
    QUndoStack* stack = doc.undoStack();
    for (auto _ : state) {
        stack->undo();
        stack->redo();
    }
    state.counters["us_per_step"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

void BM_OneHotSpotChange(benchmark::State& state) {
    const auto step = Step(state.range(0));
    const auto listeners = Listeners(state.range(1));
    if (listeners == Listeners::None) {
        Document doc;
        doc.replaceContent(Table());
        Change(doc, step);
        Run(state, doc);
        return;
    }
    bench::BenchEditor e(1700, 1700);
    Document& doc = e.window->document();
    doc.replaceContent(Table());
    bench::TempFolder folder;
    RecoveryKeeper::Options options;
    options.folder = QString::fromStdString(folder.path());
    RecoveryKeeper keeper(doc, options);
    if (listeners == Listeners::EditMode)
        e.window->StartEdit();
    else
        e.window->StartInspect();
    QCoreApplication::processEvents();
    Change(doc, step);
    QCoreApplication::processEvents();
    Run(state, doc);
    e.window->setMode(Mode::None);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_OneHotSpotChange)
    ->ArgsProduct({{int(Step::Priority), int(Step::RenameFar)},
                   {int(Listeners::None), int(Listeners::EditMode), int(Listeners::Inspector)}})
    ->ArgNames({"step", "listeners"})
    ->Unit(benchmark::kMicrosecond);

// The console report, then each window's listeners against the budget of 0.2 ms a change.
class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\nlisteners' work for a change to one hotspot of %d (budget 0.2 ms):\n",
                    HotSpots);
        const char* steps[] = {"new priority", "rename moving 500 places"};
        const char* windows[] = {"", "Edit mode", "Inspector"};
        for (int s = 0; s < 2; ++s) {
            const double bare = perStepMs(s, 0);
            for (int l = 1; l < 3; ++l) {
                const double with = perStepMs(s, l);
                if (bare < 0 || with < 0)
                    continue;
                const double listeners = with - bare;
                std::printf("  %-26s %-10s %.4f ms (step alone %.4f ms, x%.2f) %s\n", steps[s],
                            windows[l], listeners, bare, with / bare,
                            listeners <= 0.2 ? "ok" : "OVER BUDGET");
            }
        }
    }

private:
    double perStepMs(int step, int listeners) const {
        const std::string run = "BM_OneHotSpotChange/step:" + std::to_string(step) +
                                "/listeners:" + std::to_string(listeners);
        const double ms = cpuMs(run);
        return ms < 0 ? ms : ms / 2;  // an undo and a redo per iteration
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    Summary summary;
    return bench::RunBenchmarks(argc, argv, summary);
}
