#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/HotSpotTable.h"
#include "core/Values.h"
#include "formats/SimplifiedPolygon.h"

namespace hse {

// A map in the JSON form of the Tiled map editor: an orthogonal map of 1×1-pixel tiles the
// area's size, an image layer "Picture" with the picture's path, and an object layer
// "Hotspots" with one polygon object per hotspot in table order, named by the hotspot, its
// `visible` the enabled flag, and `id` and `priority` int properties (and `enabled`, the
// stored word, where it is neither 0 nor 1). The polygon is the stored points, the closing
// copy of the first included. Everything the .hsp file holds comes back from ReadTiled.
std::string WriteTiled(const HotSpotDocument& doc, const std::string& imagePath);

// Reads a Tiled JSON map: polygon and rectangle objects (and ellipses, as polygons within half
// a pixel of them) of every object layer, groups included, with the layers' offsets and the
// objects' positions and rotations; the first image layer's image as the picture. What it
// cannot use (tile layers, further image layers, points, polylines, texts, tile objects,
// template instances; `id`, `priority` and `enabled` properties that are no whole number of
// 16 bits) is skipped, and each thing skipped is named in warnings. A polygon of more than the
// 101 points a record holds is refused as the other readers refuse it; given a list, it is
// simplified to fit and listed there (see SimplifiedPolygon), filled only when the read
// succeeds. The hotspots keep the map's order; an object without an `id` property takes the
// lowest ID no other uses, one without `priority` priority 1.
hsp::Status ReadTiled(std::string_view text, HotSpotDocument& out,
                      std::vector<std::string>& warnings, SimplifiedPolygons* simplified = nullptr);

}  // namespace hse
