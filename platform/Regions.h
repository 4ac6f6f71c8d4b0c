#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/HotSpotTypes.h"

namespace hse {

using RegionHandle = std::uintptr_t;
inline constexpr int ALTERNATE = 1;

// Polygon regions: create one from points, ask whether a pixel lies in it, delete it.
// A handle of 0 or 1 means the region was not created. DeleteObject returns 1 on success.
class Regions {
public:
    virtual ~Regions() = default;
    virtual RegionHandle CreatePolygonRgn(const HSPoint* points, int count, int fillMode) = 0;
    virtual bool PtInRegion(RegionHandle region, int x, int y) = 0;
    virtual int DeleteObject(RegionHandle region) = 0;
};

// Regions kept as polygons and tested with PolygonContainsPixel, so a region holds exactly
// the pixels the outline drawing shows as the hotspot's, edges included. Only the even-odd
// fill rule is offered; fewer than three points make no region.
class PolygonRegions : public Regions {
public:
    RegionHandle CreatePolygonRgn(const HSPoint* points, int count, int fillMode) override;
    bool PtInRegion(RegionHandle region, int x, int y) override;
    int DeleteObject(RegionHandle region) override;
    std::size_t liveRegions() const { return regions_.size(); }

private:
    std::map<RegionHandle, std::vector<HSPoint>> regions_;
    RegionHandle next_ = 2;
};

}  // namespace hse
