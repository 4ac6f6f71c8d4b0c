#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/HitRule.h"
#include "core/HotSpotTable.h"
#include "core/HotSpotTypes.h"

namespace hse {

// The geometry of reshaping, moving and copying stored hotspots, as pure functions over the
// table's records, so the edit mode, its undo commands and tests share one set of rules.
//
// A stored polygon is Points[0..NumPoints-1], closed implicitly from the last point back to
// the first. It normally ends with a copy of its first point (capture adds one when it closes
// the polygon). The functions here work on its vertices: the points without that closing
// copy. Vertex v is Points[v]; edge e runs from vertex e to vertex e+1, and the last edge from
// the last vertex back to vertex 0. Every change keeps a closing copy equal to the first
// point, and keeps a polygon without one without one.
//
// Positions are picture pixels; an area of width x height pixels holds 0..width-1 and
// 0..height-1. Distances (handle size, snap distance) are in picture pixels too: the caller
// divides its screen distances by the zoom factor.

// Fewest vertices a hotspot keeps when one is removed: below three it has no area.
inline constexpr int MIN_VERTICES = MIN_AREA_POINTS;

// Whether the record's last point is a copy of its first (and it has more than one point).
bool HasClosingCopy(const HotSpotType& h);

// Number of vertices: NumPoints without the closing copy (0 for a damaged negative count).
int VertexCount(const HotSpotType& h);

// The vertex whose square handle of half-side `halfSide` contains (x, y), or -1; the nearest
// to (x, y) when handles overlap, the lower index on a tie.
int HitVertex(const HotSpotType& h, double x, double y, double halfSide);

// The edge nearest to a point, with the nearest point on it.
struct EdgeHit {
    int edge = -1;        // edge e runs from vertex e to vertex e+1 (the last back to 0)
    HSPoint point;        // the point on the edge nearest to the query, rounded to pixels
    double distance = 0;  // from the query to the exact nearest point
};

// The edge of h nearest to (x, y) within maxDistance, or nothing. Needs two vertices or more.
std::optional<EdgeHit> NearestEdge(const HotSpotType& h, double x, double y, double maxDistance);

enum class EditResult {
    Done,
    TooManyPoints,  // the record already holds MAX_RECORD_POINTS points
    TooFewPoints,   // removing would leave fewer than MIN_VERTICES vertices
    NoSuchVertex,
};

// Inserts p as a new vertex on edge `edge`, between its two ends (after vertex `edge`).
EditResult InsertVertex(HotSpotType& h, int edge, HSPoint p);

// Removes vertex v. Removing vertex 0 makes vertex 1 the first point and its closing copy.
EditResult RemoveVertex(HotSpotType& h, int v);

// Moves vertex v to p, clamped into the area; a closing copy follows vertex 0.
EditResult MoveVertex(HotSpotType& h, int v, HSPoint p, int width, int height);

// The point clamped into the area (and so into the file's 16-bit range).
HSPoint ClampToArea(HSPoint p, int width, int height);

// The move (dx, dy) limited so that moving every point of h by it keeps them all within the
// area and the 16-bit range; the shape never deforms. A polygon already partly outside the
// area is never moved further out on that side, but may move back in.
HSPoint ClampedMove(const HotSpotType& h, int dx, int dy, int width, int height);

// Moves every point of h by ClampedMove(h, dx, dy, ...); returns the move made.
HSPoint MovePolygon(HotSpotType& h, int dx, int dy, int width, int height);

// The move (dx, dy) limited so that moving every hotspot of `group` (indices into hotSpots)
// by the same amount keeps the group within the area as one block: each member's own limits
// (ClampedMove) hold together, so no member deforms or leaves the others behind.
HSPoint ClampedGroupMove(const std::vector<HotSpotType>& hotSpots, const std::vector<int>& group,
                         int dx, int dy, int width, int height);

// Which hotspots a selection rectangle takes: those wholly inside it, or those it touches.
enum class RectRule { Inside, Touching };

// The indices of the hotspots the rectangle [left..right] x [top..bottom] (picture pixels,
// both ends included) takes by `rule`, in table order. Inside: every point of the hotspot in
// the rectangle. Touching: a point inside, an edge crossing it, or the rectangle within the
// hotspot's area.
std::vector<int> HotSpotsInRect(const std::vector<HotSpotType>& hotSpots, int left, int top,
                                int right, int bottom, RectRule rule);

// Whether the area of h holds pixel (x, y): the pixels the hit test counts as h's.
bool HoldsPixel(const HotSpotType& h, int x, int y);

// The hotspots whose area holds pixel (x, y), in the order a click picks them (the hit rule's
// order, HitRule.h). The first of them is the hit test's answer. With NeverWinning::Last the
// hotspots that never win follow the others (so they can still be reached by clicking
// again), with NeverWinning::Excluded they are left out, so the list is empty exactly when
// the hit test finds nothing.
std::vector<int> HotSpotsAtPixel(const std::vector<HotSpotType>& hotSpots, int x, int y,
                                 NeverWinning neverWinning);

// What a click again at the same place selects: the entry after `current` in `order`
// (wrapping round), or the first when current is not in it; -1 for an empty order.
int NextInOverlap(const std::vector<int>& order, int current);

// A place a dragged vertex snaps to.
struct SnapTarget {
    enum class Kind { Vertex, Edge };
    Kind kind = Kind::Vertex;
    int hotSpot = -1;  // index in the table
    int index = -1;    // the vertex, or the edge
    HSPoint point;     // where the dragged vertex goes
};

enum class SnapMode { On, Off };

// Where a vertex dragged to (x, y) snaps to: the nearest vertex of another hotspot within
// maxDistance; failing that, the nearest pixel of another hotspot's edge within it (a pixel
// the edge covers, so the two outlines meet without a gap). `dragged` is the index of the
// hotspot being edited, whose own points never attract. Nothing when mode is Off.
std::optional<SnapTarget> SnapVertex(const std::vector<HotSpotType>& hotSpots, int dragged,
                                     double x, double y, double maxDistance, SnapMode mode);

// The same for a group being moved whole: the hotspots of `moving` (indices, any order) never
// attract.
std::optional<SnapTarget> SnapVertex(const std::vector<HotSpotType>& hotSpots,
                                     const std::vector<int>& moving, double x, double y,
                                     double maxDistance, SnapMode mode);

// A copy of entry `index` to add as a new hotspot: the lowest free ID, a name no entry has
// ("Cup copy", then "Cup copy 2", ..., cut to fit NAME_CHARS), the same priority and enabled
// flag, and every point moved by (offset, offset) as far as the area allows.
HotSpotType DuplicateHotSpot(const HotSpotDocument& doc, int index, int offset, int width,
                             int height);

// The name for a copy of `name` that no entry of doc has (names compare blank-trimmed).
std::string CopyName(const HotSpotDocument& doc, const std::string& name);

}  // namespace hse
