/*
 * Implements the vertex, edge and whole-polygon edits of stored hotspot records, and the hit,
 * selection and snap queries the editor makes of them. Records are read through StoredPoints,
 * which clamps NumPoints into 0..MAX_RECORD_POINTS, and vertex-based functions also go through
 * VertexCount, which drops a closing copy. Moves are limited per axis from the points' box by
 * AxisMoveRange. SnapVertex first filters hotspots by a widened box, then runs a vertex pass and,
 * only if that finds nothing, an edge pass. CopyName picks the name that DuplicateHotSpot gives a
 * new record.
 */
#include "core/PolygonEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/AnsiText.h"
#include "core/NumberText.h"
#include "core/Polygon.h"

namespace hse {

namespace {

// Held as int so that expressions such as Int16Min - lo are computed in int rather than in the
// 16-bit type.
constexpr int Int16Min = std::numeric_limits<int16_t>::min();
constexpr int Int16Max = std::numeric_limits<int16_t>::max();

int StoredPoints(const HotSpotType& h) {
    // A negative count gives 0 and a count above MAX_RECORD_POINTS gives that maximum, so loops
    // bounded by this value never index past it.
    return std::clamp<int>(h.NumPoints, 0, MAX_RECORD_POINTS);
}

// Parameter in 0..1 of the point of segment a-b nearest to (x, y).
double NearestParameter(HSPoint a, HSPoint b, double x, double y) {
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0)
        return 0;
    // Projects the point onto the line and clamps the result. For a = (0,0), b = (10,0) and the
    // point (15,3), the projection is 1.5, which becomes 1, the end b.
    return std::clamp(((x - a.X) * dx + (y - a.Y) * dy) / len2, 0.0, 1.0);
}

double DistanceTo(HSPoint a, HSPoint b, double t, double x, double y) {
    const double px = a.X + t * (double(b.X) - a.X), py = a.Y + t * (double(b.Y) - a.Y);
    return std::hypot(x - px, y - py);
}

// The pixel the segment a-b covers at parameter t: its major coordinate rounded, the minor
// one as ForEachSegmentPixel chooses it, so the result lies on the drawn edge.
HSPoint SegmentPixelAt(HSPoint a, HSPoint b, double t) {
    const int64_t adx = std::llabs(int64_t(b.X) - a.X);
    const int64_t ady = std::llabs(int64_t(b.Y) - a.Y);
    if (adx == 0 && ady == 0)
        return a;
    // Example: for a = (0,0), b = (10,4) and t = 0.46, x is 4.6, which rounds to step 5, and the
    // minor coordinate is taken at that step.
    if (adx >= ady) {
        const HSPoint s = a.X <= b.X ? a : b, e = a.X <= b.X ? b : a;
        const double x = a.X + t * (double(b.X) - a.X);
        // The clamp keeps the rounded step within the segment's 0..adx major steps, measured from
        // the smaller end s.
        const int64_t step = std::clamp<int64_t>(std::llround(x) - s.X, 0, adx);
        return {int(s.X + step), int(detail::MinorAt(s.Y, int64_t(e.Y) - s.Y, adx, step))};
    }
    const HSPoint s = a.Y <= b.Y ? a : b, e = a.Y <= b.Y ? b : a;
    const double y = a.Y + t * (double(b.Y) - a.Y);
    const int64_t step = std::clamp<int64_t>(std::llround(y) - s.Y, 0, ady);
    return {int(detail::MinorAt(s.X, int64_t(e.X) - s.X, ady, step)), int(s.Y + step)};
}

// The range of moves along one axis that keeps [lo, hi] within 0..size-1 and the 16-bit
// range, widened to include 0 so a shape already outside is never pushed further out.
void AxisMoveRange(int lo, int hi, int size, int& minMove, int& maxMove) {
    // Example: lo = 10, hi = 50, size = 100 gives the range -10..49. With lo = -5 the range
    // becomes 0..69, so the shape may move right, back in, but not further left.
    minMove = std::min(-lo, 0);
    maxMove = std::max(std::max(size, 1) - 1 - hi, 0);
    minMove = std::max(minMove, Int16Min - lo);
    maxMove = std::min(maxMove, Int16Max - hi);
    // The 16-bit limits can push minMove above maxMove when the shape already lies beyond the
    // 16-bit range; no move is allowed then.
    if (maxMove < minMove)
        minMove = maxMove = 0;
}

// The first `chars` characters of UTF-8 text.
std::string Utf8Prefix(const std::string& utf8, int chars) {
    std::size_t end = 0;
    for (int seen = 0; end < utf8.size(); ++end) {
        // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted. The loop stops
        // on the lead byte of the character after the wanted ones. For "héllo" and chars = 2 it
        // stops at the "l", giving "hé". A chars value beyond the text's length keeps the whole
        // text.
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && seen++ == chars)
            break;
    }
    return utf8.substr(0, end);
}

}  // namespace

bool HasClosingCopy(const HotSpotType& h) {
    const int n = StoredPoints(h);
    // Requiring two points stops a single point from counting as its own copy.
    return n >= 2 && h.Points[n - 1] == h.Points[0];
}

int VertexCount(const HotSpotType& h) {
    return StoredPoints(h) - (HasClosingCopy(h) ? 1 : 0);
}

int HitVertex(const HotSpotType& h, double x, double y, double halfSide) {
    int best = -1;
    double bestDistance = 0;
    const int count = VertexCount(h);
    for (int v = 0; v < count; ++v) {
        const double dx = x - h.Points[v].X, dy = y - h.Points[v].Y;
        // The square test comes first; squared distances then rank the handles, since no square
        // root is needed to compare them.
        if (std::abs(dx) > halfSide || std::abs(dy) > halfSide)
            continue;
        const double d = dx * dx + dy * dy;
        if (best < 0 || d < bestDistance) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<EdgeHit> NearestEdge(const HotSpotType& h, double x, double y, double maxDistance) {
    const int count = VertexCount(h);
    if (count < 2)
        return std::nullopt;
    std::optional<EdgeHit> best;
    for (int e = 0; e < count; ++e) {
        // The modulo makes the last edge return to vertex 0. Counting vertices rather than stored
        // points avoids a zero-length edge from the closing copy to the first point.
        const HSPoint a = h.Points[e], b = h.Points[(e + 1) % count];
        const double t = NearestParameter(a, b, x, y);
        const double d = DistanceTo(a, b, t, x, y);
        if (d <= maxDistance && (!best || d < best->distance))
            best = EdgeHit{e, SegmentPixelAt(a, b, t), d};
    }
    return best;
}

EditResult InsertVertex(HotSpotType& h, int edge, HSPoint p) {
    const int n = StoredPoints(h);
    // The limit is checked on stored points, the closing copy included, because the shift below
    // writes one slot past the current last point.
    if (n >= MAX_RECORD_POINTS)
        return EditResult::TooManyPoints;
    if (edge < 0 || edge >= VertexCount(h))
        return EditResult::NoSuchVertex;
    // Every point after the edge's start, the closing copy included, moves up one place.
    std::copy_backward(h.Points.begin() + edge + 1, h.Points.begin() + n, h.Points.begin() + n + 1);
    h.Points[edge + 1] = p;
    h.NumPoints = int16_t(n + 1);
    return EditResult::Done;
}

EditResult RemoveVertex(HotSpotType& h, int v) {
    const int count = VertexCount(h);
    if (v < 0 || v >= count)
        return EditResult::NoSuchVertex;
    // An index out of range is reported before the vertex minimum is checked.
    if (count <= MIN_VERTICES)
        return EditResult::TooFewPoints;
    // Read before the shift, since shifting changes which points the check would compare.
    const bool closed = HasClosingCopy(h);
    const int n = StoredPoints(h);
    std::copy(h.Points.begin() + v + 1, h.Points.begin() + n, h.Points.begin() + v);
    // The freed last slot is zeroed so that no stale point is left behind the new count.
    h.Points[n - 1] = HSPoint{};
    h.NumPoints = int16_t(n - 1);
    if (closed && v == 0)
        h.Points[n - 2] = h.Points[0];
    return EditResult::Done;
}

HSPoint ClampToArea(HSPoint p, int width, int height) {
    // A zero or negative width gives maxX = 0, so every X becomes 0. A width beyond the 16-bit
    // range is capped at Int16Max.
    const int maxX = std::clamp(width - 1, 0, Int16Max);
    const int maxY = std::clamp(height - 1, 0, Int16Max);
    return {std::clamp(p.X, 0, maxX), std::clamp(p.Y, 0, maxY)};
}

EditResult MoveVertex(HotSpotType& h, int v, HSPoint p, int width, int height) {
    if (v < 0 || v >= VertexCount(h))
        return EditResult::NoSuchVertex;
    // Read before Points[0] changes; afterwards the last point would no longer match it, and the
    // closing copy would be lost.
    const bool closed = HasClosingCopy(h);
    p = ClampToArea(p, width, height);
    h.Points[v] = p;
    if (closed && v == 0)
        h.Points[StoredPoints(h) - 1] = p;
    return EditResult::Done;
}

HSPoint ClampedMove(const HotSpotType& h, int dx, int dy, int width, int height) {
    const int n = StoredPoints(h);
    if (n == 0)
        return {0, 0};
    // The box spans every stored point; a closing copy equals the first point and leaves the box
    // unchanged.
    const PointBox box = BoxOfPoints(h.Points.data(), n);
    int loX, hiX, loY, hiY;
    AxisMoveRange(box.left, box.right, width, loX, hiX);
    AxisMoveRange(box.top, box.bottom, height, loY, hiY);
    return {std::clamp(dx, loX, hiX), std::clamp(dy, loY, hiY)};
}

HSPoint MovePolygon(HotSpotType& h, int dx, int dy, int width, int height) {
    const HSPoint move = ClampedMove(h, dx, dy, width, height);
    const int n = StoredPoints(h);
    // Every stored point moves, the closing copy included, so it stays equal to the first point.
    for (int i = 0; i < n; ++i) {
        h.Points[i].X += move.X;
        h.Points[i].Y += move.Y;
    }
    return move;
}

HSPoint ClampedGroupMove(const std::vector<HotSpotType>& hotSpots, const std::vector<int>& group,
                         int dx, int dy, int width, int height) {
    // Every member's range of moves includes no move at all, so their common range does too.
    int loX = INT32_MIN, hiX = INT32_MAX, loY = INT32_MIN, hiY = INT32_MAX;
    bool any = false;
    for (int i : group) {
        // Indices outside the table and hotspots without points are skipped.
        if (i < 0 || std::size_t(i) >= hotSpots.size())
            continue;
        const HotSpotType& h = hotSpots[std::size_t(i)];
        const int n = StoredPoints(h);
        if (n == 0)
            continue;
        const PointBox box = BoxOfPoints(h.Points.data(), n);
        int lx, hx, ly, hy;
        AxisMoveRange(box.left, box.right, width, lx, hx);
        AxisMoveRange(box.top, box.bottom, height, ly, hy);
        // The bounds intersect. Example: one member allows X moves -10..40 and another -3..90, so
        // the group allows -3..40, and dx = 50 becomes 40.
        loX = std::max(loX, lx);
        hiX = std::min(hiX, hx);
        loY = std::max(loY, ly);
        hiY = std::min(hiY, hy);
        any = true;
    }
    // With no valid member there is nothing to limit, and no move is made.
    if (!any)
        return {0, 0};
    return {std::clamp(dx, loX, hiX), std::clamp(dy, loY, hiY)};
}

namespace {

// Whether segment a-b meets the rectangle (both ends of each side included).
bool SegmentMeetsRect(HSPoint a, HSPoint b, int left, int top, int right, int bottom) {
    // Liang-Barsky clipping over the closed rectangle.
    double t0 = 0, t1 = 1;
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    // Each pair p[k], q[k] belongs to one side: left, right, top, bottom.
    const double q[4] = {double(a.X) - left, double(right) - a.X, double(a.Y) - top,
                         double(bottom) - a.Y};
    for (int k = 0; k < 4; ++k) {
        // A segment parallel to this side misses the rectangle when it starts outside that side.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        // An entering side raises t0 and a leaving side lowers t1; an empty interval means the
        // segment misses the rectangle.
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Example: a = (0,5), b = (10,5) with X 2..4 and Y 0..10 gives t0 = 0.2 and t1 = 0.4, so the
    // segment meets the rectangle.
    return true;
}

}  // namespace

std::vector<int> HotSpotsInRect(const std::vector<HotSpotType>& hotSpots, int left, int top,
                                int right, int bottom, RectRule rule) {
    std::vector<int> taken;
    // An inverted rectangle takes nothing.
    if (right < left || bottom < top)
        return taken;
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        const HotSpotType& h = hotSpots[std::size_t(i)];
        const int n = StoredPoints(h);
        if (n == 0)
            continue;
        const PointBox box = BoxOfPoints(h.Points.data(), n);
        if (rule == RectRule::Inside) {
            if (box.left >= left && box.right <= right && box.top >= top && box.bottom <= bottom)
                taken.push_back(i);
            continue;
        }
        // For Touching, a box that lies apart from the rectangle rules out any contact before the
        // edges are walked.
        if (box.right < left || box.left > right || box.bottom < top || box.top > bottom)
            continue;
        bool touches = false;
        // A point inside the rectangle needs no test of its own: an edge starting there meets the
        // rectangle at t = 0, and a one-point hotspot's zero-length edge is checked against the
        // rectangle as a single point.
        for (int v = 0; v < n && !touches; ++v) {
            const HSPoint a = h.Points[std::size_t(v)], b = h.Points[std::size_t((v + 1) % n)];
            touches = SegmentMeetsRect(a, b, left, top, right, bottom);
        }
        // A rectangle wholly within the area meets no edge: its corner is in the area.
        if (!touches)
            touches = HoldsPixel(h, left, top);
        if (touches)
            taken.push_back(i);
    }
    return taken;
}

bool HoldsPixel(const HotSpotType& h, int x, int y) {
    const int n = StoredPoints(h);
    // Fewer than three points enclose no area.
    if (n < 3)
        return false;
    // Every pixel of the area lies in the points' box.
    if (!BoxOfPoints(h.Points.data(), n).contains(x, y))
        return false;
    return PolygonContainsPixel(h.Points.data(), n, x, y);
}

std::vector<int> HotSpotsAtPixel(const std::vector<HotSpotType>& hotSpots, int x, int y,
                                 NeverWinning neverWinning) {
    std::vector<int> found;
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        const HotSpotType& h = hotSpots[i];
        // With Excluded, hotspots that cannot win are dropped before their pixel test.
        if (neverWinning == NeverWinning::Excluded && !CanWin(h.Priority))
            continue;
        if (HoldsPixel(h, x, y))
            found.push_back(i);
    }
    // Matches are collected in table order, then handed to SortInWinOrder with a lookup from index
    // to priority.
    SortInWinOrder(
        found, [&](int i) { return hotSpots[std::size_t(i)].Priority; }, neverWinning);
    return found;
}

int NextInOverlap(const std::vector<int>& order, int current) {
    if (order.empty())
        return -1;
    const auto it = std::find(order.begin(), order.end(), current);
    // Example: for the order {4, 2, 7}, current 7 wraps to 4, and current 9, which is not in the
    // order, also gives 4.
    if (it == order.end() || it + 1 == order.end())
        return order.front();
    return *(it + 1);
}

std::optional<SnapTarget> SnapVertex(const std::vector<HotSpotType>& hotSpots, int dragged,
                                     double x, double y, double maxDistance, SnapMode mode) {
    // The single-hotspot form wraps the index in a one-element moving list.
    return SnapVertex(hotSpots, std::vector<int>{dragged}, x, y, maxDistance, mode);
}

std::optional<SnapTarget> SnapVertex(const std::vector<HotSpotType>& hotSpots,
                                     const std::vector<int>& moving, double x, double y,
                                     double maxDistance, SnapMode mode) {
    // A negative distance would allow no match, so it returns nothing at once.
    if (mode == SnapMode::Off || maxDistance < 0)
        return std::nullopt;
    std::vector<char> excluded(hotSpots.size(), 0);
    for (int i : moving)
        if (i >= 0 && std::size_t(i) < hotSpots.size())
            excluded[std::size_t(i)] = 1;
    // Only hotspots whose box, widened by the distance, holds the point can attract it; a
    // pass over whole-number boxes finds those few cheaply.
    std::vector<int> near;
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        const HotSpotType& h = hotSpots[i];
        const int count = VertexCount(h);
        // A hotspot without vertices is skipped here, which also keeps BoxOfPoints from being
        // called with a count of zero.
        if (excluded[std::size_t(i)] || count == 0)
            continue;
        if (BoxOfPoints(h.Points.data(), count).contains(x, y, maxDistance))
            near.push_back(i);
    }

    std::optional<SnapTarget> best;
    double bestDistance = 0;
    for (int i : near) {
        const HotSpotType& h = hotSpots[i];
        const int count = VertexCount(h);
        for (int v = 0; v < count; ++v) {
            const double dx = x - h.Points[v].X, dy = y - h.Points[v].Y;
            // A square cut on each axis rejects far vertices before the square root is taken.
            if (std::abs(dx) > maxDistance || std::abs(dy) > maxDistance)
                continue;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d <= maxDistance && (!best || d < bestDistance)) {
                best = SnapTarget{SnapTarget::Kind::Vertex, i, v, h.Points[v]};
                bestDistance = d;
            }
        }
    }
    // Any vertex within reach wins over every edge, even an edge that lies nearer.
    if (best)
        return best;

    for (int i : near) {
        const HotSpotType& h = hotSpots[i];
        const int count = VertexCount(h);
        if (count < 2)
            continue;
        for (int e = 0; e < count; ++e) {
            const HSPoint a = h.Points[e], b = h.Points[(e + 1) % count];
            // The edge's own box, widened by the distance, rejects edges that cannot be within
            // reach.
            if (x < std::min(a.X, b.X) - maxDistance || x > std::max(a.X, b.X) + maxDistance ||
                y < std::min(a.Y, b.Y) - maxDistance || y > std::max(a.Y, b.Y) + maxDistance)
                continue;
            const double t = NearestParameter(a, b, x, y);
            const double d = DistanceTo(a, b, t, x, y);
            if (d <= maxDistance && (!best || d < bestDistance)) {
                // The target is a pixel the edge covers, while the distance compared is the one to
                // the exact nearest point.
                best = SnapTarget{SnapTarget::Kind::Edge, i, e, SegmentPixelAt(a, b, t)};
                bestDistance = d;
            }
        }
    }
    return best;
}

std::string CopyName(const HotSpotDocument& doc, const std::string& name) {
    const std::string base = Trim(name);
    auto taken = [&](const std::string& candidate) {
        return std::any_of(doc.HotSpots.begin(), doc.HotSpots.end(),
                           [&](const HotSpotType& h) { return Trim(h.Name) == candidate; });
    };
    // Each round tries one suffix, " copy" and then " copy 2", " copy 3" and so on; the function
    // leaves only by returning.
    for (int k = 1;; ++k) {
        const std::string suffix = k == 1 ? " copy" : " copy " + std::to_string(k);
        const int room = NAME_CHARS - int(CharCount(suffix));
        // Cut the base until base and suffix together survive being stored as a name.
        for (int chars = std::min(int(CharCount(base)), room); chars >= 0; --chars) {
            const std::string candidate = Trim(Trim(Utf8Prefix(base, chars)) + suffix);
            if (Trim(FixedField(candidate, NAME_CHARS)) != candidate)
                continue;
            if (!taken(candidate))
                return candidate;
            // Once the longest candidate that fits is taken, the loop moves to the next suffix
            // number instead of cutting the base shorter.
            break;
        }
    }
}

HotSpotType DuplicateHotSpot(const HotSpotDocument& doc, int index, int offset, int width,
                             int height) {
    HotSpotType copy = doc.HotSpots.at(std::size_t(index));
    // Capping at Int16Max stops the cast to int16_t from wrapping.
    copy.ID = int16_t(std::min(NextFreeID(doc), Int16Max));
    copy.Name = FixedField(CopyName(doc, copy.Name), NAME_CHARS);
    // MovePolygon limits the offset, so the copy may move less than the offset, or not at all,
    // near the area's edge.
    MovePolygon(copy, offset, offset, width, height);
    return copy;
}

}  // namespace hse
