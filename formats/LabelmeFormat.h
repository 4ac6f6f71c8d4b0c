#pragma once

#include <string>
#include <string_view>

#include "core/HotSpotTable.h"
#include "core/Values.h"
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
//
// A shape with a "hotspot" member, as WriteLabelme writes them, is read as that hotspot: its
// name as the label is, the points as they are (and the closing copy), ID, priority and the
// enabled word from the member. A file of only such shapes keeps their order.
hsp::Status ReadLabelme(std::string_view text, HotSpotDocument& out,
                        SimplifiedPolygons* simplified = nullptr);

// A labelme annotation file of the hotspots, one polygon shape per hotspot in table order,
// labelled by its name, without the closing copy of the first point. What labelme has no
// field for goes in a member "hotspot" of each shape ({"id", "priority", "enabled", "closed"},
// closed saying the record ends with that copy), which labelme keeps when it saves, and an
// area with a negative side in "hotspotArea"; ReadLabelme reads all of it back, so a
// hotspot file goes through it unchanged.
std::string WriteLabelme(const HotSpotDocument& doc, const std::string& imagePath);

}  // namespace hse
