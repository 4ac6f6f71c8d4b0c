// The edge-following scissors through the real main window on a 24-megapixel photograph: the
// first pointer move after a point is placed (it maps the paths of the window around the point)
// and each pointer move after it (the path along the edges found, the old one erased, the new
// one drawn and the box repainted). Set against, in the same run: the same moves in Create mode
// (a straight rubber band), and the edge follower alone (a path, nothing drawn).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include <QApplication>
#include <QMdiArea>
#include <QPainter>
#include <QScrollBar>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "outline/Outline.h"
#include "platform/OutlineLoader.h"
#include "shell/ScissorsMode.h"

using namespace hse;

namespace {

constexpr int Width = 6000, Height = 4000;
// On the subject's edge: its leftmost point.
const QPointF Anchor(1000, 2000);

// A dark subject of 8 megapixels on a light ground, both with the grain of a photograph.
const QImage& Photo() {
    static const QImage photo = [] {
        QImage image(Width, Height, QImage::Format_RGB32);
        std::mt19937 random(11);
        for (int y = 0; y < Height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < Width; ++x) {
                const int v = 190 + int(random() % 30);
                row[x] = qRgb(v, v - 10, v - 20);
            }
        }
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 40, 30, 220));
        p.drawEllipse(QPointF(3000, 2000), 2000, 1273);
        return image;
    }();
    return photo;
}

// The editor showing the photograph, scrolled so that the anchor is in view.
struct Editor : bench::BenchEditor {
    Editor() : BenchEditor(Width, Height) {
        box->setPicture(Photo());
        window->workspace()->horizontalScrollBar()->setValue(int(Anchor.x()) - 700);
        window->workspace()->verticalScrollBar()->setValue(int(Anchor.y()) - 450);
        QCoreApplication::processEvents();
    }
    void click(QPointF at) {
        move(at);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
};

// Pointer positions within 250 pixels of the anchor, the same in every run.
struct Targets {
    std::mt19937 random{5};
    std::uniform_int_distribution<int> offset{-250, 250};
    QPointF next() { return Anchor + QPointF(offset(random), offset(random)); }
};

// Create mode's rubber band from a point to the pointer: the reference.
void BM_CreateMove(benchmark::State& state) {
    Editor e;
    e.window->StartCreate();
    e.click(Anchor);
    QCoreApplication::processEvents();
    Targets targets;
    for (auto _ : state) {
        e.move(targets.next());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CreateMove)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A point placed and the first move after it: the window's map, then its first path.
void BM_ScissorsFirstMove(benchmark::State& state) {
    Editor e;
    e.window->StartScissors();
    if (e.window->mode() != Mode::Scissors) {
        state.SkipWithError("the scissors did not start");
        return;
    }
    Targets targets;
    for (auto _ : state) {
        e.click(Anchor);
        e.move(targets.next());
        QCoreApplication::processEvents();
        state.PauseTiming();
        e.window->scissorsMode()->takeBackPoint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScissorsFirstMove)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Each move after the first.
void BM_ScissorsMove(benchmark::State& state) {
    Editor e;
    e.window->StartScissors();
    if (e.window->mode() != Mode::Scissors) {
        state.SkipWithError("the scissors did not start");
        return;
    }
    Targets targets;
    e.click(Anchor);
    e.move(targets.next());
    QCoreApplication::processEvents();
    std::size_t points = 0;
    for (auto _ : state) {
        e.move(targets.next());
        QCoreApplication::processEvents();
        points += e.window->scissorsMode()->capture()->livePath().size();
    }
    state.counters["path_vertices"] =
        benchmark::Counter(double(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScissorsMove)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The engine's part of a move: the path alone.
void BM_FollowerPath(benchmark::State& state) {
    const OutlineEngineLoad& loaded = LoadOutlineEngine();
    if (!loaded.engine) {
        state.SkipWithError(loaded.error.toStdString().c_str());
        return;
    }
    const QImage& photo = Photo();
    const auto follower = loaded.engine->followEdges(
        {photo.constBits(), photo.width(), photo.height(), photo.bytesPerLine()},
        ScissorsMode::WINDOW);
    follower->startAt({int(Anchor.x()), int(Anchor.y())});
    Targets targets;
    for (auto _ : state) {
        const QPointF t = targets.next();
        benchmark::DoNotOptimize(follower->pathTo({int(t.x()), int(t.y())}));
    }
}
BENCHMARK(BM_FollowerPath)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        const double create = cpuMs("BM_CreateMove/process_time");
        const double follower = cpuMs("BM_FollowerPath/process_time");
        std::printf(
            "\nreference: a pointer move in Create mode: %.2f ms; the edge follower's "
            "path alone: %.4f ms\n",
            create, follower);
        line("scissors, first move after a point (map)", "BM_ScissorsFirstMove/process_time", 150,
             create);
        line("scissors, each move after it", "BM_ScissorsMove/process_time", 16, create);
    }

private:
    void line(const char* what, const std::string& run, double budget, double reference) const {
        const double ms = cpuMs(run);
        if (ms < 0)
            return;
        std::printf("%-42s %8.2f ms (%.1f x a Create move; budget %.0f ms) %s\n", what, ms,
                    reference > 0 ? ms / reference : 0.0, budget,
                    ms <= budget ? "ok" : "OVER BUDGET");
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    Summary summary;
    return bench::RunBenchmarks(argc, argv, summary);
}
