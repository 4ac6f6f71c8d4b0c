// Outlines taken from the picture: the magic wand on a 24-megapixel photograph (the polygon on
// release, and each live step while the tolerance is dragged), edge following (the first map
// of a window and each pointer move), the simplification of a long contour to 100 points, and
// how closely the wand's polygon follows drawn shapes on noise. A pass over every pixel of the
// same picture is the reference the figures are set against.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/Polygon.h"
#include "core/Simplify.h"
#include "outline/Outline.h"

using namespace hse;
using namespace hse::outline;

namespace {

constexpr double PI = 3.14159265358979323846;

PixelsView ViewOf(const QImage& image) {
    return {image.constBits(), image.width(), image.height(), image.bytesPerLine()};
}

// Grain of a photograph: every pixel of `image` where `inside` says so gets `base` give or
// take `spread` in each channel, drawn from a fixed seed.
void AddGrain(QImage& image, unsigned seed, const QColor& base, int spread,
              const std::vector<std::uint8_t>* inside = nullptr, std::uint8_t want = 1) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(-spread, spread);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (inside && (*inside)[std::size_t(y) * image.width() + x] != want)
                continue;
            row[x] = qRgb(std::clamp(base.red() + grain(random), 0, 255),
                          std::clamp(base.green() + grain(random), 0, 255),
                          std::clamp(base.blue() + grain(random), 0, 255));
        }
    }
}

// The shape's pixels, drawn without smoothing: 1 inside, 0 outside.
std::vector<std::uint8_t> ShapeMask(int w, int h, const QPainterPath& shape) {
    QImage mask(w, h, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(1, 1, 1));
    p.drawPath(shape);
    p.end();
    std::vector<std::uint8_t> bits(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(mask.constScanLine(y), w, bits.begin() + std::ptrdiff_t(y) * w);
    return bits;
}

// A picture with `shape` in a dark grain over a light one.
QImage ShapeOnNoise(int w, int h, const std::vector<std::uint8_t>& mask, unsigned seed) {
    QImage image(w, h, QImage::Format_RGB32);
    AddGrain(image, seed, QColor(190, 185, 170), 30, &mask, 0);
    AddGrain(image, seed + 1, QColor(70, 90, 60), 10, &mask, 1);
    return image;
}

// The 24-megapixel photograph: a subject of 8 megapixels on a grainy ground.
struct Photo {
    QImage image;
    HSPoint inside;
};
const Photo& photo() {
    static const Photo p = [] {
        const int w = 6000, h = 4000;
        QPainterPath subject;
        subject.addEllipse(QPointF(3000, 2000), 2000, 1273);
        return Photo{ShapeOnNoise(w, h, ShapeMask(w, h, subject), 11), HSPoint{3000, 2000}};
    }();
    return p;
}

void BM_ReadEveryPixel(benchmark::State& state) {
    const QImage& image = photo().image;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            sum = std::accumulate(row, row + image.width(), sum);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadEveryPixel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// From the release to the polygon: the flood at full resolution, its boundary, 100 points.
void BM_WandRelease(benchmark::State& state) {
    const auto wand = BuiltInEngine().prepareWand(ViewOf(photo().image));
    Selection chosen;
    std::size_t points = 0, area = 0;
    for (auto _ : state) {
        wand->flood(photo().inside, 32, Connectivity::Eight, Combine::Replace, chosen);
        const Boundary b = BuiltInEngine().outerBoundary(chosen);
        const SimplifiedOutline polygon = SimplifyOutline(b.points, MAX_POINTS);
        points = polygon.points.size();
        area = b.area;
    }
    state.counters["points"] = double(points);
    state.counters["region_MP"] = double(area) / 1e6;
}
BENCHMARK(BM_WandRelease)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Preparing the picture for the wand, once per picture, when the tool is first used on it.
void BM_WandPrepare(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(BuiltInEngine().prepareWand(ViewOf(photo().image)));
}
BENCHMARK(BM_WandPrepare)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One live step while the tolerance is dragged: the reduced preview's outline.
void BM_WandLiveStep(benchmark::State& state) {
    const auto wand = BuiltInEngine().prepareWand(ViewOf(photo().image));
    wand->preview(photo().inside, 32, Connectivity::Eight, 1'500'000);  // the reduced copy
    int tolerance = 20;
    for (auto _ : state) {
        tolerance = tolerance == 40 ? 20 : tolerance + 1;
        benchmark::DoNotOptimize(
            wand->preview(photo().inside, tolerance, Connectivity::Eight, 1'500'000));
    }
}
BENCHMARK(BM_WandLiveStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_EdgeFirstMap(benchmark::State& state) {
    const auto follower = BuiltInEngine().followEdges(ViewOf(photo().image), 512);
    for (auto _ : state)
        follower->startAt({1000, 2000});
}
BENCHMARK(BM_EdgeFirstMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_EdgeMove(benchmark::State& state) {
    const auto follower = BuiltInEngine().followEdges(ViewOf(photo().image), 512);
    follower->startAt({1000, 2000});
    std::mt19937 random(5);
    std::uniform_int_distribution<int> offset(-250, 250);
    for (auto _ : state)
        benchmark::DoNotOptimize(follower->pathTo({1000 + offset(random), 2000 + offset(random)}));
}
BENCHMARK(BM_EdgeMove)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Simplify10k(benchmark::State& state) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> wobble(-1.5, 1.5);
    std::vector<HSPoint> contour;
    for (int i = 0; i < 10000; ++i) {
        const double a = 2 * PI * i / 10000, r = 3000 + 200 * std::sin(7 * a) + wobble(random);
        contour.push_back(
            {int(std::lround(4000 + r * std::cos(a))), int(std::lround(4000 + r * std::sin(a)))});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SimplifyOutline(contour, 100));
}
BENCHMARK(BM_Simplify10k)->Unit(benchmark::kMillisecond);

// How closely the wand's polygon of 100 points follows a shape drawn on noise: the share of
// pixels the two have in common (intersection over union, by the hit rule's pixels), and the
// largest distance from the true boundary of any pixel on which they disagree.
struct Accuracy {
    double iou = 0;
    double worst = 0;
};
Accuracy MeasureShape(const QPainterPath& drawn, const QPainterPath& outline, HSPoint seed,
                      unsigned noiseSeed) {
    const int w = 1000, h = 1000;
    const QImage image = ShapeOnNoise(w, h, ShapeMask(w, h, drawn), noiseSeed);
    const std::vector<std::uint8_t> truth = ShapeMask(w, h, outline);
    Selection chosen;
    BuiltInEngine()
        .prepareWand(ViewOf(image))
        ->flood(seed, 32, Connectivity::Eight, Combine::Replace, chosen);
    const SimplifiedOutline polygon =
        SimplifyOutline(BuiltInEngine().outerBoundary(chosen).points, MAX_POINTS);

    // Distance of every pixel from the true boundary (the edge between inside and outside).
    cv::Mat inside(h, w, CV_8UC1, const_cast<std::uint8_t*>(truth.data()));
    cv::Mat edge = cv::Mat::ones(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = inside.at<std::uint8_t>(y, x);
            if ((x + 1 < w && inside.at<std::uint8_t>(y, x + 1) != v) ||
                (y + 1 < h && inside.at<std::uint8_t>(y + 1, x) != v))
                edge.at<std::uint8_t>(y, x) = 0;
        }
    cv::Mat distance;
    cv::distanceTransform(edge, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);

    std::size_t both = 0, either = 0;
    Accuracy result;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool real = truth[std::size_t(y) * w + x] != 0;
            const bool drawn =
                PolygonContainsPixel(polygon.points.data(), int(polygon.points.size()), x, y);
            both += real && drawn;
            either += real || drawn;
            if (real != drawn)
                result.worst = std::max(result.worst, double(distance.at<float>(y, x)));
        }
    result.iou = double(both) / double(either);
    return result;
}

void BM_WandAccuracy(benchmark::State& state) {
    QPainterPath shape;
    HSPoint seed{500, 500};
    QPainterPath hole;
    switch (state.range(0)) {
        case 0:
            shape.addEllipse(QPointF(500, 500), 300, 300);
            state.SetLabel("disc");
            break;
        case 1: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 ? 160 : 400, a = PI * i / 5 - PI / 2;
                star << QPointF(500 + r * std::cos(a), 500 + r * std::sin(a));
            }
            shape.addPolygon(star);
            state.SetLabel("star");
            break;
        }
        case 2: {
            QPolygonF rect;
            for (const auto& [dx, dy] :
                 {std::pair(-350, -150), {350, -150}, {350, 150}, {-350, 150}}) {
                const double a = 0.4;
                rect << QPointF(500 + dx * std::cos(a) - dy * std::sin(a),
                                500 + dx * std::sin(a) + dy * std::cos(a));
            }
            shape.addPolygon(rect);
            state.SetLabel("rotated rectangle");
            break;
        }
        default:
            // A ring: its hole is no part of a hotspot's one outline, so it is measured against
            // the outer boundary it fills.
            shape.addEllipse(QPointF(500, 500), 380, 260);
            hole.addEllipse(QPointF(520, 480), 150, 90);
            seed = {500, 300};
            state.SetLabel("shape with a hole (outer boundary)");
            break;
    }
    Accuracy a;
    for (auto _ : state)
        a = MeasureShape(shape - hole, shape, seed, unsigned(21 + state.range(0)));
    state.counters["IoU"] = a.iou;
    state.counters["max_px"] = a.worst;
}
BENCHMARK(BM_WandAccuracy)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        const double reference = cpuMs("BM_ReadEveryPixel/process_time");
        std::printf("\nreference: one pass over the 24 MP picture's pixels: %.1f ms\n", reference);
        line("wand, release to polygon (8 MP region)", "BM_WandRelease/process_time", 100,
             reference);
        line("wand, one live step", "BM_WandLiveStep/process_time", 50, reference);
        line("edge following, first map of a window", "BM_EdgeFirstMap/process_time", 150,
             reference);
        line("edge following, a pointer move", "BM_EdgeMove/process_time", 16, reference);
        line("simplify 10,000 points to 100", "BM_Simplify10k", 5, reference);
        std::printf("wand accuracy (budget IoU >= 0.98, max distance <= 1.5 px):\n");
        for (int i = 0; i <= 3; ++i) {
            const std::string run = "BM_WandAccuracy/" + std::to_string(i) + "/iterations:1";
            const double iou = counter(run, "IoU"), worst = counter(run, "max_px");
            std::printf("  %d: IoU %.4f, max %.2f px %s\n", i, iou, worst,
                        iou >= 0.98 && worst <= 1.5 ? "ok" : "OUT OF BOUNDS");
        }
    }

private:
    void line(const char* what, const std::string& run, double budget, double reference) const {
        const double ms = cpuMs(run);
        if (ms < 0)
            return;
        std::printf("%-42s %8.2f ms (%.2f x reference; budget %.0f ms) %s\n", what, ms,
                    reference > 0 ? ms / reference : 0.0, budget,
                    ms <= budget ? "ok" : "OVER BUDGET");
    }
};

}  // namespace

int main(int argc, char** argv) {
    Summary summary;
    return bench::RunBenchmarks(argc, argv, summary);
}
