#pragma once

#include <vector>

#include "core/HotSpotTypes.h"
#include "editing/DrawingSurface.h"
#include "platform/MessageBoxes.h"
#include "platform/Regions.h"

namespace hse {

// Draws points[0..last] as connected invert-mode segments, and the closing segment from
// points[last] back to points[0] when closed. Nothing is drawn when last <= 0.
void DrawPolygon(DrawingSurface& surface, const HSPoint* points, int last, bool closed);

// Frees region and sets it to 0. A failed delete is reported as "Unable to Delete Region".
void DeleteRegion(Regions& regions, MessageBoxes& boxes, RegionHandle& region);

// The index of the hotspot that a click on pixel (x, y) finds, or -1 for none: the hit rule
// (HitRule.h) among the hotspots whose region holds the pixel, a region made for every entry
// in turn. Disabled hotspots count too. x and y are rounded half to even.
int HitTest(const std::vector<HotSpotType>& hotSpots, double x, double y, Regions& regions,
            MessageBoxes& boxes);

}  // namespace hse
