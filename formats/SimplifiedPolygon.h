#pragma once

#include <string>
#include <vector>

#include "core/HotSpotTable.h"
#include "core/Values.h"

namespace hse {

// A polygon an input gives with more points than a hotspot record holds, as a reader asked to
// simplify such polygons brought it within the record: SimplifyOutline down to MAX_POINTS
// vertices, closed again by a copy of its first point where the input closes it (labelme's
// polygons always are).
struct SimplifiedPolygon {
    std::vector<hsp::Point> points;  // as the input gives them
    // The largest distance, in pixels, of one of them from the outline the hotspot now has.
    double error = 0;
    // What a reader that refuses such polygons says of this one (error 9, naming the element).
    hsp::Status refusal;
};

// The polygons a reading simplified, in the order the input gives them.
using SimplifiedPolygons = std::vector<SimplifiedPolygon>;

// The largest error of the polygons to one decimal, rounded up, so that "within" holds.
double LargestError(const SimplifiedPolygons& simplified);

// What was simplified, as the editor asks about it and hsp reports it: "3 polygons of up to
// 340 points to 100 points, within 1.2 px" ("1 polygon of 340 points ..." for one).
std::string SimplificationSummary(const SimplifiedPolygons& simplified);

}  // namespace hse
