// Copy and Paste of 100 hotspots of 100 points on the real main window (the Hotspots panel
// and the overlay following the table), each as the user meets it: the menu item and the
// events it leaves to run. Set against the text work at their heart, measured in the same
// run: our JSON of the same hotspots written (as Export writes it) and read (as Import reads
// it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUndoStack>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "editing/Document.h"
#include "editing/HotSpotClipboard.h"
#include "formats/JsonFormat.h"
#include "shell/MainWindow.h"

using namespace hse;

namespace {

// Shared by the table the runs build and by the heading of the summary.
constexpr int HotSpots = 100;
constexpr int Points = 100;
constexpr int Width = 4000;
constexpr int Height = 3000;

HotSpotDocument Table() {
    HotSpotDocument table;
    SetArea(table, {Width, Height});
    table.ImagePath = FixedField("picture.png", IMAGE_PATH_CHARS);
    // Seed 22 and a largest size of 600 pixels give the same 100 rings on every run.
    std::vector<HotSpotType> recs = bench::RandomRings(HotSpots, Points, 22, Width, Height, 600);
    for (std::size_t i = 0; i < recs.size(); ++i)
        recs[i].Name = FixedField("Ring " + std::to_string(i), NAME_CHARS);
    // The names are set before the records are added, so the table's own copies carry them.
    AddHotSpots(table, std::move(recs));
    return table;
}

std::string TableJson() {
    return WriteJson(Table());
}

// Selects every hotspot by its key, so Copy takes the whole table.
HotSpotKeys AllKeys(const Document& doc) {
    HotSpotKeys all;
    for (int i = 0; i < doc.count(); ++i)
        all.insert(doc.keyAt(i));
    return all;
}

void BM_WriteJsonReference(benchmark::State& state) {
    const HotSpotDocument table = Table();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteJson(table));
    }
}
BENCHMARK(BM_WriteJsonReference)->Unit(benchmark::kMillisecond);

void BM_Copy(benchmark::State& state) {
    bench::BenchEditor e(Width, Height);
    Document& doc = e.window->document();
    doc.replaceContent(Table());
    doc.setSelection(AllKeys(doc));
    // Events left over from loading and selecting are drained first, so the timed loop does not
    // count them.
    QCoreApplication::processEvents();
    QAction* copy = e.window->action(Action::Copy);
    for (auto _ : state) {
        copy->trigger();
        // Draining the queue inside the loop counts the panel and overlay updates that the menu
        // item leaves behind.
        QCoreApplication::processEvents();
    }
    // Checked once after the loop: a missing hotspot format means the timings measured no copy.
    if (!QGuiApplication::clipboard()->mimeData()->hasFormat(QLatin1String(HOTSPOTS_MIME_TYPE)))
        state.SkipWithError("nothing was copied");
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

void BM_ReadJsonReference(benchmark::State& state) {
    const std::string json = TableJson();
    for (auto _ : state) {
        HotSpotDocument table;
        ReadJson(json, table);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_ReadJsonReference)->Unit(benchmark::kMillisecond);

void BM_Paste(benchmark::State& state) {
    // What another editor put on the clipboard: the hotspots as Copy puts them there.
    const HotSpotDocument table = Table();
    std::vector<int> all(HotSpots);
    for (int i = 0; i < HotSpots; ++i)
        all[std::size_t(i)] = i;
    // The clipboard is filled before the editor exists, as if another editor had copied; release
    // hands the mime data over to the clipboard.
    QGuiApplication::clipboard()->setMimeData(HotSpotsMimeData(table, all).release());
    bench::BenchEditor e(Width, Height);
    Document& doc = e.window->document();
    QCoreApplication::processEvents();
    QAction* paste = e.window->action(Action::PasteInPlace);
    for (auto _ : state) {
        paste->trigger();
        QCoreApplication::processEvents();
        // The check and the undo are not timed; undoing empties the document, so each paste starts
        // from the same state.
        state.PauseTiming();
        // A paste that added nothing, or not all 100, stops the run with an error rather than
        // timing an idle action.
        if (doc.count() != HotSpots) {
            state.SkipWithError("the paste did not take place");
            break;
        }
        doc.undoStack()->undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond);

class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\nthe clipboard with %d hotspots of %d points:\n", HotSpots, Points);
        // Each editor action is set against the JSON work of the same hotspots.
        line("copy", cpuMs("BM_Copy"), cpuMs("BM_WriteJsonReference"));
        line("paste", cpuMs("BM_Paste"), cpuMs("BM_ReadJsonReference"));
    }

private:
    static void line(const char* what, double ms, double reference) {
        // A run that did not take place reads -1, so its line is left out.
        if (ms < 0 || reference < 0)
            return;
        constexpr double budget = 20.0;
        // The ratio is printed as 0 when the reference is 0; a 6 ms copy against a 2 ms reference
        // prints x3.0 and ok under the 20 ms budget.
        std::printf("  %-6s %.3f ms (reference %.3f ms, x%.1f; budget %.0f ms) %s\n", what, ms,
                    reference, reference > 0 ? ms / reference : 0.0, budget,
                    ms <= budget ? "ok" : "OVER BUDGET");
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication, which picks its platform when it is created.
    bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    Summary summary;
    return bench::RunBenchmarks(argc, argv, summary);
}
