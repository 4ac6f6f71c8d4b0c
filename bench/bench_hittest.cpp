// The cost of a click in Test mode: HitTest over a table of hotspots spread over a large
// picture, as the table and the polygons grow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/HotSpotTypes.h"
#include "editing/HotSpotTesting.h"
#include "platform/Regions.h"
#include "platform/ScriptedMessageBoxes.h"

using namespace hse;

namespace {

constexpr int AreaSide = 8000;

// count hotspots of `points` points each (plus the closing copy of the first), each a ring of
// points at random radii around a random centre, with priorities that make some overlaps
// contested.
std::vector<HotSpotType> Table(int count, int points) {
    std::mt19937 random(7 + count * 131 + points);
    std::uniform_int_distribution<int> centre(400, AreaSide - 400);
    std::uniform_int_distribution<int> size(100, 400);
    std::uniform_int_distribution<int> priority(0, 20);
    std::vector<HotSpotType> table(count);
    for (HotSpotType& h : table) {
        const int cx = centre(random), cy = centre(random), r = size(random);
        std::uniform_int_distribution<int> radius(r / 3, r);
        for (int i = 0; i < points; ++i) {
            const double angle = i * 2 * M_PI / points;
            const int d = radius(random);
            h.Points[i] = {cx + int(std::lround(d * std::cos(angle))),
                           cy + int(std::lround(d * std::sin(angle)))};
        }
        h.Points[points] = h.Points[0];
        h.NumPoints = int16_t(points + 1);
        h.Priority = int16_t(priority(random));
        h.Enabled = 1;
    }
    return table;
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
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                cpuMs[run.benchmark_name()] = run.GetAdjustedCPUTime() * 1000 /
                                              benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    void print() const {
        auto it = cpuMs.find("BM_HitTestHotspots/hotspots:1000");
        if (it == cpuMs.end())
            return;
        std::printf("\nclick over 1000 hotspots of 100 points: %.3f ms CPU (budget 1 ms) %s\n",
                    it->second, it->second <= 1 ? "ok" : "OVER BUDGET");
    }

private:
    std::map<std::string, double> cpuMs;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.print();
    benchmark::Shutdown();
    return 0;
}
