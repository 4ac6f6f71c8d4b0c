/*
 * Draws outline segments in invert mode, frees regions, and finds the hotspot a click hits. It
 * builds a region for each entry in turn, tests the rounded pixel and frees the region before
 * building the next one.
 */
#include "editing/HotSpotTesting.h"

#include "core/HitRule.h"
#include "core/HotSpotHit.h"
#include "core/NumberText.h"

namespace hse {

void DrawPolygon(DrawingSurface& surface, const HSPoint* points, int last, bool closed) {
    if (last <= 0)
        return;
    // Each segment starts at the point before it: with last 3 the segments are 0-1, 1-2 and 2-3.
    for (int i = 1; i <= last; ++i)
        surface.InvertLine(points[i - 1], points[i]);
    if (closed)
        surface.InvertLine(points[last], points[0]);
}

void DeleteRegion(Regions& regions, MessageBoxes& boxes, RegionHandle& region) {
    if (region == 0)
        return;
    // Only a result of 1 clears the handle; any other result keeps it nonzero.
    if (regions.DeleteObject(region) == 1)
        region = 0;
    else
        boxes.show(QStringLiteral("Unable to Delete Region"), MsgButtons::OK, MsgIcon::Exclamation,
                   QStringLiteral("GDI Error"));
}

int HitTest(const std::vector<HotSpotType>& hotSpots, double x, double y, Regions& regions,
            MessageBoxes& boxes) {
    const int px = int(RoundHalfEven(x));
    const int py = int(RoundHalfEven(y));
    HitWinner winner;
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        const HotSpotType& h = hotSpots[i];
        RegionHandle region = regions.CreatePolygonRgn(h.Points.data(), UsablePoints(h), ALTERNATE);
        // Handles 0 and 1 get no point test and no DeleteRegion call.
        if (region == 0 || region == 1)
            continue;
        if (regions.PtInRegion(region, px, py))
            winner.offer(i, h.Priority);
        DeleteRegion(regions, boxes, region);
    }
    return winner.winner();
}

}  // namespace hse
