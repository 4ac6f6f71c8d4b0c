#pragma once

#include <string>

#include "core/HotSpotTable.h"
#include "core/Values.h"

namespace hse {

// A COCO object-detection annotation file for the one picture: the image (ID 1, the area's
// size, the picture's path as file_name), one category per distinct hotspot name (IDs 1, 2,
// ... in table order of first use), and one annotation per hotspot in table order (IDs 1, 2,
// ...) with its polygon as segmentation (without the closing copy of the first point), the
// polygon's area, its bounding box [x, y, width, height], iscrowd 0, and the hotspot's ID,
// priority and enabled flag in "attributes". info carries today's date (UTC).
std::string WriteCoco(const HotSpotDocument& doc, const std::string& imagePath);

}  // namespace hse
