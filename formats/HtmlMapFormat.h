#pragma once

#include <string>
#include <string_view>

#include "core/HotSpotTable.h"
#include "core/Values.h"
#include "formats/SimplifiedPolygon.h"

namespace hse {

// An HTML page with the picture and an image map: one <area shape="poly"> per enabled hotspot
// that can win, in the order the hotspots win, so that a browser's first matching area is the
// hotspot our rule picks. alt and title carry the name; data-id and data-priority the ID and
// priority (and id="hotspot-ID" where the ID is unique).
std::string WriteHtmlMap(const HotSpotDocument& doc);
// The same page with imagePath as the picture's src.
std::string WriteHtmlMap(const HotSpotDocument& doc, const std::string& imagePath);

// Reads the <area> elements of the first <map> of an HTML page (parsed as a browser does):
// shapes poly, rect and circle (a circle becomes a polygon that stays within half a pixel of
// it, see docs/formats.md). Names come from alt, else title; ID and priority from data-id and
// data-priority, else from the area's position. Errors name the line and the element. Given a
// list, a poly of more points than a record holds is simplified to fit and listed there (see
// SimplifiedPolygon) instead of refused; the list is filled only when the read succeeds.
hsp::Status ReadHtmlMap(std::string_view html, HotSpotDocument& out,
                        SimplifiedPolygons* simplified = nullptr);

// Vertices of a circle as ReadHtmlMap makes them: the fewest (8 to 100) whose chords stay
// within half a pixel of the circle, before rounding to whole pixels.
int CircleVertices(double radius);

}  // namespace hse
