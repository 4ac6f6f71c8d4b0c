#include "core/HotSpotHit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "core/Polygon.h"

namespace hse {

namespace {

// Grid size: about one cell per edge, and never more entries than this many in all.
constexpr int64_t MAX_CELLS = int64_t(1) << 20;
constexpr int64_t MAX_ENTRIES = int64_t(1) << 22;
// Pixels around an edge whose cells count as crossed by it: more than the pixel within which
// its drawn pixels lie, so rounding in the sums below never misses a cell.
constexpr int64_t MARGIN = 2;

struct Box {
    int64_t x0, y0, x1, y1;  // inclusive
};

Box BoxOf(const HSPoint* points, int count) {
    Box b{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (int i = 1; i < count; ++i) {
        b.x0 = std::min<int64_t>(b.x0, points[i].X);
        b.y0 = std::min<int64_t>(b.y0, points[i].Y);
        b.x1 = std::max<int64_t>(b.x1, points[i].X);
        b.y1 = std::max<int64_t>(b.y1, points[i].Y);
    }
    return b;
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
    return std::clamp<int>(h.NumPoints, 0, MAX_POINTS + 1);
}

int FindHotSpotLinear(const std::vector<HotSpotType>& hotSpots, int x, int y,
                      DisabledHotSpots disabled) {
    int best = -1;
    int bestPriority = NEVER_WINS_PRIORITY;
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        const HotSpotType& h = hotSpots[std::size_t(i)];
        if (h.Priority < bestPriority && Counts(h, disabled) &&
            PolygonContainsPixel(h.Points.data(), UsablePoints(h), x, y)) {
            best = i;
            bestPriority = h.Priority;
        }
    }
    return best;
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
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        const HotSpotType& h = hotSpots[std::size_t(i)];
        if (UsablePoints(h) >= 3 && h.Priority < NEVER_WINS_PRIORITY)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return hotSpots[std::size_t(a)].Priority < hotSpots[std::size_t(b)].Priority;
    });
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
    for (;;) {
        columns_ = (all.x1 - all.x0) / cellSide_ + 1;
        rows_ = (all.y1 - all.y0) / cellSide_ + 1;
        int64_t entries = 0;
        for (const Box& b : boxes)
            entries += cellsOf(b);
        if (columns_ * rows_ <= MAX_CELLS && entries <= MAX_ENTRIES)
            break;
        cellSide_ *= 2;
    }

    const auto cellOf = [&](int64_t d) { return detail::FloorDiv<int64_t>(d, cellSide_); };

    // (cell, entry) pairs, spot by spot in the order they win.
    std::vector<std::pair<uint32_t, Entry>> pairs;
    std::vector<uint32_t> bandStart;
    std::vector<uint8_t> boundary;
    std::vector<double> crossings;
    std::vector<std::vector<Edge>> bands;
    for (uint32_t s = 0; s < spots_.size(); ++s) {
        const Spot& spot = spots_[s];
        const HotSpotType& hs = hotSpots[std::size_t(spot.tableIndex)];
        const HSPoint* pts = hs.Points.data();
        const int pointCount = UsablePoints(hs);
        const Box& b = boxes[s];
        const int64_t c0 = (b.x0 - originX_) / cellSide_, c1 = (b.x1 - originX_) / cellSide_;
        const int64_t r0 = (b.y0 - originY_) / cellSide_, r1 = (b.y1 - originY_) / cellSide_;
        const int64_t w = c1 - c0 + 1, h = r1 - r0 + 1;
        // Each edge goes to the bands of the grid rows its y-range reaches.
        bandStart.assign(1, uint32_t(edges_.size()));
        bands.assign(std::size_t(h), {});
        for (int i = 0, j = pointCount - 1; i < pointCount; j = i++) {
            const int64_t lo = std::min(pts[i].Y, pts[j].Y), hi = std::max(pts[i].Y, pts[j].Y);
            const Edge e{pts[i], pts[j], std::max(pts[i].X, pts[j].X)};
            for (int64_t r = (lo - originY_) / cellSide_; r <= (hi - originY_) / cellSide_; ++r)
                bands[std::size_t(r - r0)].push_back(e);
        }
        for (std::vector<Edge>& band : bands) {
            std::sort(band.begin(), band.end(),
                      [](const Edge& a, const Edge& b) { return a.maxX > b.maxX; });
            edges_.insert(edges_.end(), band.begin(), band.end());
            bandStart.push_back(uint32_t(edges_.size()));
        }
        // A cell that an edge comes within two pixels of may hold pixels of differing
        // answers; any other cell holds no edge pixel (those lie within a pixel of their
        // segment) and no outline passes through it, so one pixel of it answers for all.
        boundary.assign(std::size_t(w * h), 0);
        for (int i = 0, j = pointCount - 1; i < pointCount; j = i++) {
            const HSPoint a = pts[i], e = pts[j];
            const int64_t ylo = std::min(a.Y, e.Y), yhi = std::max(a.Y, e.Y);
            const int64_t rs = std::max(r0, cellOf(ylo - MARGIN - originY_));
            const int64_t re = std::min(r1, cellOf(yhi + MARGIN - originY_));
            for (int64_t r = rs; r <= re; ++r) {
                // The part of the segment within the row's pixels, grown by the margin.
                const double y0 = std::max<double>(ylo, originY_ + r * cellSide_ - MARGIN);
                const double y1 =
                    std::min<double>(yhi, originY_ + (r + 1) * cellSide_ - 1 + MARGIN);
                double xa = std::min(a.X, e.X), xb = std::max(a.X, e.X);
                if (a.Y != e.Y) {
                    const double slope = (double(e.X) - a.X) / (double(e.Y) - a.Y);
                    xa = a.X + (y0 - a.Y) * slope;
                    xb = a.X + (y1 - a.Y) * slope;
                    if (xa > xb)
                        std::swap(xa, xb);
                }
                const int64_t cs =
                    std::max(c0, cellOf(int64_t(std::floor(xa)) - MARGIN - originX_));
                const int64_t ce = std::min(c1, cellOf(int64_t(std::ceil(xb)) + MARGIN - originX_));
                for (int64_t c = cs; c <= ce; ++c)
                    boundary[std::size_t((r - r0) * w + (c - c0))] = 1;
            }
        }
        for (int64_t r = r0; r <= r1; ++r) {
            // The crossings of the cell row's top pixel row, as the even-odd test counts them.
            const int y = int(originY_ + r * cellSide_);
            crossings.clear();
            for (int i = 0, j = pointCount - 1; i < pointCount; j = i++)
                if ((pts[i].Y > y) != (pts[j].Y > y))
                    crossings.push_back(detail::RowCrossingX(pts[i], pts[j], y));
            std::sort(crossings.begin(), crossings.end());
            const auto entry = [&](bool inside) {
                return Entry{spot.tableIndex, uint16_t(spot.enabled), uint16_t(inside),
                             bandStart[std::size_t(r - r0)], bandStart[std::size_t(r - r0 + 1)]};
            };
            for (int64_t c = c0; c <= c1; ++c) {
                const uint32_t cell = uint32_t(r * columns_ + c);
                if (boundary[std::size_t((r - r0) * w + (c - c0))]) {
                    pairs.emplace_back(cell, entry(false));
                    continue;
                }
                const double x = double(originX_ + c * cellSide_);
                const auto right =
                    crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), x);
                if (right % 2 == 1)
                    pairs.emplace_back(cell, entry(true));
            }
        }
    }

    // Counting sort by cell; stable, so each cell keeps the order the spots win in.
    cellStart_.assign(std::size_t(columns_ * rows_ + 1), 0);
    for (const auto& [cell, entry] : pairs)
        ++cellStart_[cell + 1];
    std::partial_sum(cellStart_.begin(), cellStart_.end(), cellStart_.begin());
    entries_.resize(pairs.size());
    std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (const auto& [cell, entry] : pairs)
        entries_[next[cell]++] = entry;
}

int HotSpotIndex::find(int x, int y, DisabledHotSpots disabled) const {
    if (entries_.empty())
        return -1;
    const int64_t dx = int64_t(x) - originX_, dy = int64_t(y) - originY_;
    if (dx < 0 || dy < 0)
        return -1;
    const int64_t c = dx / cellSide_, r = dy / cellSide_;
    if (c >= columns_ || r >= rows_)
        return -1;
    const std::size_t cell = std::size_t(r * columns_ + c);
    for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const Entry& entry = entries_[k];
        if (disabled == DisabledHotSpots::Ignored && !entry.enabled)
            continue;
        if (entry.inside || contains(entry, x, y))
            return entry.tableIndex;
    }
    return -1;
}

// PolygonContainsPixel over the edges that can matter: those reaching the pixel's grid row,
// from the rightmost until one lies wholly left of the pixel.
bool HotSpotIndex::contains(const Entry& entry, int x, int y) const {
    bool inside = false;
    for (uint32_t k = entry.edgeBegin; k < entry.edgeEnd; ++k) {
        const Edge& e = edges_[k];
        if (e.maxX < x)
            break;
        const int minY = std::min(e.p.Y, e.q.Y), maxY = std::max(e.p.Y, e.q.Y);
        if (y < minY || y > maxY)
            continue;
        if (x >= std::min(e.p.X, e.q.X) && NearLine(e.p, e.q, x, y) &&
            SegmentHasPixel(e.p, e.q, x, y))
            return true;
        if ((e.p.Y > y) != (e.q.Y > y) && x < detail::RowCrossingX(e.p, e.q, y))
            inside = !inside;
    }
    return inside;
}

}  // namespace hse
