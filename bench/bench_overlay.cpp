// The cost of drawing every hotspot over the picture: a full repaint of a 1600 x 1000 view
// of a 24 MP picture holding 1000 hotspots of 100 points each, at every zoom level, against
// the same repaint without the hotspots measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "BenchSupport.h"
#include "core/HotSpotTypes.h"
#include "editing/InvertLayer.h"
#include "editing/ViewTransform.h"
#include "shell/HotSpotOverlay.h"
#include "shell/PictureRenderer.h"

using namespace hse;

namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;
constexpr int Columns = 40;
constexpr int Rows = 25;
const QSize ViewSize(1600, 1000);
const QColor Background(0xd4, 0xd0, 0xc8);

const QImage& Picture() {
    static const QImage picture = [] {
        QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7) & 255, (y * 5) & 255, (x + 3 * y) & 255);
        }
        return image;
    }();
    return picture;
}

// 1000 closed outlines of 100 points, wobbling rings on a grid over the whole picture; every
// tenth is disabled and every fiftieth selected.
const std::vector<HotSpotType>& HotSpots() {
    static const std::vector<HotSpotType> spots = [] {
        std::vector<HotSpotType> all;
        const double cellW = double(PictureWidth) / Columns, cellH = double(PictureHeight) / Rows;
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                HotSpotType h;
                h.Enabled = int16_t((r * Columns + c) % 10 != 0);
                h.NumPoints = MAX_POINTS;
                const double cx = (c + 0.5) * cellW, cy = (r + 0.5) * cellH;
                for (int i = 0; i < MAX_POINTS - 1; ++i) {
                    const double a = 2 * M_PI * i / (MAX_POINTS - 1);
                    const double radius = 0.42 * (1 + 0.12 * std::sin(7 * a));
                    h.Points[std::size_t(i)] = {int(cx + radius * cellW * std::cos(a)),
                                                int(cy + radius * cellH * std::sin(a))};
                }
                h.Points[MAX_POINTS - 1] = h.Points[0];
                all.push_back(h);
            }
        return all;
    }();
    return spots;
}

// A view of the picture at zoom level `level`, centred on the picture.
ViewTransform ViewAt(int level) {
    ViewTransform view;
    view.setPictureSize(QSize(PictureWidth, PictureHeight));
    view.setZoom(ViewTransform::levels()[std::size_t(level)]);
    const QSize content = view.contentSize();
    view.setOffset(QPoint(std::max(0, (content.width() - ViewSize.width()) / 2),
                          std::max(0, (content.height() - ViewSize.height()) / 2)));
    return view;
}

void Repaint(benchmark::State& state, bool withHotSpots) {
    const int level = int(state.range(0));
    const ViewTransform view = ViewAt(level);
    InvertLayer layer;
    layer.resize(PictureWidth, PictureHeight);
    PictureRenderer renderer(layer);
    const std::vector<HotSpotType>& spots = HotSpots();
    // The boxes and outlines the editor's layer keeps from one paint to the next.
    HotSpotShapes shapes;
    if (withHotSpots)
        renderer.setRegionUnderlay([&](QPainter& painter, const QRegion& area) {
            PaintHotSpots(
                painter, spots, [](int index) { return index % 50 == 0; }, view, area, &shapes);
        });
    QImage window(ViewSize, QImage::Format_RGB32);
    // The first paint below 1x composes the zoomed picture, which later paints copy from.
    {
        QPainter painter(&window);
        renderer.paint(painter, Picture(), window.rect(), view, Background);
    }
    for (auto _ : state) {
        QPainter painter(&window);
        renderer.paint(painter, Picture(), window.rect(), view, Background);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
    const Zoom z = view.zoom();
    state.SetLabel(std::to_string(z.num) + "/" + std::to_string(z.den));
}

void BM_RepaintWithHotSpots(benchmark::State& state) {
    Repaint(state, true);
}
void BM_RepaintPictureOnly(benchmark::State& state) {
    Repaint(state, false);
}
BENCHMARK(BM_RepaintWithHotSpots)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintPictureOnly)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

// The console report, then each zoom's figure against its budget.
class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\n");
        for (int level = 0; level < 19; ++level) {
            const std::string arg = "/" + std::to_string(level);
            const double with = cpuMs("BM_RepaintWithHotSpots" + arg);
            const double plain = cpuMs("BM_RepaintPictureOnly" + arg);
            if (with < 0)
                continue;
            const Zoom z = ViewTransform::levels()[std::size_t(level)];
            std::printf("1000 hotspots, zoom %2d/%-2d: %7.3f ms CPU (budget 4 ms) %s", z.num, z.den,
                        with, with <= 4 ? "ok" : "OVER BUDGET");
            if (plain > 0)
                std::printf(", %.2f of the picture alone (%.3f ms)", with / plain, plain);
            std::printf("\n");
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Summary summary;
    return bench::RunBenchmarks(
        argc, argv,
        [] {
            HotSpots();
            Picture();
        },
        &summary);
}
