// The cost of drawing over a large picture: a rubber-band move with its repaint, a repaint of
// the whole visible window, and clearing after a full drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/HotSpotTypes.h"
#include "editing/InvertLayer.h"
#include "shell/PictureRenderer.h"

using namespace hse;

namespace {

constexpr int PictureSide = 8000;
const QColor Background(0xd4, 0xd0, 0xc8);

// The picture window shows this much of the picture box; the rest is scrolled away.
const QRect View(3000, 2600, 1600, 1000);

const QImage& Picture() {
    static const QImage picture = bench::PatternedPicture(PictureSide, PictureSide);
    return picture;
}

// What a paint event does with the dirty region: one composed rectangle after another.
void Repaint(const InvertLayer& layer, QImage& window, const QRegion& dirty) {
    const PictureRenderer renderer(layer);
    QPainter painter(&window);
    painter.translate(-View.topLeft());
    for (const QRect& r : dirty)
        renderer.paint(painter, Picture(), r, Background);
}

// A pointer move in Create mode: the band from the last point to the pointer is erased and
// drawn to the new pointer position, then the changed pixels are repainted. The band is
// 2000 pixels along its major axis; the pointer circles its far end, so every move changes it.
// All dirty rectangles are composed, including those scrolled out of the window.
void BM_RubberBandMove(benchmark::State& state) {
    const HSPoint anchor{3000, 2700};
    const int rise = int(state.range(0));
    InvertLayer layer;
    layer.resize(PictureSide, PictureSide);
    QImage window(View.size(), QImage::Format_RGB32);
    window.fill(Qt::black);

    std::vector<HSPoint> pointer;
    for (int i = 0; i < 64; ++i) {
        const double angle = i * 2 * M_PI / 64;
        pointer.push_back({anchor.X + 2000 - 8 + int(std::lround(8 * std::cos(angle))),
                           anchor.Y + rise + int(std::lround(8 * std::sin(angle)))});
    }
    HSPoint mouse = pointer.back();
    layer.invertSegment(anchor, mouse);

    std::size_t step = 0;
    double rects = 0, pixels = 0;
    for (auto _ : state) {
        QRegion dirty;
        layer.invertSegment(anchor, mouse, &dirty);
        mouse = pointer[step++ % pointer.size()];
        layer.invertSegment(anchor, mouse, &dirty);
        Repaint(layer, window, dirty);
        rects += dirty.rectCount();
        for (const QRect& r : dirty)
            pixels += double(r.width()) * r.height();
    }
    state.counters["dirty_rects"] = rects / double(state.iterations());
    state.counters["dirty_pixels"] = pixels / double(state.iterations());
}
BENCHMARK(BM_RubberBandMove)
    ->ArgName("rise")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

// Repainting everything the window shows, with a rubber band across it.
void BM_WindowRepaint(benchmark::State& state) {
    InvertLayer layer;
    layer.resize(PictureSide, PictureSide);
    layer.invertSegment({3000, 2700}, {5000, 3700});
    QImage window(View.size(), QImage::Format_RGB32);
    for (auto _ : state)
        Repaint(layer, window, QRegion(View));
}
BENCHMARK(BM_WindowRepaint)->Unit(benchmark::kMicrosecond);

// A full drawing: 100 closed polygons of 100 points spread over the picture, each a ring of
// points at random radii around a random centre, as a table of hotspots would be outlined.
const std::vector<std::vector<HSPoint>>& Polygons() {
    static const std::vector<std::vector<HSPoint>> polygons = [] {
        std::mt19937 random(20240601);
        std::uniform_int_distribution<int> centre(500, PictureSide - 500);
        std::uniform_int_distribution<int> size(150, 450);
        std::vector<std::vector<HSPoint>> out(100);
        for (auto& polygon : out) {
            const int cx = centre(random), cy = centre(random), r = size(random);
            std::uniform_int_distribution<int> radius(r / 3, r);
            for (int i = 0; i < 100; ++i) {
                const double angle = i * 2 * M_PI / 100;
                const int d = radius(random);
                polygon.push_back({cx + int(std::lround(d * std::cos(angle))),
                                   cy + int(std::lround(d * std::sin(angle)))});
            }
        }
        return out;
    }();
    return polygons;
}

void DrawAll(InvertLayer& layer, QRegion* dirty) {
    for (const auto& polygon : Polygons())
        for (std::size_t i = 0; i < polygon.size(); ++i)
            layer.invertSegment(polygon[i], polygon[(i + 1) % polygon.size()], dirty);
}

// Test mode outlines every hotspot of the table.
void BM_DrawOutlines(benchmark::State& state) {
    InvertLayer layer;
    layer.resize(PictureSide, PictureSide);
    for (auto _ : state) {
        QRegion dirty;
        DrawAll(layer, &dirty);
        state.PauseTiming();
        layer.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawOutlines)->Unit(benchmark::kMillisecond);

// Clearing the picture box after the full drawing, and the memory the drawing held.
void BM_ClearAfterDrawing(benchmark::State& state) {
    InvertLayer layer;
    layer.resize(PictureSide, PictureSide);
    std::size_t held = 0;
    double rects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DrawAll(layer, nullptr);
        held = layer.memoryBytes();
        QRegion dirty;
        state.ResumeTiming();
        layer.clear(&dirty);
        benchmark::DoNotOptimize(dirty);
        rects += dirty.rectCount();
    }
    const double pictureBytes = double(Picture().sizeInBytes());
    state.counters["layer_bytes"] = benchmark::Counter(double(held), benchmark::Counter::kDefaults,
                                                       benchmark::Counter::kIs1024);
    state.counters["picture_bytes"] = benchmark::Counter(
        pictureBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["layer_share"] = double(held) / pictureBytes;
    state.counters["dirty_rects"] = rects / double(state.iterations());
}
BENCHMARK(BM_ClearAfterDrawing)->Unit(benchmark::kMillisecond);

// Clearing and then repainting what the window shows of the cleared drawing.
void BM_ClearAndRepaint(benchmark::State& state) {
    InvertLayer layer;
    layer.resize(PictureSide, PictureSide);
    QImage window(View.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        DrawAll(layer, nullptr);
        state.ResumeTiming();
        QRegion dirty;
        layer.clear(&dirty);
        Repaint(layer, window, dirty & View);
    }
}
BENCHMARK(BM_ClearAndRepaint)->Unit(benchmark::kMillisecond);

// The console report, then each figure against its budget.
class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\n");
        const double repaint = cpuMs("BM_WindowRepaint");
        for (const char* rise : {"0", "1000", "2000"}) {
            const double move = cpuMs(std::string("BM_RubberBandMove/rise:") + rise);
            if (move < 0)
                continue;
            std::printf("rubber-band move, rise %-4s: %7.3f ms CPU (budget 1 ms) %s", rise, move,
                        move <= 1 ? "ok" : "OVER BUDGET");
            if (repaint > 0)
                std::printf(", %.2f of a window repaint", move / repaint);
            std::printf("\n");
        }
        if (repaint > 0)
            std::printf("window repaint 1600x1000  : %7.3f ms CPU\n", repaint);
        const double clear = cpuMs("BM_ClearAfterDrawing");
        if (clear >= 0) {
            const double share = counter("BM_ClearAfterDrawing", "layer_share");
            std::printf("clear after 100x100 points: %7.3f ms CPU (budget 20 ms) %s\n", clear,
                        clear <= 20 ? "ok" : "OVER BUDGET");
            std::printf(
                "layer memory              : %7.2f MiB, %.4f of the picture (budget 0.25) %s\n",
                counter("BM_ClearAfterDrawing", "layer_bytes") / (1024 * 1024), share,
                share <= 0.25 ? "ok" : "OVER BUDGET");
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Summary summary;
    return bench::RunBenchmarks(argc, argv, Picture, &summary);
}
