#pragma once

#include <string>

#include "core/HotSpotTable.h"
#include "core/Values.h"

namespace hse {

// An SVG overlay the picture's size: one <polygon> per hotspot with its name as <title>, and
// data-id, data-priority and data-enabled attributes. The polygons are drawn in reverse order
// of winning, so the one on top under a pointer is the hotspot our rule picks; disabled
// hotspots and those that never win lie below the rest.
std::string WriteSvg(const HotSpotDocument& doc);

}  // namespace hse
