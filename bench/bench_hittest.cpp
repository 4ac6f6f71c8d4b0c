// The cost of a click in Test mode: HitTest over a table of hotspots spread over a large
// picture, as the table and the polygons grow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchFixtures.h"
#include "BenchSupport.h"
#include "core/HotSpotTypes.h"
#include "editing/HotSpotTesting.h"
#include "platform/Regions.h"
#include "support/ScriptedMessageBoxes.h"

using namespace hse;

namespace {

constexpr int AreaSide = 8000;

// Rings over the whole area, one table for each count and number of points.
std::vector<HotSpotType> Table(int count, int points) {
    return bench::RandomRings(count, points, unsigned(7 + count * 131 + points), AreaSide, AreaSide,
                              400);
}

std::vector<std::pair<double, double>> Clicks() {
    std::mt19937 random(99);
    std::uniform_real_distribution<double> at(0, AreaSide);
    std::vector<std::pair<double, double>> clicks(1024);
    for (auto& c : clicks)
        c = {at(random), at(random)};
    return clicks;
}

void RunClicks(benchmark::State& state, int count, int points) {
    const std::vector<HotSpotType> table = Table(count, points);
    const auto clicks = Clicks();
    PolygonRegions regions;
    ScriptedMessageBoxes boxes;
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto& [x, y] = clicks[i++ % clicks.size()];
        const int found = HitTest(table, x, y, regions, boxes);
        hits += found >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["hit_share"] = double(hits) / double(state.iterations());
    state.counters["ns_per_point"] =
        benchmark::Counter(double(state.iterations()) * count * (points + 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A click over 250 to 2000 hotspots of 100 points.
void BM_HitTestHotspots(benchmark::State& state) {
    RunClicks(state, int(state.range(0)), 100);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HitTestHotspots)
    ->ArgName("hotspots")
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// A click over 1000 hotspots of 25 to 100 points.
void BM_HitTestPoints(benchmark::State& state) {
    RunClicks(state, 1000, int(state.range(0)));
    state.SetComplexityN(state.range(0) + 1);
}
BENCHMARK(BM_HitTestPoints)
    ->ArgName("points")
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The console report, then the click over 1000 hotspots of 100 points against its budget.
class Summary : public bench::FigureReporter {
public:
    void printSummary() const override {
        const double ms = cpuMs("BM_HitTestHotspots/hotspots:1000");
        if (ms < 0)
            return;
        std::printf("\nclick over 1000 hotspots of 100 points: %.3f ms CPU (budget 1 ms) %s\n", ms,
                    ms <= 1 ? "ok" : "OVER BUDGET");
    }
};

}  // namespace

int main(int argc, char** argv) {
    Summary summary;
    return bench::RunBenchmarks(argc, argv, summary);
}
