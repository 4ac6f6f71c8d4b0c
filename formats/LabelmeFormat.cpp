#include "formats/LabelmeFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "formats/FormatSupport.h"
#include "formats/HtmlMapFormat.h"

namespace hse {

using formats::Refusal;
using nlohmann::json;

namespace {

// The member of a shape that carries what labelme has no field for: {"id", "priority",
// "enabled", "closed"}. labelme keeps members of a shape it does not know when it saves.
constexpr const char* HOTSPOT_MEMBER = "hotspot";
// The member of the file that carries an area labelme's image size cannot: {"width", "height"}.
constexpr const char* AREA_MEMBER = "hotspotArea";

hsp::Status ReadSize(const json& root, const char* key, int& out) {
    const auto it = root.find(key);
    if (it == root.end())
        return Refusal("/", std::string("missing member \"") + key + "\"");
    if (!it->is_number_integer())
        return Refusal(std::string("/") + key, "expected a whole number");
    const long long n = it->is_number_unsigned() && it->get<unsigned long long>() > 1ULL << 40
                            ? 1LL << 40
                            : it->get<long long>();
    if (n < 0 || n > 32767)
        return Refusal(std::string("/") + key,
                       std::to_string(n) + " is outside the 0..32767 a file holds",
                       hsp::ERR_OVERFLOW);
    out = int(n);
    return {};
}

// Whether a shape of this type can have this many points, and what is wrong if not.
hsp::Status CheckShape(const std::string& type, std::size_t points, const std::string& at) {
    if (type == "polygon") {
        if (points < 3)
            return Refusal(
                at, "a polygon needs at least three points, it has " + std::to_string(points));
    } else if (type == "rectangle") {
        if (points != 2)
            return Refusal(at,
                           "a rectangle needs two corner points, it has " + std::to_string(points));
    } else if (type == "circle") {
        if (points != 2)
            return Refusal(at, "a circle needs its centre and a point on it, it has " +
                                   std::to_string(points));
    } else {
        return Refusal(at + "/shape_type",
                       "shape type \"" + type + "\" is not one of polygon, rectangle and circle");
    }
    return {};
}

// The hotspot's outline from a checked shape's points: a rectangle's four corners, closed by a
// copy of the first point. A polygon of more points than a record holds is refused, or
// simplified and listed where simplified is given.
hsp::Status MakeShape(const std::string& type, std::vector<hsp::Point> points,
                      const std::string& at, hsp::Hotspot& h, SimplifiedPolygons* simplified) {
    const std::size_t given = points.size();
    if (type == "rectangle") {
        const hsp::Point a = points[0], b = points[1];
        points = {a, {b.x, a.y}, b, {a.x, b.y}};
    }
    const bool closedAsGiven = points.front() == points.back();
    if (!closedAsGiven)
        points.push_back(points.front());
    if (points.size() > std::size_t(MAX_RECORD_POINTS)) {
        hsp::Status refusal = Refusal(at,
                                      std::to_string(given) +
                                          " points are more than the 100 a record holds with its "
                                          "closing copy of the first",
                                      hsp::ERR_INDEX_OUT_OF_RANGE);
        if (!simplified)
            return refusal;
        if (!closedAsGiven)
            points.pop_back();  // listed as the file gives them
        formats::SimplifyLongPolygon(points, formats::Closing::Closed, std::move(refusal),
                                     *simplified);
    }
    h.points = std::move(points);
    return {};
}

// A circle from its centre and a point on it, as an HTML circle becomes one: the fewest
// vertices whose chords stay within half a pixel of it, rounded to whole pixels, closed with a
// copy of the first.
hsp::Status MakeCircle(double cx, double cy, double x, double y, const std::string& at,
                       hsp::Hotspot& h) {
    const double r = std::hypot(x - cx, y - cy);
    if (!(r > 0) || !std::isfinite(r))
        return Refusal(at, "a circle's radius must be above 0");
    const int n = CircleVertices(r);
    h.points.clear();
    h.points.reserve(std::size_t(n) + 1);
    for (int j = 0; j <= n; ++j) {
        const double a = 2 * M_PI * (j % n) / n;  // the last closes the outline
        const double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        hsp::Point p;
        if (!formats::ToPixel(px, p.x) || !formats::ToPixel(py, p.y))
            return Refusal(at + ", point " + std::to_string(j + 1), formats::ToPoint(px, py, p),
                           hsp::ERR_OVERFLOW);
        h.points.push_back(p);
    }
    return {};
}

// A whole number of 16 bits from a member of our own.
hsp::Status ReadWord(const json& object, const char* key, const std::string& at, int& out) {
    const auto it = object.find(key);
    if (it == object.end())
        return Refusal(at, std::string("missing member \"") + key + "\"");
    if (it->is_boolean() && std::string_view(key) == "enabled") {
        out = it->get<bool>() ? 1 : 0;
        return {};
    }
    if (!it->is_number_integer())
        return Refusal(at + "/" + key, "expected a whole number");
    const long long n = it->is_number_unsigned() && it->get<unsigned long long>() > 1ULL << 40
                            ? 1LL << 40
                            : it->get<long long>();
    if (n < -32768 || n > 32767)
        return Refusal(at + "/" + key, std::to_string(n) + " is outside -32768..32767",
                       hsp::ERR_OVERFLOW);
    out = int(n);
    return {};
}

// A shape we wrote: a polygon of the stored points (of any number; without the closing copy
// of the first where "closed" says the record has one) and the hotspot's own values.
hsp::Status ReadOwnShape(const json& own, const std::vector<hsp::Point>& points,
                         const std::string& at, hsp::Hotspot& h) {
    const std::string where = at + "/" + HOTSPOT_MEMBER;
    if (!own.is_object())
        return Refusal(where, "expected an object");
    HSE_RETURN_IF_FAILED(ReadWord(own, "id", where, h.id));
    HSE_RETURN_IF_FAILED(ReadWord(own, "priority", where, h.priority));
    HSE_RETURN_IF_FAILED(ReadWord(own, "enabled", where, h.enabled));
    bool closed = false;
    if (const auto c = own.find("closed"); c != own.end()) {
        if (!c->is_boolean())
            return Refusal(where + "/closed", "expected true or false");
        closed = c->get<bool>();
    }
    h.points = points;
    if (closed && !h.points.empty())
        h.points.push_back(h.points.front());
    return {};
}

hsp::Status ReadShape(const json& shape, const std::string& at, hsp::Hotspot& h, bool& own,
                      SimplifiedPolygons* simplified) {
    if (!shape.is_object())
        return Refusal(at, "expected an object");
    const auto label = shape.find("label");
    if (label == shape.end() || !label->is_string())
        return Refusal(at, "expected a string member \"label\"");
    h.name = label->get<std::string>();
    const auto ours = shape.find(HOTSPOT_MEMBER);
    own = ours != shape.end();
    std::string type = "polygon";  // labelme's default when shape_type is null or absent
    if (const auto t = shape.find("shape_type"); t != shape.end() && !t->is_null()) {
        if (!t->is_string())
            return Refusal(at + "/shape_type", "expected a string");
        type = t->get<std::string>();
    }
    const auto pts = shape.find("points");
    if (pts == shape.end() || !pts->is_array())
        return Refusal(at, "expected an array member \"points\"");
    for (std::size_t j = 0; j < pts->size(); ++j) {
        const json& p = (*pts)[j];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return Refusal(at + "/points/" + std::to_string(j),
                           "expected a pair of numbers [x, y]");
    }
    if (own && type == "polygon") {
        std::vector<hsp::Point> points(pts->size());
        for (std::size_t j = 0; j < pts->size(); ++j) {
            const double x = (*pts)[j][0].get<double>(), y = (*pts)[j][1].get<double>();
            if (!formats::ToPixel(x, points[j].x) || !formats::ToPixel(y, points[j].y))
                return Refusal(at + "/points/" + std::to_string(j),
                               formats::ToPoint(x, y, points[j]), hsp::ERR_OVERFLOW);
        }
        return ReadOwnShape(*ours, points, at, h);
    }
    own = false;  // another shape type: labelme's own, read as labelme reads it
    HSE_RETURN_IF_FAILED(CheckShape(type, pts->size(), at));
    if (type == "circle")
        return MakeCircle((*pts)[0][0].get<double>(), (*pts)[0][1].get<double>(),
                          (*pts)[1][0].get<double>(), (*pts)[1][1].get<double>(), at, h);
    std::vector<hsp::Point> points(pts->size());
    points.reserve(pts->size() + 1);  // and the closing copy
    for (std::size_t j = 0; j < pts->size(); ++j) {
        const json& p = (*pts)[j];
        const double x = p[0].get<double>(), y = p[1].get<double>();
        if (!formats::ToPixel(x, points[j].x) || !formats::ToPixel(y, points[j].y))
            return Refusal(at + "/points/" + std::to_string(j), formats::ToPoint(x, y, points[j]),
                           hsp::ERR_OVERFLOW);
    }
    return MakeShape(type, std::move(points), at, h, simplified);
}

}  // namespace

std::string WriteLabelme(const HotSpotDocument& doc, const std::string& imagePath) {
    const auto dump = [](const std::string& text) {
        return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    };
    const std::vector<hsp::Hotspot> hotspots = HotSpotValues(doc);
    std::string out = "{\n  \"version\": \"5.2.1\",\n  \"flags\": {},\n  \"shapes\": [";
    formats::ReserveText(out, hotspots, formats::PointList::JsonPairs, 200);
    for (std::size_t i = 0; i < hotspots.size(); ++i) {
        const hsp::Hotspot& h = hotspots[i];
        // A record closed by a copy of its first point is a labelme polygon, which closes
        // itself; the copy comes back from "closed".
        const bool closed = h.points.size() >= 2 && h.points.front() == h.points.back();
        out += i ? ",\n    {\"label\": " : "\n    {\"label\": ";
        out += dump(h.name);
        out += ", \"points\": [";
        const std::vector<hsp::Point> points(h.points.begin(), h.points.end() - (closed ? 1 : 0));
        formats::AppendPoints(out, points, formats::PointList::JsonPairs);
        out +=
            "], \"group_id\": null, \"description\": \"\", \"shape_type\": \"polygon\", "
            "\"flags\": {}, \"";
        out += HOTSPOT_MEMBER;
        out += "\": {\"id\": ";
        formats::AppendNumber(out, h.id);
        out += ", \"priority\": ";
        formats::AppendNumber(out, h.priority);
        out += ", \"enabled\": ";
        formats::AppendEnabledWord(out, h.enabled);
        out += closed ? ", \"closed\": true}}" : ", \"closed\": false}}";
    }
    out += hotspots.empty() ? "],\n" : "\n  ],\n";
    out += "  \"imagePath\": " + dump(imagePath) + ",\n  \"imageData\": null,\n";
    if (doc.AreaWidth < 0 || doc.AreaHeight < 0) {
        out += "  \"";
        out += AREA_MEMBER;
        out += "\": {\"width\": " + std::to_string(doc.AreaWidth) +
               ", \"height\": " + std::to_string(doc.AreaHeight) + "},\n";
    }
    out += "  \"imageHeight\": " + std::to_string(std::max(doc.AreaHeight, 0)) +
           ",\n  \"imageWidth\": " + std::to_string(std::max(doc.AreaWidth, 0)) + "\n}\n";
    return out;
}

hsp::Status ReadLabelme(std::string_view text, HotSpotDocument& out,
                        SimplifiedPolygons* simplified) {
    json root;
    HSE_RETURN_IF_FAILED(formats::ParseJson(text, root));
    if (!root.is_object())
        return Refusal("/", "expected an object");
    const auto shapes = root.find("shapes");
    if (shapes == root.end() || !shapes->is_array())
        return Refusal("/", "expected an array member \"shapes\"");
    int width = 0, height = 0;
    if (const auto area = root.find(AREA_MEMBER); area != root.end()) {
        if (!area->is_object())
            return Refusal(std::string("/") + AREA_MEMBER, "expected an object");
        HSE_RETURN_IF_FAILED(ReadWord(*area, "width", std::string("/") + AREA_MEMBER, width));
        HSE_RETURN_IF_FAILED(ReadWord(*area, "height", std::string("/") + AREA_MEMBER, height));
    } else {
        HSE_RETURN_IF_FAILED(ReadSize(root, "imageWidth", width));
        HSE_RETURN_IF_FAILED(ReadSize(root, "imageHeight", height));
    }
    std::string imagePath;
    if (const auto p = root.find("imagePath"); p != root.end() && p->is_string())
        imagePath = p->get<std::string>();

    std::vector<hsp::Hotspot> hotspots(shapes->size());
    std::vector<std::string> where(shapes->size());
    SimplifiedPolygons found;
    std::vector<bool> own(shapes->size());
    for (std::size_t i = 0; i < shapes->size(); ++i) {
        where[i] = "/shapes/" + std::to_string(i);
        bool ours = false;
        HSE_RETURN_IF_FAILED(
            ReadShape((*shapes)[i], where[i], hotspots[i], ours, simplified ? &found : nullptr));
        own[i] = ours;
        if (ours)
            continue;
        hotspots[i].id = int(i);
        hotspots[i].priority = 1;
        hotspots[i].enabled = 1;
    }
    // Shapes we wrote keep their names, and a file of only those its order: the table's.
    formats::SuffixRepeatedNames(hotspots, own);
    const bool table = std::all_of(own.begin(), own.end(), [](bool b) { return b; });
    HSE_RETURN_IF_FAILED(formats::Build(width, height, imagePath, hotspots,
                                        table ? hsp::Order::AsGiven : hsp::Order::ByName, where,
                                        out));
    if (simplified)
        *simplified = std::move(found);
    return {};
}

}  // namespace hse
