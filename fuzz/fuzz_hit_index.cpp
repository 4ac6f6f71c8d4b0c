// libFuzzer target for the hit index: tables of degenerate polygons (points repeated, lying on
// one line, zig-zags across the whole 16-bit range, huge in-memory coordinates, fewer than
// three points) must give the same answer as the rule applied hotspot by hotspot at every
// pixel tried, and the index must stay within the bound its header states.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/HotSpotHit.h"

namespace {

// A coordinate: mostly from a few values, so that points repeat and line up, else any.
int32_t Coordinate(FuzzedDataProvider& in) {
    static constexpr int32_t common[] = {0,  1,     2,      3,   64,        65,
                                         -1, 32767, -32768, 100, INT32_MAX, INT32_MIN};
    const uint8_t kind = in.ConsumeIntegral<uint8_t>();
    if (kind < 160)
        return common[kind % (sizeof common / sizeof common[0])];
    if (kind < 240)
        return in.ConsumeIntegral<int16_t>();
    return in.ConsumeIntegral<int32_t>();
}

[[noreturn]] void Fail(const char* what, int x, int y, int a, int b) {
    std::fprintf(stderr, "%s at (%d, %d): %d against %d\n", what, x, y, a, b);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<hse::HotSpotType> table(in.ConsumeIntegralInRange<std::size_t>(0, 48));
    for (hse::HotSpotType& h : table) {
        h.NumPoints = in.ConsumeIntegralInRange<int16_t>(-1, hse::MAX_RECORD_POINTS + 1);
        const int stored = std::clamp<int>(h.NumPoints, 0, hse::MAX_RECORD_POINTS);
        // Each point is new, a copy of an earlier one, or a step from the one before.
        for (int i = 0; i < stored; ++i) {
            hse::HSPoint& p = h.Points[std::size_t(i)];
            const uint8_t how = in.ConsumeIntegral<uint8_t>();
            if (i > 0 && how < 64) {
                p = h.Points[std::size_t(in.ConsumeIntegralInRange<int>(0, i - 1))];
            } else if (i > 0 && how < 128) {
                const hse::HSPoint q = h.Points[std::size_t(i - 1)];
                p = {int32_t(std::clamp<int64_t>(int64_t(q.X) + in.ConsumeIntegral<int8_t>(),
                                                 INT32_MIN, INT32_MAX)),
                     int32_t(std::clamp<int64_t>(int64_t(q.Y) + in.ConsumeIntegral<int8_t>(),
                                                 INT32_MIN, INT32_MAX))};
            } else {
                p = {Coordinate(in), Coordinate(in)};
            }
        }
        const uint8_t priority = in.ConsumeIntegral<uint8_t>();
        h.Priority = int16_t(priority >= 250 ? 999 + (priority - 250) : priority % 8);
        h.Enabled = int16_t(in.ConsumeBool() ? 1 : 0);
    }
    const hse::HotSpotIndex index(table);
    if (index.slotCount() > hse::HotSpotIndex::SlotBudget(index.edgeCount()) + index.edgeCount())
        Fail("slots beyond the bound", 0, 0, int(index.slotCount()), int(index.edgeCount()));

    // Pixels on and around every vertex, then whatever the input asks for.
    std::vector<std::pair<int, int>> pixels;
    for (const hse::HotSpotType& h : table)
        for (int i = 0; i < std::clamp<int>(h.NumPoints, 0, hse::MAX_RECORD_POINTS); ++i)
            for (int d = -1; d <= 1; ++d)
                pixels.emplace_back(
                    int(std::clamp<int64_t>(int64_t(h.Points[std::size_t(i)].X) + d, INT32_MIN,
                                            INT32_MAX)),
                    int(std::clamp<int64_t>(int64_t(h.Points[std::size_t(i)].Y) + d * d, INT32_MIN,
                                            INT32_MAX)));
    while (in.remaining_bytes() > 0 && pixels.size() < 4096)
        pixels.emplace_back(Coordinate(in), Coordinate(in));
    for (const auto& [x, y] : pixels)
        for (const hse::DisabledHotSpots disabled :
             {hse::DisabledHotSpots::Ignored, hse::DisabledHotSpots::Counted}) {
            const int expected = hse::FindHotSpotLinear(table, x, y, disabled);
            const int found = index.find(x, y, disabled);
            if (found != expected)
                Fail("index against the linear rule", x, y, found, expected);
        }
    return 0;
}
