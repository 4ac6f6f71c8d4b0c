#pragma once

#include <cstdint>
#include <vector>

#include "core/HotSpotTypes.h"

namespace hse {

// Which hotspot a pixel falls in, for programs that ask often. The rule is Test mode's: among
// the hotspots whose polygon contains the pixel (even-odd rule, a pixel on the outline
// included, fewer than three points never), the lowest Priority wins, the first in table
// order on a tie, and a Priority of NEVER_WINS_PRIORITY or more never wins. A record's
// NumPoints is taken within 0..MAX_POINTS + 1.

inline constexpr int NEVER_WINS_PRIORITY = 999;

// Whether hotspots whose Enabled is 0 take part. Test mode counts them.
enum class DisabledHotSpots { Ignored, Counted };

// The points of a record the rule looks at.
int UsablePoints(const HotSpotType& h);

// The rule applied to every hotspot in turn: the table index of the winner, or -1.
int FindHotSpotLinear(const std::vector<HotSpotType>& hotSpots, int x, int y,
                      DisabledHotSpots disabled);

// The same answers from a grid built once over a table. Each grid cell lists the hotspots
// whose box meets it, in the order they win; a cell no edge comes near is known to be wholly
// inside or outside each of them, so only cells an outline crosses test the polygon. The index
// keeps its own copy of the points and does not refer to the table afterwards.
class HotSpotIndex {
public:
    HotSpotIndex() = default;
    explicit HotSpotIndex(const std::vector<HotSpotType>& hotSpots);

    int find(int x, int y, DisabledHotSpots disabled) const;

    // Cells of the grid and entries in them, for tests and benchmarks.
    std::size_t cellCount() const { return cellStart_.empty() ? 0 : cellStart_.size() - 1; }
    std::size_t entryCount() const { return entries_.size(); }

private:
    struct Spot {
        int tableIndex;
        bool enabled;
        uint32_t firstPoint;
        int pointCount;
    };
    std::vector<Spot> spots_;          // the hotspots that can win, in the order they win
    std::vector<HSPoint> points_;      // their points, one run per spot
    std::vector<uint32_t> cellStart_;  // entries of cell c: [cellStart_[c], cellStart_[c + 1])
    // spot << 1, with bit 0 set when the cell lies wholly inside the spot's polygon
    std::vector<uint32_t> entries_;
    int64_t originX_ = 0, originY_ = 0;
    int64_t cellSide_ = 1;
    int64_t columns_ = 0, rows_ = 0;
};

}  // namespace hse
