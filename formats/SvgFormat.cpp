/*
 * Writes the hotspot table as an SVG overlay sized to the area: a style block, then one polygon
 * per hotspot in a stacking order built from formats::WinOrder. SVG paints later elements over
 * earlier ones, so the enabled hotspots go last, reversed. Each polygon carries the record's ID,
 * priority and enabled state as data attributes and its name as a title.
 */
#include "formats/SvgFormat.h"

#include <algorithm>

#include "formats/FormatSupport.h"

namespace hse {

std::string WriteSvg(const HotSpotDocument& doc) {
    const std::vector<hsp::Hotspot> hotspots = HotSpotValues(doc);
    const std::string w = std::to_string(doc.AreaWidth), h = std::to_string(doc.AreaHeight);
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    out +=
        "<style>\n"
        "  .hotspot { fill: rgba(255, 0, 0, 0.2); stroke: red; fill-rule: evenodd; }\n"
        "  .hotspot.disabled { fill: none; stroke-dasharray: 4 2; }\n"
        "</style>\n";
    // Bottom to top: hotspots that never win or are disabled, then the rest from the last to
    // win to the first.
    std::vector<int> winners;
    for (int i : formats::WinOrder(hotspots))
        if (hotspots[std::size_t(i)].isEnabled())
            winners.push_back(i);
    // This marks the winners so that the next loop collects every other index in table order. For
    // example, with four hotspots and winners [2, 0], the order becomes 1, 3, 0, 2, so hotspot 2,
    // the first to win, is drawn last and lies on top.
    std::vector<bool> placed(hotspots.size());
    for (int i : winners)
        placed[std::size_t(i)] = true;
    std::vector<int> order;
    for (int i = 0; i < int(hotspots.size()); ++i)
        if (!placed[std::size_t(i)])
            order.push_back(i);
    order.insert(order.end(), winners.rbegin(), winners.rend());

    formats::ReserveText(out, hotspots, formats::PointList::SvgPoints, 120);
    for (int i : order) {
        const hsp::Hotspot& s = hotspots[std::size_t(i)];
        // The extra "disabled" class matches the style rule above, which removes the fill and
        // dashes the stroke.
        out += s.isEnabled() ? "<polygon class=\"hotspot\" points=\""
                             : "<polygon class=\"hotspot disabled\" points=\"";
        formats::AppendPoints(out, s.points, formats::PointList::SvgPoints);
        out += "\" data-id=\"";
        formats::AppendNumber(out, s.id);
        out += "\" data-priority=\"";
        formats::AppendNumber(out, s.priority);
        out += s.isEnabled() ? "\" data-enabled=\"1\"><title>" : "\" data-enabled=\"0\"><title>";
        formats::AppendMarkup(out, s.name);
        out += "</title></polygon>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace hse
