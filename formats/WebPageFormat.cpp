/*
 * Builds a self-contained HTML page that shows the picture under an SVG overlay, with one
 * focusable group per shown hotspot, and lists which of those shown hotspots have no name. Both
 * public functions read the hotspot values from the document and choose them through Shown, so the
 * page and the list of unnamed hotspots always agree on which hotspots appear. The page is
 * assembled as one string in a fixed order: head and style, the sized wrapper, the image, then the
 * SVG and its polygons.
 */
#include "formats/WebPageFormat.h"

#include "formats/FormatSupport.h"

namespace hse {

namespace {

// True for an empty name or one made only of spaces, tabs, carriage returns and line feeds, so a
// name of " \t" gets no accessible name.
bool Unnamed(const std::string& name) {
    return name.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The hotspots the page shows, in the order they win.
std::vector<int> Shown(const std::vector<hsp::Hotspot>& hotspots) {
    // Indices into hotspots in the order formats::WinOrder gives, with disabled hotspots dropped.
    std::vector<int> shown;
    for (int i : formats::WinOrder(hotspots))
        if (hotspots[std::size_t(i)].isEnabled())
            shown.push_back(i);
    return shown;
}

// The picture stretches over the overlay, which sets the size from its viewBox; a page
// scales both by setting the width of .hotspot-map. Only the inside of a polygon takes the
// pointer, so a highlight's outline never changes which hotspot is under it.
constexpr const char* STYLE =
    "<style>\n"
    "  .hotspot-map { position: relative; display: inline-block; max-width: 100%; }\n"
    "  .hotspot-map > img { position: absolute; left: 0; top: 0; width: 100%; height: 100%; }\n"
    "  .hotspot-map > svg { position: relative; display: block; width: 100%; height: auto; }\n"
    "  .hotspot { outline: none; }\n"
    "  .hotspot polygon { fill: transparent; fill-rule: evenodd; stroke: none;\n"
    "    pointer-events: fill; }\n"
    "  .hotspot:hover polygon { fill: rgba(255, 255, 0, 0.35); }\n"
    "  .hotspot:focus polygon { fill: rgba(0, 95, 204, 0.25); stroke: #005fcc;\n"
    "    stroke-width: 3px; vector-effect: non-scaling-stroke; }\n"
    "  @media (forced-colors: active) {\n"
    "    .hotspot:focus polygon { stroke: Highlight; }\n"
    "  }\n"
    "</style>\n";

}  // namespace

std::string WriteWebPage(const HotSpotDocument& doc, const std::string& imagePath) {
    // w and h are formatted once and reused for the wrapper's width, the img size, the viewBox and
    // the svg size, so every one of them gives the same area.
    const std::vector<hsp::Hotspot> hotspots = HotSpotValues(doc);
    std::string w, h;
    formats::AppendNumber(w, doc.AreaWidth);
    formats::AppendNumber(h, doc.AreaHeight);
    std::string out =
        "<!DOCTYPE html>\n"
        "<html lang=\"en\">\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>";
    // With no image path, the title falls back to "Hotspots".
    formats::AppendMarkup(out, formats::RepairUtf8(imagePath.empty() ? "Hotspots" : imagePath));
    out += "</title>\n";
    out += STYLE;
    out += "</head>\n<body>\n<div class=\"hotspot-map\" style=\"width: ";
    out += w + "px\">\n<img src=\"";
    formats::AppendMarkup(out, formats::RepairUtf8(imagePath));
    out += "\" alt=\"\" width=\"" + w + "\" height=\"" + h + "\">\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w + " " + h +
           "\" width=\"" + w + "\" height=\"" + h + "\" role=\"group\" aria-label=\"Hotspots\">\n";
    // The half-pixel shift is applied to the whole group, so the viewBox still covers exactly the
    // area.
    out += "<g transform=\"translate(0.5 0.5)\">\n";

    const std::vector<int> shown = Shown(hotspots);
    formats::ReserveText(out, hotspots, formats::PointList::SvgPoints, 200);
    // Drawn from the last to win to the first; Tab follows tabindex, the order of wins.
    for (std::size_t k = shown.size(); k-- > 0;) {
        // k counts down, so with three shown hotspots they are drawn for k = 2, 1, 0 with tabindex
        // 3, 2, 1. The first to win is drawn last, on top, and is the first stop for Tab.
        const hsp::Hotspot& s = hotspots[std::size_t(shown[k])];
        out += "<g class=\"hotspot\" tabindex=\"";
        formats::AppendNumber(out, (long long)k + 1);
        out += "\" role=\"group\"";
        // The name is escaped once and used for both aria-label and <title>. It stays empty for an
        // unnamed hotspot, so neither is written.
        std::string name;
        if (!Unnamed(s.name)) {
            name = formats::EscapeMarkup(formats::RepairUtf8(s.name));
            out += " aria-label=\"" + name + "\"";
        }
        out += " data-id=\"";
        formats::AppendNumber(out, s.id);
        out += "\" data-priority=\"";
        formats::AppendNumber(out, s.priority);
        out += "\">";
        if (!name.empty())
            out += "<title>" + name + "</title>";
        out += "<polygon points=\"";
        formats::AppendPoints(out, s.points, formats::PointList::SvgPoints);
        out += "\"/></g>\n";
    }
    out += "</g>\n</svg>\n</div>\n</body>\n</html>\n";
    return out;
}

// Marks the shown hotspots by index and then walks the table, so the list follows table rows
// rather than win order. Rows are counted from 1.
std::vector<std::string> UnnamedOnWebPage(const HotSpotDocument& doc) {
    const std::vector<hsp::Hotspot> hotspots = HotSpotValues(doc);
    std::vector<bool> shown(hotspots.size());
    for (int i : Shown(hotspots))
        shown[std::size_t(i)] = true;
    std::vector<std::string> unnamed;
    for (std::size_t i = 0; i < hotspots.size(); ++i)
        if (shown[i] && Unnamed(hotspots[i].name))
            unnamed.push_back("ID " + std::to_string(hotspots[i].id) + " (row " +
                              std::to_string(i + 1) + ")");
    return unnamed;
}

}  // namespace hse
