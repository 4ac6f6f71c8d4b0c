#pragma once

#include <cstdint>
#include <vector>

#include "core/HitRule.h"
#include "core/HotSpotTypes.h"

namespace hse {

// Which hotspot a pixel falls in, for programs that ask often. The rule is Test mode's (see
// HitRule.h) among the hotspots whose polygon contains the pixel (even-odd rule, a pixel on
// the outline included, fewer than three points never). A record's NumPoints is taken within
// 0..MAX_RECORD_POINTS.

// Whether hotspots whose Enabled is 0 take part. Test mode counts them.
enum class DisabledHotSpots { Ignored, Counted };

// The points of a record the rule looks at.
int UsablePoints(const HotSpotType& h);

// The rule applied to every hotspot in turn: the table index of the winner, or -1.
int FindHotSpotLinear(const std::vector<HotSpotType>& hotSpots, int x, int y,
                      DisabledHotSpots disabled);

// The same answers from a grid built once over a table. Each grid cell lists the hotspots
// that may hold a pixel of it, in the order they win, so the first that holds the pixel
// answers. A cell no edge comes near is known to be wholly inside a hotspot (and is left out
// where it is wholly outside). A cell an outline crosses keeps the few edges that come near
// it and, for each of its pixel rows, whether the polygon's edges cross that row an odd
// number of times right of the cell; the pixel's answer is then that parity with the nearby
// edges' crossings between the pixel and the cell's right side, or on-outline from those same
// edges. Cells too tall for one 64-bit word of row parities test the whole polygon instead.
// The index keeps its own copy of the edges and does not refer to the table afterwards.
//
// Its size is bounded by the table, whatever the geometry. With E the edges of the hotspots
// that can win, the grid holds at most SlotBudget(E) = SLOTS_PER_EDGE * E + SLOT_ALLOWANCE
// entries and edge copies, plus E edges of hotspots tested whole, in 16-byte slots, and at
// most one cell per edge (and never more than 2^20); building it takes time linear in E and
// in that budget. Where the grid that suits the table's extent would hold more (many long
// edges crossing the same cells, as in hotspots of thin zig-zags lying on one line), the
// cells are made coarser until it fits; at the coarsest, one cell holds every hotspot and
// tests them whole in the order they win, as the linear rule does.
class HotSpotIndex {
public:
    static constexpr std::size_t SLOTS_PER_EDGE = 16;
    static constexpr std::size_t SLOT_ALLOWANCE = std::size_t(1) << 16;
    static constexpr std::size_t SlotBudget(std::size_t edges) {
        return SLOTS_PER_EDGE * edges + SLOT_ALLOWANCE;
    }

    HotSpotIndex() = default;
    explicit HotSpotIndex(const std::vector<HotSpotType>& hotSpots);

    int find(int x, int y, DisabledHotSpots disabled) const;

    // The grid's size and what it holds, for tests and benchmarks: cells, entries in them,
    // the edges of the hotspots that can win, the 16-byte slots of entries and edge copies
    // (those of hotspots tested whole included), the side of a cell in pixels, and the
    // bytes of all of it.
    std::size_t cellCount() const { return cellStart_.empty() ? 0 : cellStart_.size() - 1; }
    std::size_t entryCount() const { return entryCount_; }
    std::size_t edgeCount() const { return edgeCount_; }
    std::size_t slotCount() const { return slots_.size() + wholeEdges_.size(); }
    int64_t cellSide() const { return cellSide_; }
    std::size_t memoryBytes() const {
        return slotCount() * sizeof(Slot) + cellStart_.size() * sizeof(uint32_t);
    }

private:
    // One edge from p to q, as the even-odd test takes it (p the later point).
    struct Edge {
        HSPoint p, q;
    };
    enum class Kind : uint8_t { Inside, Near, Whole };
    // A hotspot in a cell, with what a test there needs. A Near entry's edges follow it in
    // the cell's slots, so a lookup reads one run of memory.
    struct Entry {
        int32_t tableIndex;
        uint16_t edgeCount;
        uint8_t enabled;
        Kind kind;
        uint64_t extra;  // Near: bit k for the cell's pixel row k; Whole: the polygon's edges_
    };
    union Slot {
        Slot() : entry{} {}
        explicit Slot(const Entry& e) : entry(e) {}
        explicit Slot(const Edge& e) : edge(e) {}
        Entry entry;
        Edge edge;
    };
    static_assert(sizeof(Entry) == sizeof(Edge));
    bool contains(const Entry& entry, const Slot* following, int x, int y, int64_t row,
                  int64_t right) const;

    std::vector<Slot> wholeEdges_;     // the edges of polygons tested whole
    std::vector<uint32_t> cellStart_;  // slots of cell c: [cellStart_[c], cellStart_[c + 1])
    std::vector<Slot> slots_;          // each cell's entries in the order they win
    std::size_t entryCount_ = 0;
    std::size_t edgeCount_ = 0;
    int64_t originX_ = 0, originY_ = 0;
    int64_t cellSide_ = 1;
    int64_t columns_ = 0, rows_ = 0;
};

}  // namespace hse
