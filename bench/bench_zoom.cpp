// The cost of zoomed views and of editing on them: repainting the visible window of a large
// picture at 1/16, 1, 8 and 32 times with the memory each repaint allocates, selecting by a
// click over a large table, and one step of dragging a vertex at 1x and 8x.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstddef>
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
#include "core/PolygonEdit.h"
#include "editing/HotSpotTesting.h"
#include "editing/InvertLayer.h"
#include "editing/ViewTransform.h"
#include "platform/Regions.h"
#include "shell/PictureRenderer.h"
#include "support/ScriptedMessageBoxes.h"

// Every allocation of the program (Qt's images included) goes through these, so a benchmark
// can tell the most memory held at once while it ran.
namespace {
std::atomic<long long> heldBytes{0};
std::atomic<long long> peakBytes{0};

void Track(void* p) {
    if (!p)
        return;
    const long long now = heldBytes += (long long)malloc_usable_size(p);
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void Untrack(void* p) {
    if (p)
        heldBytes -= (long long)malloc_usable_size(p);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    Track(p);
    return p;
}
void* calloc(std::size_t n, std::size_t size) {
    void* p = __libc_calloc(n, size);
    Track(p);
    return p;
}
void* realloc(void* old, std::size_t n) {
    Untrack(old);
    void* p = __libc_realloc(old, n);
    Track(p ? p : (n == 0 ? nullptr : old));
    return p;
}
void free(void* p) {
    Untrack(p);
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) {
    void* p = __libc_memalign(alignment, n);
    Track(p);
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    return memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    *out = memalign(alignment, n);
    return *out ? 0 : 12;  // ENOMEM
}
}

using namespace hse;

namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;
const QSize Viewport(1600, 1000);
const QColor Background(0xd4, 0xd0, 0xc8);

const QImage& Picture() {
    static const QImage picture = bench::PatternedPicture(PictureWidth, PictureHeight);
    return picture;
}

// Rings over the whole picture.
std::vector<HotSpotType> Table(int count, int points, unsigned seed) {
    return bench::RandomRings(count, points, seed, PictureWidth, PictureHeight, 350);
}

// The picture box's drawing surface for the benchmarks: the layer and the screen pixels that
// changed.
struct Surface final : DrawingSurface {
    InvertLayer& layer;
    const ViewTransform& view;
    QRegion dirty;
    Surface(InvertLayer& l, const ViewTransform& v) : layer(l), view(v) {}
    void InvertLine(HSPoint a, HSPoint b) override {
        layer.invertSegment(a, b, view, QRect(QPoint(0, 0), Viewport), &dirty);
    }
    void Clear() override { layer.clear(view, QRect(QPoint(0, 0), Viewport), &dirty); }
    void SetPointer(PointerShape) override {}
};

ViewTransform CentredView(Zoom zoom) {
    ViewTransform view;
    view.setPictureSize(QSize(PictureWidth, PictureHeight));
    view.setZoom(zoom);
    const QSize content = view.contentSize();
    view.setOffset(view.clampedOffset(QPoint((content.width() - Viewport.width()) / 2,
                                             (content.height() - Viewport.height()) / 2),
                                      Viewport));
    return view;
}

// The four budgeted levels, then 1/4 and 1/2 for information: there the whole picture or
// most of it is in view.
const Zoom Zooms[] = {{1, 16}, {1, 1}, {8, 1}, {32, 1}, {1, 4}, {1, 2}};

// A paint event of the whole window: the visible part of the picture at the zoom, with Test
// mode's outlines of 100 hotspots and a rubber band over it.
void BM_ZoomedRepaint(benchmark::State& state) {
    const Zoom zoom = Zooms[state.range(0)];
    const ViewTransform view = CentredView(zoom);
    InvertLayer layer;
    layer.resize(PictureWidth, PictureHeight);
    Surface surface(layer, view);
    for (const HotSpotType& h : Table(100, 100, 5))
        DrawPolygon(surface, h.Points.data(), h.NumPoints - 1, false);
    surface.InvertLine({1000, 1000}, {5000, 3100});
    QImage window(Viewport, QImage::Format_RGB32);
    const QRect all(QPoint(0, 0), Viewport);
    const PictureRenderer renderer(layer);

    auto repaint = [&] {
        QPainter painter(&window);
        renderer.paint(painter, Picture(), all, view, Background);
    };
    repaint();
    const long long before = heldBytes.load();
    peakBytes = before;
    repaint();
    const long long peak = peakBytes.load() - before;
    for (auto _ : state)
        repaint();
    state.counters["peak_bytes"] = benchmark::Counter(double(peak), benchmark::Counter::kDefaults,
                                                      benchmark::Counter::kIs1024);
    state.SetLabel(zoom.den == 1 ? std::to_string(zoom.num) + "x"
                                 : "1/" + std::to_string(zoom.den));
}
BENCHMARK(BM_ZoomedRepaint)->ArgName("zoom")->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The first repaint at a level below 1x, which also composes the zoomed picture kept for the
// later ones (the background changes each time, so each one composes it anew): the lag of a
// zoom step, and the memory that copy holds.
void BM_FirstRepaintBelowOne(benchmark::State& state) {
    const Zoom zoom = Zooms[state.range(0)];
    const ViewTransform view = CentredView(zoom);
    InvertLayer layer;
    layer.resize(PictureWidth, PictureHeight);
    QImage window(Viewport, QImage::Format_RGB32);
    const QRect all(QPoint(0, 0), Viewport);
    const PictureRenderer renderer(layer);
    bool other = false;
    const long long before = heldBytes.load();
    peakBytes = before;
    for (auto _ : state) {
        QPainter painter(&window);
        renderer.paint(painter, Picture(), all, view, other ? Qt::white : Background);
        other = !other;
    }
    state.counters["peak_bytes"] =
        benchmark::Counter(double(peakBytes.load() - before), benchmark::Counter::kDefaults,
                           benchmark::Counter::kIs1024);
    state.SetLabel("1/" + std::to_string(zoom.den));
}
BENCHMARK(BM_FirstRepaintBelowOne)
    ->ArgName("zoom")
    ->Arg(0)
    ->Arg(4)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond);

// A click in Edit mode over 1000 hotspots of 100 points: the overlap order at the pixel and
// the entry it selects, beside the hit test of Test mode at the same pixels.
std::vector<std::pair<int, int>> Clicks() {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> x(0, PictureWidth - 1), y(0, PictureHeight - 1);
    std::vector<std::pair<int, int>> clicks(1024);
    for (auto& c : clicks)
        c = {x(random), y(random)};
    return clicks;
}

void BM_SelectByClick(benchmark::State& state) {
    const std::vector<HotSpotType> table = Table(1000, 100, 11);
    const auto clicks = Clicks();
    std::size_t i = 0;
    int selected = -1;
    for (auto _ : state) {
        const auto& [x, y] = clicks[i++ % clicks.size()];
        selected = NextInOverlap(HotSpotsAtPixel(table, x, y, NeverWinning::Last), selected);
        benchmark::DoNotOptimize(selected);
    }
}
BENCHMARK(BM_SelectByClick)->Unit(benchmark::kMicrosecond);

void BM_HitTestClick(benchmark::State& state) {
    const std::vector<HotSpotType> table = Table(1000, 100, 11);
    const auto clicks = Clicks();
    PolygonRegions regions;
    ScriptedMessageBoxes boxes;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [x, y] = clicks[i++ % clicks.size()];
        benchmark::DoNotOptimize(HitTest(table, x, y, regions, boxes));
    }
}
BENCHMARK(BM_HitTestClick)->Unit(benchmark::kMicrosecond);

// One pointer move while dragging a vertex of a selected 100-point hotspot, among 1000 other
// hotspots to snap to: its two edges and its handle are erased, the vertex moves (snapping
// looked up), they are drawn again, and the dirty part of the window is repainted.
void BM_VertexDrag(benchmark::State& state) {
    const Zoom zoom = state.range(0) == 0 ? Zoom{1, 1} : Zoom{8, 1};
    std::vector<HotSpotType> table = Table(1000, 100, 11);
    HotSpotType& h = table[500];
    const int v = 40;
    ViewTransform view;
    view.setPictureSize(QSize(PictureWidth, PictureHeight));
    view.setZoom(zoom);
    // The window centred on the dragged vertex.
    const QRect at = view.pixelToWidget(QPoint(h.Points[v].X, h.Points[v].Y));
    view.setOffset(view.clampedOffset(at.center() - QPoint(800, 500), Viewport));
    InvertLayer layer;
    layer.resize(PictureWidth, PictureHeight);
    Surface surface(layer, view);
    const double handle = 3.0 / zoom.factor();
    // The outline and the handle, drawn as the edit mode draws them.
    auto drawHandle = [&](HSPoint p) {
        const int r = std::max(1, int(handle));
        const HSPoint c[] = {
            {p.X - r, p.Y - r}, {p.X + r, p.Y - r}, {p.X + r, p.Y + r}, {p.X - r, p.Y + r}};
        for (int i = 0; i < 4; ++i)
            surface.InvertLine(c[i], c[(i + 1) % 4]);
    };
    auto drawEdges = [&] {
        surface.InvertLine(h.Points[v - 1], h.Points[v]);
        surface.InvertLine(h.Points[v], h.Points[v + 1]);
        drawHandle(h.Points[v]);
    };
    DrawPolygon(surface, h.Points.data(), h.NumPoints - 1, false);
    drawHandle(h.Points[v]);
    QImage window(Viewport, QImage::Format_RGB32);
    const PictureRenderer renderer(layer);
    {
        QPainter painter(&window);
        renderer.paint(painter, Picture(), QRect(QPoint(0, 0), Viewport), view, Background);
    }

    const HSPoint origin = h.Points[v];
    std::size_t step = 0;
    double pixels = 0;
    for (auto _ : state) {
        surface.dirty = QRegion();
        drawEdges();
        const double angle = double(step++ % 64) * 2 * M_PI / 64;
        const double x = origin.X + 20 * std::cos(angle), y = origin.Y + 20 * std::sin(angle);
        const auto snap = SnapVertex(table, 500, x, y, 6.0 / zoom.factor(), SnapMode::On);
        const HSPoint to = snap ? snap->point : HSPoint{int(std::lround(x)), int(std::lround(y))};
        MoveVertex(h, v, to, PictureWidth, PictureHeight);
        drawEdges();
        QPainter painter(&window);
        for (const QRect& r : surface.dirty) {
            renderer.paint(painter, Picture(), r, view, Background);
            pixels += double(r.width()) * r.height();
        }
    }
    state.counters["dirty_pixels"] = pixels / double(state.iterations());
    state.SetLabel(zoom.den == 1 ? std::to_string(zoom.num) + "x" : "");
}
BENCHMARK(BM_VertexDrag)->ArgName("zoom8")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// The console report, then each figure against its budget.
class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\n");
        const char* names[] = {"1/16x", "1x", "8x", "32x", "1/4x", "1/2x"};
        const double one = cpuMs("BM_ZoomedRepaint/zoom:1");
        const double onePeak = findPeak("BM_ZoomedRepaint/zoom:1");
        for (int i = 0; i < 4; ++i) {
            const std::string name = "BM_ZoomedRepaint/zoom:" + std::to_string(i);
            const double ms = cpuMs(name);
            if (ms < 0)
                continue;
            std::printf(
                "repaint 1600x1000 of 6000x4000 at %-5s: %.3f ms (%.2fx the 1x repaint), "
                "peak %.2f MiB (budget 2 ms) %s\n",
                names[i], ms, one > 0 ? ms / one : 0.0, findPeak(name) / 1048576.0,
                ms <= 2 ? "ok" : "OVER BUDGET");
        }
        const double peak32 = findPeak("BM_ZoomedRepaint/zoom:3");
        if (peak32 >= 0 && onePeak >= 0)
            std::printf("peak at 32x minus peak at 1x: %.2f MiB (budget 4 MiB) %s\n",
                        (peak32 - onePeak) / 1048576.0,
                        peak32 - onePeak <= 4 * 1048576.0 ? "ok" : "OVER BUDGET");
        const double select = cpuMs("BM_SelectByClick"), hit = cpuMs("BM_HitTestClick");
        if (select >= 0)
            std::printf(
                "select by click, 1000 hotspots of 100 points: %.3f ms (%.2fx the hit "
                "test) (budget 1 ms) %s\n",
                select, hit > 0 ? select / hit : 0.0, select <= 1 ? "ok" : "OVER BUDGET");
        const char* drags[] = {"1x", "8x"};
        for (int i = 0; i < 2; ++i) {
            const double ms = cpuMs("BM_VertexDrag/zoom8:" + std::to_string(i));
            if (ms >= 0)
                std::printf("vertex drag step at %s: %.3f ms (budget 1 ms) %s\n", drags[i], ms,
                            ms <= 1 ? "ok" : "OVER BUDGET");
        }
    }

private:
    double findPeak(const std::string& name) const { return counter(name, "peak_bytes"); }
};

}  // namespace

int main(int argc, char** argv) {
    Summary summary;
    return bench::RunBenchmarks(argc, argv, summary);
}
