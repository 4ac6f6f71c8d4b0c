#include "core/HotSpotHit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "core/Polygon.h"

namespace hse {

namespace {

// Grid size: about one cell per edge, and never more cells than this.
constexpr int64_t MAX_CELLS = int64_t(1) << 20;
// Pixels around an edge whose cells count as crossed by it: more than the pixel within which
// its drawn pixels lie, so rounding in the sums below never misses a cell.
constexpr int64_t MARGIN = 2;

struct Box {
    int64_t x0, y0, x1, y1;  // inclusive
};

Box BoxOf(const HSPoint* points, int count) {
    const PointBox b = BoxOfPoints(points, count);
    return {b.left, b.top, b.right, b.bottom};
}

// False only when the pixel (inside the segment's box) cannot be one of its pixels: those lie
// within half a pixel of the line along the minor axis, so the cross product of the pixel's
// offset with the segment stays within half the major length. Cheaper than SegmentHasPixel.
bool NearLine(HSPoint a, HSPoint b, int x, int y) {
    const int64_t dx = int64_t(b.X) - a.X, dy = int64_t(b.Y) - a.Y;
    const int64_t major = std::max(std::llabs(dx), std::llabs(dy));
    if (major >= int64_t(1) << 30)
        return true;  // the products below could overflow; let the exact test decide
    const int64_t cross = (int64_t(x) - a.X) * dy - (int64_t(y) - a.Y) * dx;
    return std::llabs(cross) <= major;
}

bool Counts(const HotSpotType& h, DisabledHotSpots disabled) {
    return disabled == DisabledHotSpots::Counted || h.Enabled != 0;
}

}  // namespace

int UsablePoints(const HotSpotType& h) {
    return std::clamp<int>(h.NumPoints, 0, MAX_RECORD_POINTS);
}

int FindHotSpotLinear(const std::vector<HotSpotType>& hotSpots, int x, int y,
                      DisabledHotSpots disabled) {
    HitWinner winner;
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        const HotSpotType& h = hotSpots[std::size_t(i)];
        if (winner.wouldWin(h.Priority) && Counts(h, disabled) &&
            PolygonContainsPixel(h.Points.data(), UsablePoints(h), x, y))
            winner.offer(i, h.Priority);
    }
    return winner.winner();
}

namespace {

// A hotspot that can win, while the index is built.
struct Spot {
    int tableIndex;
    bool enabled;
};

}  // namespace

HotSpotIndex::HotSpotIndex(const std::vector<HotSpotType>& hotSpots) {
    std::vector<Spot> spots_;  // in the order they win
    // The hotspots that can win, in the order they win: priority, then table order.
    std::vector<int> order;
    for (int i = 0; i < int(hotSpots.size()); ++i)
        if (UsablePoints(hotSpots[std::size_t(i)]) >= MIN_AREA_POINTS)
            order.push_back(i);
    SortInWinOrder(
        order, [&](int i) { return hotSpots[std::size_t(i)].Priority; }, NeverWinning::Excluded);
    if (order.empty())
        return;

    std::vector<Box> boxes;
    int64_t edges = 0;
    for (int i : order) {
        const HotSpotType& h = hotSpots[std::size_t(i)];
        const int n = UsablePoints(h);
        spots_.push_back({i, h.Enabled != 0});
        boxes.push_back(BoxOf(h.Points.data(), n));
        edges += n;
    }
    edgeCount_ = std::size_t(edges);
    const int64_t budget = int64_t(SlotBudget(edgeCount_));
    Box all = boxes[0];
    for (const Box& b : boxes)
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
               std::max(all.y1, b.y1)};
    originX_ = all.x0;
    originY_ = all.y0;
    const double width = double(all.x1 - all.x0 + 1), height = double(all.y1 - all.y0 + 1);
    const double cells = double(std::clamp<int64_t>(edges, 1, MAX_CELLS));
    cellSide_ = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(width * height / cells))));
    const auto cellsOf = [&](const Box& b) {
        return ((b.x1 - originX_) / cellSide_ - (b.x0 - originX_) / cellSide_ + 1) *
               ((b.y1 - originY_) / cellSide_ - (b.y0 - originY_) / cellSide_ + 1);
    };
    const auto cellOf = [&](int64_t d) { return detail::FloorDiv<int64_t>(d, cellSide_); };
    // Calls f(row, first column, last column) for each grid row of the box b that the edge
    // from a to e comes within MARGIN pixels of, with the columns of the cells it comes that
    // near in that row, until f returns false. A cell no edge comes that near holds no edge
    // pixel (those lie within a pixel of their segment) and no outline passes through it.
    const auto ForEachNearRow = [&](HSPoint a, HSPoint e, const Box& b, auto&& f) {
        const int64_t c0 = (b.x0 - originX_) / cellSide_, c1 = (b.x1 - originX_) / cellSide_;
        const int64_t r0 = (b.y0 - originY_) / cellSide_, r1 = (b.y1 - originY_) / cellSide_;
        const int64_t ylo = std::min(a.Y, e.Y), yhi = std::max(a.Y, e.Y);
        const int64_t rs = std::max(r0, cellOf(ylo - MARGIN - originY_));
        const int64_t re = std::min(r1, cellOf(yhi + MARGIN - originY_));
        for (int64_t r = rs; r <= re; ++r) {
            // The part of the segment within the row's pixels, grown by the margin.
            const double y0 = std::max<double>(ylo, originY_ + r * cellSide_ - MARGIN);
            const double y1 = std::min<double>(yhi, originY_ + (r + 1) * cellSide_ - 1 + MARGIN);
            double xa = std::min(a.X, e.X), xb = std::max(a.X, e.X);
            if (a.Y != e.Y) {
                const double slope = (double(e.X) - a.X) / (double(e.Y) - a.Y);
                xa = a.X + (y0 - a.Y) * slope;
                xb = a.X + (y1 - a.Y) * slope;
                if (xa > xb)
                    std::swap(xa, xb);
            }
            const int64_t cs = std::max(c0, cellOf(int64_t(std::floor(xa)) - MARGIN - originX_));
            const int64_t ce = std::min(c1, cellOf(int64_t(std::ceil(xb)) + MARGIN - originX_));
            if (!f(r, cs, ce))
                return;
        }
    };
    // Whether a grid of the current cell side stays within the budget: the cells of every
    // box (an entry each at most, and the work of deciding them) and the cells each edge
    // comes near (a copy of the edge each). Counting stops as soon as the budget is passed,
    // so a grid too fine for the file costs no more than the budget to reject.
    const auto fits = [&] {
        if (columns_ * rows_ > MAX_CELLS)
            return false;
        int64_t used = 0;
        for (const Box& b : boxes)
            if ((used += cellsOf(b)) > budget)
                return false;
        for (std::size_t s = 0; s < spots_.size(); ++s) {
            const HotSpotType& h = hotSpots[std::size_t(spots_[s].tableIndex)];
            const int n = UsablePoints(h);
            for (int i = 0, j = n - 1; i < n; j = i++) {
                bool over = false;
                ForEachNearRow(h.Points[std::size_t(i)], h.Points[std::size_t(j)], boxes[s],
                               [&](int64_t, int64_t cs, int64_t ce) {
                                   used += ce - cs + 1;
                                   over = used > budget;
                                   return !over;
                               });
                if (over)
                    return false;
            }
        }
        return true;
    };
    // A grid too fine for the file gives way to coarser ones; one cell holding every hotspot
    // whole always fits, and tests hotspot by hotspot in the order they win.
    for (;;) {
        columns_ = (all.x1 - all.x0) / cellSide_ + 1;
        rows_ = (all.y1 - all.y0) / cellSide_ + 1;
        if ((columns_ == 1 && rows_ == 1) || fits())
            break;
        cellSide_ *= 2;
    }

    // Row parities fit one word per cell; taller cells test the whole polygon.
    const bool rowParities = cellSide_ <= 64;

    // Entries with their cells, spot by spot in the order they win; a Near entry's edges are
    // in nearEdges from edgeBegin.
    struct Pending {
        uint32_t cell, edgeBegin;
        Entry entry;
    };
    std::vector<Pending> pairs;
    std::vector<Edge> nearEdges;
    std::vector<std::pair<uint32_t, uint32_t>> marks;  // (cell of the box, edge) near each other
    std::vector<uint32_t> markStart, markEdges, next;
    std::vector<uint64_t> parity;
    std::vector<std::vector<uint32_t>> bands;
    std::vector<int64_t> nearCells;
    std::vector<double> crossings;
    for (uint32_t s = 0; s < spots_.size(); ++s) {
        const Spot& spot = spots_[s];
        const HotSpotType& hs = hotSpots[std::size_t(spot.tableIndex)];
        const HSPoint* pts = hs.Points.data();
        const int pointCount = UsablePoints(hs);
        // Edge i runs from point i back to the point before it, as the even-odd test takes it.
        const auto edgeOf = [&](uint32_t i) {
            return Edge{pts[i], pts[i == 0 ? pointCount - 1 : int(i) - 1]};
        };
        const Box& b = boxes[s];
        const int64_t c0 = (b.x0 - originX_) / cellSide_, c1 = (b.x1 - originX_) / cellSide_;
        const int64_t r0 = (b.y0 - originY_) / cellSide_, r1 = (b.y1 - originY_) / cellSide_;
        const int64_t w = c1 - c0 + 1, h = r1 - r0 + 1;
        // A cell that an edge comes within two pixels of may hold pixels of differing
        // answers; any other cell holds no edge pixel (those lie within a pixel of their
        // segment) and no outline passes through it, so one pixel of it answers for all.
        marks.clear();
        for (int i = 0, j = pointCount - 1; i < pointCount; j = i++)
            ForEachNearRow(pts[i], pts[j], b, [&](int64_t r, int64_t cs, int64_t ce) {
                for (int64_t c = cs; c <= ce; ++c)
                    marks.emplace_back(uint32_t((r - r0) * w + (c - c0)), uint32_t(i));
                return true;
            });
        // The edges near each cell of the box, cell by cell.
        markStart.assign(std::size_t(w * h + 1), 0);
        for (const auto& [cell, edge] : marks)
            ++markStart[cell + 1];
        std::partial_sum(markStart.begin(), markStart.end(), markStart.begin());
        markEdges.resize(marks.size());
        next.assign(markStart.begin(), markStart.end() - 1);
        for (const auto& [cell, edge] : marks)
            markEdges[next[cell]++] = edge;
        const auto isNear = [&](int64_t local) {
            return markStart[std::size_t(local) + 1] > markStart[std::size_t(local)];
        };

        uint32_t wholeBegin = 0;
        if (rowParities) {
            // Each edge goes to the bands of the grid rows its y-range reaches.
            bands.assign(std::size_t(h), {});
            for (int i = 0; i < pointCount; ++i) {
                const Edge e = edgeOf(uint32_t(i));
                const int64_t lo = std::min(e.p.Y, e.q.Y), hi = std::max(e.p.Y, e.q.Y);
                for (int64_t r = (lo - originY_) / cellSide_; r <= (hi - originY_) / cellSide_; ++r)
                    bands[std::size_t(r - r0)].push_back(uint32_t(i));
            }
            // For each near cell and each of its pixel rows: the parity of the crossings
            // right of the cell, as the even-odd test counts them.
            parity.assign(std::size_t(w * h), 0);
            for (int64_t r = r0; r <= r1; ++r) {
                nearCells.clear();
                for (int64_t c = 0; c < w; ++c)
                    if (isNear((r - r0) * w + c))
                        nearCells.push_back(c);
                if (nearCells.empty())
                    continue;
                const int64_t top = originY_ + r * cellSide_;
                const int64_t yEnd = std::min(top + cellSide_ - 1, b.y1);
                for (int64_t y = std::max(top, b.y0); y <= yEnd; ++y) {
                    crossings.clear();
                    for (uint32_t i : bands[std::size_t(r - r0)]) {
                        const Edge e = edgeOf(i);
                        if ((e.p.Y > y) != (e.q.Y > y))
                            crossings.push_back(detail::RowCrossingX(e.p, e.q, int(y)));
                    }
                    if (crossings.empty())
                        continue;
                    std::sort(crossings.begin(), crossings.end());
                    std::size_t k = 0;
                    for (int64_t c : nearCells) {
                        const double right = double(originX_ + (c0 + c + 1) * cellSide_ - 1);
                        while (k < crossings.size() && crossings[k] <= right)
                            ++k;
                        if ((crossings.size() - k) % 2 == 1)
                            parity[std::size_t((r - r0) * w + c)] |= uint64_t(1) << (y - top);
                    }
                }
            }
        } else {
            wholeBegin = uint32_t(wholeEdges_.size());
            for (int i = 0; i < pointCount; ++i)
                wholeEdges_.emplace_back(edgeOf(uint32_t(i)));
        }

        for (int64_t r = r0; r <= r1; ++r) {
            // The crossings of the cell row's top pixel row, as the even-odd test counts them.
            const int y = int(originY_ + r * cellSide_);
            crossings.clear();
            for (int i = 0, j = pointCount - 1; i < pointCount; j = i++)
                if ((pts[i].Y > y) != (pts[j].Y > y))
                    crossings.push_back(detail::RowCrossingX(pts[i], pts[j], y));
            std::sort(crossings.begin(), crossings.end());
            for (int64_t c = c0; c <= c1; ++c) {
                const uint32_t cell = uint32_t(r * columns_ + c);
                const int64_t local = (r - r0) * w + (c - c0);
                Pending pending{
                    cell, 0, {spot.tableIndex, 0, uint8_t(spot.enabled), Kind::Inside, 0}};
                Entry& entry = pending.entry;
                if (isNear(local)) {
                    if (rowParities) {
                        entry.kind = Kind::Near;
                        pending.edgeBegin = uint32_t(nearEdges.size());
                        for (uint32_t k = markStart[std::size_t(local)];
                             k < markStart[std::size_t(local) + 1]; ++k)
                            nearEdges.push_back(edgeOf(markEdges[k]));
                        entry.edgeCount = uint16_t(nearEdges.size() - pending.edgeBegin);
                        entry.extra = parity[std::size_t(local)];
                    } else {
                        entry.kind = Kind::Whole;
                        entry.edgeCount = uint16_t(pointCount);
                        entry.extra = wholeBegin;
                    }
                    pairs.push_back(pending);
                    continue;
                }
                const double x = double(originX_ + c * cellSide_);
                const auto right =
                    crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), x);
                if (right % 2 == 1)
                    pairs.push_back(pending);
            }
        }
    }

    // Counting sort by cell; stable, so each cell keeps the order the spots win in.
    const auto slotsOf = [](const Pending& p) {
        return 1 + (p.entry.kind == Kind::Near ? uint32_t(p.entry.edgeCount) : 0);
    };
    cellStart_.assign(std::size_t(columns_ * rows_ + 1), 0);
    for (const Pending& p : pairs)
        cellStart_[p.cell + 1] += slotsOf(p);
    std::partial_sum(cellStart_.begin(), cellStart_.end(), cellStart_.begin());
    slots_.resize(cellStart_.back());
    next.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (const Pending& p : pairs) {
        uint32_t& k = next[p.cell];
        slots_[k++] = Slot(p.entry);
        if (p.entry.kind == Kind::Near)
            for (uint32_t e = 0; e < p.entry.edgeCount; ++e)
                slots_[k++] = Slot(nearEdges[p.edgeBegin + e]);
    }
    entryCount_ = pairs.size();
}

int HotSpotIndex::find(int x, int y, DisabledHotSpots disabled) const {
    if (slots_.empty())
        return -1;
    const int64_t dx = int64_t(x) - originX_, dy = int64_t(y) - originY_;
    if (dx < 0 || dy < 0)
        return -1;
    const int64_t c = dx / cellSide_, r = dy / cellSide_;
    if (c >= columns_ || r >= rows_)
        return -1;
    const std::size_t cell = std::size_t(r * columns_ + c);
    const int64_t row = dy - r * cellSide_;
    const int64_t right = originX_ + (c + 1) * cellSide_ - 1;
    const Slot* const end = slots_.data() + cellStart_[cell + 1];
    for (const Slot* slot = slots_.data() + cellStart_[cell]; slot != end;) {
        const Entry& entry = slot->entry;
        const Slot* const following = slot + 1;
        slot = entry.kind == Kind::Near ? following + entry.edgeCount : following;
        if (disabled == DisabledHotSpots::Ignored && !entry.enabled)
            continue;
        if (entry.kind == Kind::Inside || contains(entry, following, x, y, row, right))
            return entry.tableIndex;
    }
    return -1;
}

// PolygonContainsPixel over the entry's edges. Near a cell, those are the edges that can hold
// the pixel or cross its row between it and the cell's right side (column `right`); the
// crossings beyond come from the row's parity bit.
bool HotSpotIndex::contains(const Entry& entry, const Slot* following, int x, int y, int64_t row,
                            int64_t right) const {
    const bool whole = entry.kind == Kind::Whole;
    const Slot* const edges = whole ? wholeEdges_.data() + entry.extra : following;
    bool inside = !whole && ((entry.extra >> row) & 1) != 0;
    const double limit = whole ? HUGE_VAL : double(right);
    for (uint32_t k = 0; k < entry.edgeCount; ++k) {
        const Edge* const e = &edges[k].edge;
        const int minY = std::min(e->p.Y, e->q.Y), maxY = std::max(e->p.Y, e->q.Y);
        if (y < minY || y > maxY)
            continue;
        if (x >= std::min(e->p.X, e->q.X) && x <= std::max(e->p.X, e->q.X) &&
            NearLine(e->p, e->q, x, y) && SegmentHasPixel(e->p, e->q, x, y))
            return true;
        if ((e->p.Y > y) != (e->q.Y > y)) {
            const double crossX = detail::RowCrossingX(e->p, e->q, y);
            if (x < crossX && crossX <= limit)
                inside = !inside;
        }
    }
    return inside;
}

}  // namespace hse
