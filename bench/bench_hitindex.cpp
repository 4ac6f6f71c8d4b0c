// Building the hit index, in time and memory, for tables whose geometry would make a grid sized
// by their edges hold every edge in every cell (thin zig-zags lying on one line, as in the
// fixture index-zigzag-64.hsp), beside ordinary tables of random rings holding as many edges.
// Budget: a degenerate table within 4 times the ordinary one of its size, in time and in peak
// memory, in the same run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/HotSpotFile.h"
#include "core/HotSpotHit.h"
#include "core/HotSpotTable.h"

// Every allocation of the program is counted, so a build's peak memory is measured whatever
// containers it uses.
namespace {
std::atomic<std::size_t> liveBytes{0}, peakBytes{0};

void* Counted(void* p) {
    if (!p)
        throw std::bad_alloc();
    const std::size_t now = liveBytes += malloc_usable_size(p);
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return Counted(std::malloc(n == 0 ? 1 : n));
}
void* operator new[](std::size_t n) {
    return Counted(std::malloc(n == 0 ? 1 : n));
}
// The memory came from malloc in the operator new above, so free is its match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (p)
        liveBytes -= malloc_usable_size(p);
    std::free(p);
}
#pragma GCC diagnostic pop
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using hse::HotSpotType;
using hse::HSPoint;

// index-zigzag-64.hsp, or a file of the same kind with `count` hotspots: each a zig-zag of
// 101 points between (0, 0) and (32767, 1).
std::vector<HotSpotType> ZigZags(int count) {
    if (count == 64) {
        hse::HotSpotDocument doc;
        if (hse::ReadHotSpotFile(doc, HSE_FIXTURES_DIR "/hsp/index-zigzag-64.hsp") == 0)
            return doc.HotSpots;
        std::fprintf(stderr, "index-zigzag-64.hsp could not be read\n");
        std::exit(1);
    }
    std::vector<HotSpotType> table(static_cast<std::size_t>(count));
    for (HotSpotType& h : table) {
        h.NumPoints = 101;
        h.Priority = 1;
        h.Enabled = 1;
        for (int i = 0; i < 101; ++i)
            h.Points[std::size_t(i)] = i % 2 ? HSPoint{32767, 1} : HSPoint{0, 0};
    }
    return table;
}

// `count` rings of 100 points and the closing copy at random radii around random centres of
// an 8000 by 8000 picture, priorities 0..20: an ordinary table.
std::vector<HotSpotType> Rings(int count) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> centre(400, 7600), size(100, 400), priority(0, 20);
    std::vector<HotSpotType> table(static_cast<std::size_t>(count));
    for (HotSpotType& h : table) {
        h.Priority = int16_t(priority(random));
        h.Enabled = 1;
        const int cx = centre(random), cy = centre(random), r = size(random);
        std::uniform_int_distribution<int> radius(r / 3, r);
        for (int i = 0; i < 100; ++i) {
            const double a = i * 2 * M_PI / 100;
            const int d = radius(random);
            h.Points[std::size_t(i)] = {cx + int(std::lround(d * std::cos(a))),
                                        cy + int(std::lround(d * std::sin(a)))};
        }
        h.Points[100] = h.Points[0];
        h.NumPoints = 101;
    }
    return table;
}

// Hotspots of 101 points a file of about 1 MB holds: (1 MB - header) / (40 + 4 * 101) bytes.
constexpr int MEGABYTE_FILE = 2361;

void BuildIndex(benchmark::State& state, const std::vector<HotSpotType>& table) {
    std::size_t peak = 0;
    hse::HotSpotIndex kept;
    for (auto _ : state) {
        const std::size_t before = liveBytes.load();
        peakBytes = before;
        hse::HotSpotIndex index(table);
        benchmark::DoNotOptimize(index.find(100, 0, hse::DisabledHotSpots::Ignored));
        peak = std::max(peak, peakBytes.load() - before);
        state.PauseTiming();
        kept = std::move(index);  // destroyed outside the timing
        kept = hse::HotSpotIndex();
        state.ResumeTiming();
    }
    const hse::HotSpotIndex index(table);
    state.counters["edges"] = double(index.edgeCount());
    state.counters["cells"] = double(index.cellCount());
    state.counters["cellSide"] = double(index.cellSide());
    state.counters["slots"] = double(index.slotCount());
    state.counters["indexMB"] = double(index.memoryBytes()) / (1 << 20);
    state.counters["peakMB"] = double(peak) / (1 << 20);
}

void BM_IndexZigZag64(benchmark::State& state) {
    BuildIndex(state, ZigZags(64));
}
void BM_IndexRings64(benchmark::State& state) {
    BuildIndex(state, Rings(64));
}
void BM_IndexZigZag1MB(benchmark::State& state) {
    BuildIndex(state, ZigZags(MEGABYTE_FILE));
}
void BM_IndexRings1MB(benchmark::State& state) {
    BuildIndex(state, Rings(MEGABYTE_FILE));
}
void BM_IndexRings1000(benchmark::State& state) {
    BuildIndex(state, Rings(1000));
}
BENCHMARK(BM_IndexZigZag64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRings64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexZigZag1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRings1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexRings1000)->Unit(benchmark::kMillisecond);

// A query of the degenerate index against the linear rule, for the record: the coarse cells
// answer by testing the zig-zags whole.
void BM_FindZigZag1MB(benchmark::State& state) {
    const std::vector<HotSpotType> table = ZigZags(MEGABYTE_FILE);
    const hse::HotSpotIndex index(table);
    int x = 0;
    for (auto _ : state) {
        x = (x + 7919) % 32768;
        benchmark::DoNotOptimize(index.find(x, 2, hse::DisabledHotSpots::Ignored));
    }
}
BENCHMARK(BM_FindZigZag1MB)->Unit(benchmark::kMicrosecond);

class Summary : public hse::bench::FigureReporter {
public:
    void printSummary() const override {
        std::printf("\n");
        compare("64 hotspots (index-zigzag-64.hsp, 28 KB)", "BM_IndexZigZag64", "BM_IndexRings64");
        compare("2361 hotspots (1 MB)", "BM_IndexZigZag1MB", "BM_IndexRings1MB");
    }

private:
    void compare(const char* what, const std::string& degenerate,
                 const std::string& ordinary) const {
        const double t = cpuMs(degenerate), tr = cpuMs(ordinary);
        const double m = counter(degenerate, "peakMB"), mr = counter(ordinary, "peakMB");
        if (t < 0 || tr < 0)
            return;
        const double timeRatio = t / tr, memoryRatio = m / mr;
        std::printf(
            "%s: zig-zags %.2f ms, %.2f MB at peak; rings %.2f ms, %.2f MB: %.2fx the time, "
            "%.2fx the memory (budget 4x) %s\n",
            what, t, m, tr, mr, timeRatio, memoryRatio,
            timeRatio <= 4 && memoryRatio <= 4 ? "ok" : "OVER BUDGET");
    }
};

}  // namespace

int main(int argc, char** argv) {
    Summary summary;
    return hse::bench::RunBenchmarks(argc, argv, summary);
}
