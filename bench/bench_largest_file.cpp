// Test mode on the largest table a hotspot file holds, 32767 hotspots of 100 points and the
// closing copy, through the real main window on a 6000 x 4000 picture, as a user meets it:
// the Test button, the window painted with every outline, the pointer moved onto the picture
// (the hover finds the hotspot under it) and a click answered, painted again. Each phase is
// reported on its own; the whole is set against a bare repaint of the same window (budget:
// 1 s in all for the user's steps).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScrollBar>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/AnsiText.h"
#include "editing/Document.h"
#include "shell/MainWindow.h"
#include "shell/StatusStrip.h"

using namespace hse;

namespace {

constexpr int Width = 6000, Height = 4000;
constexpr int MostHotSpots = 32767;

// 32767 rings of 100 points at random radii around random centres, in name order.
HotSpotDocument LargestTable() {
    HotSpotDocument doc;
    doc.AreaWidth = Width;
    doc.AreaHeight = Height;
    doc.ImagePath = std::string(IMAGE_PATH_CHARS, ' ');
    std::mt19937 random(32767);
    std::uniform_int_distribution<int> cx(60, Width - 60), cy(60, Height - 60), size(10, 55),
        priority(1, 100);
    doc.HotSpots.resize(MostHotSpots);
    for (int n = 0; n < MostHotSpots; ++n) {
        HotSpotType& h = doc.HotSpots[std::size_t(n)];
        char name[16];
        std::snprintf(name, sizeof name, "Spot %05d", n);
        h.Name = FixedField(name, NAME_CHARS);
        h.ID = int16_t(n);
        h.Priority = int16_t(priority(random));
        h.Enabled = 1;
        const int x = cx(random), y = cy(random), r = size(random);
        std::uniform_int_distribution<int> radius(r / 2, r);
        for (int i = 0; i < MAX_POINTS; ++i) {
            const double a = 2 * M_PI * i / MAX_POINTS;
            const int d = radius(random);
            h.Points[std::size_t(i)] = {x + int(std::lround(d * std::cos(a))),
                                        y + int(std::lround(d * std::sin(a)))};
        }
        h.Points[MAX_POINTS] = h.Points[0];
        h.NumPoints = MAX_POINTS + 1;
    }
    return doc;
}

enum class View { ActualSize, FitToWindow };

struct Editor : bench::BenchEditor {
    explicit Editor(View view = View::ActualSize) : BenchEditor(Width, Height) {
        window->document().replaceContent(LargestTable());
        if (view == View::FitToWindow)
            window->FitToWindow();
        window->workspace()->horizontalScrollBar()->setValue(0);
        window->workspace()->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
    }
};

// Repaints what the window shows and waits until that is done.
void Painted(MainWindow& window) {
    window.repaint();
    QCoreApplication::processEvents();
}

void BM_LargestFileTestMode(benchmark::State& state, View view) {
    Editor e(view);
    double enter = 0, paint = 0, hover = 0, click = 0;
    const QPointF at(400, 300);
    for (auto _ : state) {
        bench::Clock::time_point t = bench::Clock::now();
        e.window->StartTest();
        enter += bench::MillisecondsSince(t);
        t = bench::Clock::now();
        Painted(*e.window);
        paint += bench::MillisecondsSince(t);
        t = bench::Clock::now();
        e.move(at);
        hover += bench::MillisecondsSince(t);
        t = bench::Clock::now();
        e.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        e.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        Painted(*e.window);
        click += bench::MillisecondsSince(t);
        benchmark::DoNotOptimize(e.window->statusStrip()->hotSpotName()->text());
        state.PauseTiming();
        e.window->OkCommand();
        e.move(QPointF(1, 1));
        Painted(*e.window);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["enter_ms"] = enter / n;
    state.counters["paint_ms"] = paint / n;
    state.counters["hover_ms"] = hover / n;
    state.counters["click_ms"] = click / n;
}
BENCHMARK_CAPTURE(BM_LargestFileTestMode, actual_size, View::ActualSize)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LargestFileTestMode, fit_to_window, View::FitToWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The same window painted with nothing changed: what any repaint costs.
void BM_LargestFileRepaint(benchmark::State& state) {
    Editor e;
    for (auto _ : state)
        Painted(*e.window);
}
BENCHMARK(BM_LargestFileRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\n");
        report("actual_size", "at 1x");
        report("fit_to_window", "fitted to the window");
    }

private:
    void report(const char* capture, const char* what) const {
        const std::string run =
            std::string("BM_LargestFileTestMode/") + capture + "/iterations:3/real_time";
        const double enter = counter(run, "enter_ms"), paint = counter(run, "paint_ms"),
                     hover = counter(run, "hover_ms"), click = counter(run, "click_ms");
        if (enter < 0)
            return;
        const double total = enter + paint + hover + click;
        const double repaint = cpuMs("BM_LargestFileRepaint/real_time");
        std::printf(
            "32767 hotspots of 101 points, Test mode as a user meets it %s: enter %.1f ms, "
            "paint %.1f ms, hover %.1f ms, click %.1f ms: %.1f ms in all (budget 1000 ms) %s; "
            "a bare repaint at 1x %.1f ms (%.1fx)\n",
            what, enter, paint, hover, click, total, total <= 1000 ? "ok" : "OVER BUDGET", repaint,
            repaint > 0 ? total / repaint : 0.0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    Summary summary;
    return bench::RunBenchmarks(argc, argv, summary);
}
