/*
 * Keeps each region as its own copy of the points, in a map keyed by a handle that counts up from
 * 2. Pixels are tested with PolygonContainsPixel, and a delete erases the entry.
 */
#include "platform/Regions.h"

#include "core/Polygon.h"

namespace hse {

RegionHandle PolygonRegions::CreatePolygonRgn(const HSPoint* points, int count, int fillMode) {
    // Any other fill rule, fewer than three points or null points give handle 0, and nothing is
    // stored.
    if (fillMode != ALTERNATE || count < 3 || points == nullptr)
        return 0;
    const RegionHandle handle = next_++;
    regions_.emplace(handle, std::vector<HSPoint>(points, points + count));
    return handle;
}

bool PolygonRegions::PtInRegion(RegionHandle region, int x, int y) {
    auto it = regions_.find(region);
    if (it == regions_.end())
        return false;
    return PolygonContainsPixel(it->second.data(), int(it->second.size()), x, y);
}

int PolygonRegions::DeleteObject(RegionHandle region) {
    return regions_.erase(region) == 1 ? 1 : 0;
}

}  // namespace hse
