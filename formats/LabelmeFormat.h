#pragma once

#include <string_view>

#include <hsp/hsp.hpp>

#include "formats/SimplifiedPolygon.h"

namespace hse {

// Reads a labelme annotation file: each polygon, rectangle or circle shape (a circle as an HTML
// circle becomes a polygon, see CircleVertices) becomes a hotspot named by
// its label (" 2", " 3", ... added where a label repeats), closed with a copy of its first
// point, priority 1, enabled, IDs 0, 1, ... in shape order; the area is the image's size. Any
// other shape type is refused, as are points that do not fit the file. Errors name the shape
// by its JSON pointer ("/shapes/3"). Given a list, a polygon of more than the 100 points a
// record holds with its closing copy is simplified to fit and listed there (see
// SimplifiedPolygon) instead of refused; the list is filled only when the read succeeds.
hsp::Status ReadLabelme(std::string_view text, hsp::Document& out,
                        SimplifiedPolygons* simplified = nullptr);

}  // namespace hse
