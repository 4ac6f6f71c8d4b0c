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
// inside or outside each of them, so only cells an outline crosses test the polygon, and then
// only against the edges that reach the cell's row of the grid and do not lie wholly left of
// the pixel (no other edge can hold the pixel or cross the ray to its right). The index keeps
// its own copy of the edges and does not refer to the table afterwards.
class HotSpotIndex {
public:
    HotSpotIndex() = default;
    explicit HotSpotIndex(const std::vector<HotSpotType>& hotSpots);

    int find(int x, int y, DisabledHotSpots disabled) const;

    // Cells of the grid and entries in them, for tests and benchmarks.
    std::size_t cellCount() const { return cellStart_.empty() ? 0 : cellStart_.size() - 1; }
    std::size_t entryCount() const { return entries_.size(); }

private:
    // One edge from p to q, as the even-odd test takes it (p the later point).
    struct Edge {
        HSPoint p, q;
        int32_t maxX;
    };
    // A hotspot in a cell, with what a test there needs, so a lookup touches little memory.
    struct Entry {
        int32_t tableIndex;
        uint16_t enabled;
        uint16_t inside;  // the cell lies wholly inside the polygon
        // The hotspot's edges that reach the cell's grid row, from the rightmost.
        uint32_t edgeBegin, edgeEnd;
    };
    bool contains(const Entry& entry, int x, int y) const;

    std::vector<Edge> edges_;
    std::vector<uint32_t> cellStart_;  // entries of cell c: [cellStart_[c], cellStart_[c + 1])
    std::vector<Entry> entries_;       // each cell's in the order they win
    int64_t originX_ = 0, originY_ = 0;
    int64_t cellSide_ = 1;
    int64_t columns_ = 0, rows_ = 0;
};

}  // namespace hse
