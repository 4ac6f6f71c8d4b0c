/*
 * Writes a COCO annotation file as JSON text by appending pieces to one string. The nlohmann::json
 * library is used only to escape strings. Sections are written in a fixed order: info with today's
 * UTC date, an empty licenses list, one image, categories, then annotations. The categories pass
 * records each hotspot's category ID in categoryOf, and the annotations pass reads it from there.
 */
#include "formats/CocoFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "formats/FormatSupport.h"

namespace hse {

using nlohmann::json;

namespace {

void AppendJsonText(std::string& out, const std::string& text) {
    // With ensure_ascii off, non-ASCII text is written as UTF-8. The replace handler writes
    // invalid UTF-8 as U+FFFD instead of throwing.
    out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The points of the polygon, without the closing copy of the first.
std::size_t Corners(const std::vector<hsp::Point>& points) {
    // Examples: 5 points with the last equal to the first give 4; a single point gives 1; an empty
    // list gives 0.
    return points.size() > 1 && points.front() == points.back() ? points.size() - 1 : points.size();
}

// The polygon's area by the shoelace formula (of its outline as drawn, self-crossings summed
// with their signs), in square pixels.
double Area(const std::vector<hsp::Point>& points, std::size_t n) {
    // The products use long long so int coordinates cannot overflow them. Example: square (0,0)
    // (4,0) (4,4) (0,4) sums to 32, giving an area of 16. With n = 0 the loop does not run, so
    // there is no modulo by zero and the area is 0.
    long long twice = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const hsp::Point a = points[i], b = points[(i + 1) % n];
        twice += (long long)a.x * b.y - (long long)b.x * a.y;
    }
    return std::abs(double(twice)) / 2;
}

void AppendArea(std::string& out, double area) {
    // The area is a non-negative multiple of 0.5, so the truncated whole part plus ".5" is exact.
    // Example: 12.5 is written as 12.5.
    formats::AppendNumber(out, (long long)area);
    if (area != std::floor(area))
        out += ".5";  // twice the area is whole
}

}  // namespace

std::string WriteCoco(const HotSpotDocument& doc, const std::string& imagePath) {
    const std::vector<hsp::Hotspot> hotspots = HotSpotValues(doc);
    const auto today = std::chrono::year_month_day(
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", int(today.year()), unsigned(today.month()),
                  unsigned(today.day()));

    std::string out = "{\"info\":{\"year\":";
    formats::AppendNumber(out, int(today.year()));
    out += ",\"version\":\"1.0\",\"description\":\"Hotspots of ";
    // The escaped path goes inside a string that is already open, so the dump's own surrounding
    // quotes are cut off.
    const std::string described =
        json(imagePath).dump(-1, ' ', false, json::error_handler_t::replace);
    out.append(described, 1, described.size() - 2);
    out += "\",\"contributor\":\"\",\"url\":\"\",\"date_created\":\"";
    out += date;
    out += "\"},\n\"licenses\":[],\n\"images\":[{\"id\":1,\"width\":";
    formats::AppendNumber(out, doc.AreaWidth);
    out += ",\"height\":";
    formats::AppendNumber(out, doc.AreaHeight);
    out += ",\"file_name\":";
    AppendJsonText(out, imagePath);
    out += "}],\n\"categories\":[";

    // One category per distinct name, in order of first use.
    std::unordered_map<std::string, int> category;
    std::vector<int> categoryOf(hotspots.size());
    for (std::size_t i = 0; i < hotspots.size(); ++i) {
        // emplace adds nothing for a name already seen and returns the existing ID. Example: names
        // A, B, A get IDs 1, 2, 1. ID 1 marks the first category, so only later ones get a leading
        // comma.
        const auto [it, added] = category.emplace(hotspots[i].name, int(category.size()) + 1);
        categoryOf[i] = it->second;
        if (!added)
            continue;
        out += it->second == 1 ? "\n{\"id\":" : ",\n{\"id\":";
        formats::AppendNumber(out, it->second);
        out += ",\"name\":";
        AppendJsonText(out, hotspots[i].name);
        out += ",\"supercategory\":\"hotspot\"}";
    }
    out += "],\n\"annotations\":[";
    formats::ReserveText(out, hotspots, formats::PointList::HtmlCoords, 220);
    for (std::size_t i = 0; i < hotspots.size(); ++i) {
        const hsp::Hotspot& h = hotspots[i];
        const std::size_t n = Corners(h.points);
        // The comma goes only between annotations.
        out += i ? ",\n{\"id\":" : "\n{\"id\":";
        formats::AppendNumber(out, (long long)i + 1);
        out += ",\"image_id\":1,\"category_id\":";
        formats::AppendNumber(out, categoryOf[i]);
        out += ",\"segmentation\":[[";
        const std::vector<hsp::Point> corners(h.points.begin(),
                                              h.points.begin() + std::ptrdiff_t(n));
        formats::AppendPoints(out, corners, formats::PointList::HtmlCoords);
        out += "]],\"area\":";
        AppendArea(out, Area(h.points, n));
        // The bounding box spans the corners. Width and height are coordinate differences, not
        // pixel counts. With no corners it stays 0,0,0,0.
        int left = 0, top = 0, right = 0, bottom = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const hsp::Point p = h.points[j];
            left = j ? std::min(left, p.x) : p.x;
            top = j ? std::min(top, p.y) : p.y;
            right = j ? std::max(right, p.x) : p.x;
            bottom = j ? std::max(bottom, p.y) : p.y;
        }
        out += ",\"bbox\":[";
        formats::AppendNumber(out, left);
        out += ',';
        formats::AppendNumber(out, top);
        out += ',';
        formats::AppendNumber(out, right - left);
        out += ',';
        formats::AppendNumber(out, bottom - top);
        out += "],\"iscrowd\":0,\"attributes\":{\"id\":";
        formats::AppendNumber(out, h.id);
        out += ",\"priority\":";
        formats::AppendNumber(out, h.priority);
        out += ",\"enabled\":";
        formats::AppendEnabledWord(out, h.enabled);
        out += "}}";
    }
    // An empty list closes directly after its "[".
    out += hotspots.empty() ? "]\n}\n" : "\n]\n}\n";
    return out;
}

}  // namespace hse
