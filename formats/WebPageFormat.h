#pragma once

#include <string>
#include <vector>

#include "core/HotSpotTable.h"
#include "core/Values.h"

namespace hse {

// A self-contained web page that shows the picture with the hotspots over it and scales with
// any CSS width: the picture, and an inline SVG overlay whose viewBox is the area, so both
// shrink and grow together. Each enabled hotspot that can win is one focusable <g> (a hotspot
// file holds no link target, so there is no <a>) with the name as its accessible name
// (aria-label and <title>), data-id and data-priority; Tab visits them in the order they win,
// and hover and focus highlight them by CSS alone, with no script. They are drawn in reverse
// order of winning, so the one on top under the pointer is the hotspot our rule picks.
// Polygons are laid half a pixel in, on the pixels' centres, as the editor hit-tests pixels.
std::string WriteWebPage(const HotSpotDocument& doc, const std::string& imagePath);

// The hotspots the page shows that have no name (blanks only count as none), as
// "ID 7 (row 3)": screen readers have nothing to announce for them.
std::vector<std::string> UnnamedOnWebPage(const HotSpotDocument& doc);

}  // namespace hse
