#include "core/HotSpotHit.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Polygon.h"

namespace hse {

namespace {

// Grid size: about one cell per edge, and never more entries than this many in all.
constexpr int64_t MAX_CELLS = int64_t(1) << 20;
constexpr int64_t MAX_ENTRIES = int64_t(1) << 22;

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

HotSpotIndex::HotSpotIndex(const std::vector<HotSpotType>& hotSpots) {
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
        spots_.push_back({i, h.Enabled != 0, uint32_t(points_.size()), n});
        points_.insert(points_.end(), h.Points.begin(), h.Points.begin() + n);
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
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<uint8_t> boundary;
    std::vector<double> crossings;
    for (uint32_t s = 0; s < spots_.size(); ++s) {
        const Spot& spot = spots_[s];
        const HSPoint* pts = points_.data() + spot.firstPoint;
        const Box& b = boxes[s];
        const int64_t c0 = (b.x0 - originX_) / cellSide_, c1 = (b.x1 - originX_) / cellSide_;
        const int64_t r0 = (b.y0 - originY_) / cellSide_, r1 = (b.y1 - originY_) / cellSide_;
        const int64_t w = c1 - c0 + 1, h = r1 - r0 + 1;
        // A cell that an edge's box, grown by a pixel, meets may hold pixels of differing
        // answers; any other cell holds no edge pixel and no outline passes through it, so
        // one pixel of it answers for all.
        boundary.assign(std::size_t(w * h), 0);
        for (int i = 0, j = spot.pointCount - 1; i < spot.pointCount; j = i++) {
            const Box e = BoxOf(pts + i, 1), f = BoxOf(pts + j, 1);
            const int64_t ex0 = std::min(e.x0, f.x0) - 1, ex1 = std::max(e.x1, f.x1) + 1;
            const int64_t ey0 = std::min(e.y0, f.y0) - 1, ey1 = std::max(e.y1, f.y1) + 1;
            const int64_t ec0 = std::max<int64_t>(c0, cellOf(ex0 - originX_));
            const int64_t ec1 = std::min<int64_t>(c1, cellOf(ex1 - originX_));
            const int64_t er0 = std::max<int64_t>(r0, cellOf(ey0 - originY_));
            const int64_t er1 = std::min<int64_t>(r1, cellOf(ey1 - originY_));
            for (int64_t r = er0; r <= er1; ++r)
                for (int64_t c = ec0; c <= ec1; ++c)
                    boundary[std::size_t((r - r0) * w + (c - c0))] = 1;
        }
        for (int64_t r = r0; r <= r1; ++r) {
            // The crossings of the cell row's top pixel row, as the even-odd test counts them.
            const int y = int(originY_ + r * cellSide_);
            crossings.clear();
            for (int i = 0, j = spot.pointCount - 1; i < spot.pointCount; j = i++)
                if ((pts[i].Y > y) != (pts[j].Y > y))
                    crossings.push_back(detail::RowCrossingX(pts[i], pts[j], y));
            std::sort(crossings.begin(), crossings.end());
            for (int64_t c = c0; c <= c1; ++c) {
                const uint32_t cell = uint32_t(r * columns_ + c);
                if (boundary[std::size_t((r - r0) * w + (c - c0))]) {
                    pairs.emplace_back(cell, s << 1);
                    continue;
                }
                const double x = double(originX_ + c * cellSide_);
                const auto right =
                    crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), x);
                if (right % 2 == 1)
                    pairs.emplace_back(cell, s << 1 | 1);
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
    if (spots_.empty())
        return -1;
    const int64_t dx = int64_t(x) - originX_, dy = int64_t(y) - originY_;
    if (dx < 0 || dy < 0)
        return -1;
    const int64_t c = dx / cellSide_, r = dy / cellSide_;
    if (c >= columns_ || r >= rows_)
        return -1;
    const std::size_t cell = std::size_t(r * columns_ + c);
    for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const uint32_t entry = entries_[k];
        const Spot& spot = spots_[entry >> 1];
        if (disabled == DisabledHotSpots::Ignored && !spot.enabled)
            continue;
        if ((entry & 1) ||
            PolygonContainsPixel(points_.data() + spot.firstPoint, spot.pointCount, x, y))
            return spot.tableIndex;
    }
    return -1;
}

}  // namespace hse
