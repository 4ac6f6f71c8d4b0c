#include "formats/LabelmeFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "formats/FormatSupport.h"
#include "formats/HtmlMapFormat.h"
#include "formats/JsonTree.h"

namespace hse {

using formats::Refusal;
using nlohmann::json;

namespace {

// The member of a shape that carries what labelme has no field for: {"id", "priority",
// "enabled", "closed"}. labelme keeps members of a shape it does not know when it saves.
constexpr const char* HOTSPOT_MEMBER = "hotspot";
// The member of the file that carries an area labelme's image size cannot: {"width", "height"}.
constexpr const char* AREA_MEMBER = "hotspotArea";

hsp::Status ReadSize(formats::JsonValue root, const char* key, int& out) {
    const formats::JsonValue it = root.find(key);
    if (!it)
        return Refusal("/", std::string("missing member \"") + key + "\"");
    if (!it.isInteger())
        return Refusal(std::string("/") + key, "expected a whole number");
    const long long n =
        it.isUnsigned() && it.unsignedInteger() > 1ULL << 40 ? 1LL << 40 : it.integer();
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
hsp::Status ReadWord(formats::JsonValue object, const char* key, const std::string& at, int& out) {
    const formats::JsonValue it = object.find(key);
    if (!it)
        return Refusal(at, std::string("missing member \"") + key + "\"");
    if (it.isBoolean() && std::string_view(key) == "enabled") {
        out = it.boolean() ? 1 : 0;
        return {};
    }
    if (!it.isInteger())
        return Refusal(at + "/" + key, "expected a whole number");
    const long long n =
        it.isUnsigned() && it.unsignedInteger() > 1ULL << 40 ? 1LL << 40 : it.integer();
    if (n < -32768 || n > 32767)
        return Refusal(at + "/" + key, std::to_string(n) + " is outside -32768..32767",
                       hsp::ERR_OVERFLOW);
    out = int(n);
    return {};
}

// A shape we wrote: a polygon of the stored points (of any number; without the closing copy
// of the first where "closed" says the record has one) and the hotspot's own values.
hsp::Status ReadOwnShape(formats::JsonValue own, const std::vector<hsp::Point>& points,
                         const std::string& at, hsp::Hotspot& h) {
    const std::string where = at + "/" + HOTSPOT_MEMBER;
    if (!own.isObject())
        return Refusal(where, "expected an object");
    HSE_RETURN_IF_FAILED(ReadWord(own, "id", where, h.id));
    HSE_RETURN_IF_FAILED(ReadWord(own, "priority", where, h.priority));
    HSE_RETURN_IF_FAILED(ReadWord(own, "enabled", where, h.enabled));
    bool closed = false;
    if (const formats::JsonValue c = own.find("closed")) {
        if (!c.isBoolean())
            return Refusal(where + "/closed", "expected true or false");
        closed = c.boolean();
    }
    h.points = points;
    if (closed && !h.points.empty())
        h.points.push_back(h.points.front());
    return {};
}

hsp::Status ReadShape(formats::JsonValue shape, const std::string& at, hsp::Hotspot& h, bool& own,
                      SimplifiedPolygons* simplified) {
    if (!shape.isObject())
        return Refusal(at, "expected an object");
    const formats::JsonValue label = shape.find("label");
    if (!label.isString())
        return Refusal(at, "expected a string member \"label\"");
    h.name = std::string(label.text());
    const formats::JsonValue ours = shape.find(HOTSPOT_MEMBER);
    own = bool(ours);
    std::string type = "polygon";  // labelme's default when shape_type is null or absent
    if (const formats::JsonValue t = shape.find("shape_type"); t && !t.isNull()) {
        if (!t.isString())
            return Refusal(at + "/shape_type", "expected a string");
        type = std::string(t.text());
    }
    const formats::JsonValue pts = shape.find("points");
    if (!pts.isArray())
        return Refusal(at, "expected an array member \"points\"");
    // The coordinates, checked to be pairs of numbers before anything else is looked at.
    std::vector<std::pair<double, double>> given;
    given.reserve(pts.size() + 1);
    for (const formats::JsonValue p : pts) {
        const formats::JsonValue x = p[0], y = p[1];
        if (!p.isArray() || p.size() != 2 || !x.isNumber() || !y.isNumber())
            return Refusal(at + "/points/" + std::to_string(given.size()),
                           "expected a pair of numbers [x, y]");
        given.emplace_back(x.number(), y.number());
    }
    const auto pixels = [&](std::vector<hsp::Point>& points) {
        points.resize(given.size());
        for (std::size_t j = 0; j < given.size(); ++j) {
            const auto [x, y] = given[j];
            if (!formats::ToPixel(x, points[j].x) || !formats::ToPixel(y, points[j].y))
                return Refusal(at + "/points/" + std::to_string(j),
                               formats::ToPoint(x, y, points[j]), hsp::ERR_OVERFLOW);
        }
        return hsp::Status{};
    };
    if (own && type == "polygon") {
        std::vector<hsp::Point> points;
        HSE_RETURN_IF_FAILED(pixels(points));
        return ReadOwnShape(ours, points, at, h);
    }
    own = false;  // another shape type: labelme's own, read as labelme reads it
    HSE_RETURN_IF_FAILED(CheckShape(type, given.size(), at));
    if (type == "circle")
        return MakeCircle(given[0].first, given[0].second, given[1].first, given[1].second, at, h);
    std::vector<hsp::Point> points;
    points.reserve(given.size() + 1);  // and the closing copy
    HSE_RETURN_IF_FAILED(pixels(points));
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
    formats::JsonTree tree;
    HSE_RETURN_IF_FAILED(tree.parse(text));
    const formats::JsonValue root = tree.root();
    if (!root.isObject())
        return Refusal("/", "expected an object");
    const formats::JsonValue shapes = root.find("shapes");
    if (!shapes.isArray())
        return Refusal("/", "expected an array member \"shapes\"");
    int width = 0, height = 0;
    if (const formats::JsonValue area = root.find(AREA_MEMBER)) {
        if (!area.isObject())
            return Refusal(std::string("/") + AREA_MEMBER, "expected an object");
        HSE_RETURN_IF_FAILED(ReadWord(area, "width", std::string("/") + AREA_MEMBER, width));
        HSE_RETURN_IF_FAILED(ReadWord(area, "height", std::string("/") + AREA_MEMBER, height));
    } else {
        HSE_RETURN_IF_FAILED(ReadSize(root, "imageWidth", width));
        HSE_RETURN_IF_FAILED(ReadSize(root, "imageHeight", height));
    }
    std::string imagePath;
    if (const formats::JsonValue p = root.find("imagePath"); p.isString())
        imagePath = std::string(p.text());

    std::vector<hsp::Hotspot> hotspots(shapes.size());
    std::vector<std::string> where(shapes.size());
    SimplifiedPolygons found;
    std::vector<bool> own(shapes.size());
    std::size_t i = 0;
    for (const formats::JsonValue shape : shapes) {
        where[i] = "/shapes/" + std::to_string(i);
        bool ours = false;
        HSE_RETURN_IF_FAILED(
            ReadShape(shape, where[i], hotspots[i], ours, simplified ? &found : nullptr));
        own[i] = ours;
        if (ours) {
            ++i;
            continue;
        }
        hotspots[i].id = int(i);
        hotspots[i].priority = 1;
        hotspots[i].enabled = 1;
        ++i;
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
