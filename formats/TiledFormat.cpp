#include "formats/TiledFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>

#include "formats/FormatSupport.h"
#include "formats/HtmlMapFormat.h"

namespace hse {

using formats::Refusal;
using nlohmann::json;

namespace {

void AppendJsonText(std::string& out, const std::string& text) {
    out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

void AppendIntProperty(std::string& out, const char* name, int value) {
    out += "{\"name\":\"";
    out += name;
    out += "\",\"type\":\"int\",\"value\":";
    formats::AppendNumber(out, value);
    out += '}';
}

}  // namespace

std::string WriteTiled(const HotSpotDocument& doc, const std::string& imagePath) {
    const std::vector<hsp::Hotspot> hotspots = HotSpotValues(doc);
    // A map has at least one tile a side; an area of no or negative size is kept in properties.
    const int width = doc.AreaWidth, height = doc.AreaHeight;
    std::string out =
        "{\"type\":\"map\",\"version\":\"1.10\",\"orientation\":\"orthogonal\","
        "\"renderorder\":\"right-down\",\"infinite\":false,\"width\":";
    formats::AppendNumber(out, std::max(width, 1));
    out += ",\"height\":";
    formats::AppendNumber(out, std::max(height, 1));
    out +=
        ",\"tilewidth\":1,\"tileheight\":1,\"compressionlevel\":-1,\"nextlayerid\":3,"
        "\"nextobjectid\":";
    formats::AppendNumber(out, (long long)hotspots.size() + 1);
    if (width < 1 || height < 1) {
        out += ",\"properties\":[";
        AppendIntProperty(out, "width", width);
        out += ',';
        AppendIntProperty(out, "height", height);
        out += ']';
    }
    out +=
        ",\"tilesets\":[],\"layers\":[\n"
        "{\"id\":1,\"name\":\"Picture\",\"type\":\"imagelayer\",\"image\":";
    AppendJsonText(out, imagePath);
    out += ",\"imagewidth\":";
    formats::AppendNumber(out, std::max(width, 0));
    out += ",\"imageheight\":";
    formats::AppendNumber(out, std::max(height, 0));
    out +=
        ",\"x\":0,\"y\":0,\"opacity\":1,\"visible\":true},\n"
        "{\"id\":2,\"name\":\"Hotspots\",\"type\":\"objectgroup\",\"draworder\":\"index\","
        "\"x\":0,\"y\":0,\"opacity\":1,\"visible\":true,\"objects\":[";
    formats::ReserveText(out, hotspots, formats::PointList::JsonPairs, 300);
    for (std::size_t i = 0; i < hotspots.size(); ++i) {
        const hsp::Hotspot& h = hotspots[i];
        out += i ? ",\n{\"id\":" : "\n{\"id\":";
        formats::AppendNumber(out, (long long)i + 1);
        out += ",\"name\":";
        AppendJsonText(out, h.name);
        out +=
            ",\"type\":\"\",\"x\":0,\"y\":0,\"width\":0,\"height\":0,\"rotation\":0,"
            "\"visible\":";
        out += h.isEnabled() ? "true" : "false";
        out += ",\"properties\":[";
        AppendIntProperty(out, "id", h.id);
        out += ',';
        AppendIntProperty(out, "priority", h.priority);
        if (h.enabled != 0 && h.enabled != 1) {
            out += ',';
            AppendIntProperty(out, "enabled", h.enabled);
        }
        out += "],\"polygon\":[";
        // Written by hand: a JSON value per coordinate would cost far more.
        for (std::size_t j = 0; j < h.points.size(); ++j) {
            out += j ? ",{\"x\":" : "{\"x\":";
            formats::AppendNumber(out, h.points[j].x);
            out += ",\"y\":";
            formats::AppendNumber(out, h.points[j].y);
            out += '}';
        }
        out += "]}";
    }
    out += hotspots.empty() ? "]}\n]}\n" : "\n]}\n]}\n";
    return out;
}

namespace {

// A number member, or fallback when it is absent or not a number.
double Number(const json& object, const char* key, double fallback = 0) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Text(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const json& object, const char* key, bool fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// A whole-number property: the list form of today's maps ([{"name", "type", "value"}]) or
// the object form of older ones ({"name": value}). Nothing when absent, and nothing but a
// warning naming it, as a property of `owner`, when it is not a whole number of 16 bits: a
// map made elsewhere may use the name for something else.
void IntProperty(const json& object, const char* name, const std::string& owner,
                 std::vector<std::string>& warnings, std::optional<int>& out) {
    const auto props = object.find("properties");
    if (props == object.end())
        return;
    const json* value = nullptr;
    if (props->is_array()) {
        for (const json& p : *props)
            if (p.is_object() && Text(p, "name") == name && p.contains("value")) {
                value = &p["value"];
                break;
            }
    } else if (props->is_object() && props->contains(name)) {
        value = &(*props)[name];
    }
    if (!value)
        return;
    const long long n =
        !value->is_number_integer() ? 1LL << 62
        : value->is_number_unsigned() && value->get<unsigned long long>() > 1ULL << 62
            ? 1LL << 62
            : value->get<long long>();
    if (n < -32768 || n > 32767) {
        warnings.push_back("ignored the property \"" + std::string(name) + "\" of " + owner +
                           ": not a whole number in -32768..32767");
        return;
    }
    out = int(n);
}

std::string Quoted(const std::string& name) {
    return json(name).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Keeps each polygon of the map as one flat list of numbers, x0, y0, x1, y1, ..., in place of
// an object per point: a map of a thousand polygons holds a hundred thousand points, and the
// tree of their objects costs more to build and free than the rest of the reading. A point
// that is no {"x": number, "y": number} leaves {"bad point": index} in the polygon's place.
class PolygonFilter {
public:
    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        switch (event) {
            case E::key:
                if (elements_ < 0) {
                    polygonKey_ =
                        parsed.is_string() && parsed.get_ref<const std::string&>() == "polygon";
                } else if (depth == elements_ + 1 && parsed.is_string()) {
                    const std::string& k = parsed.get_ref<const std::string&>();
                    coordinate_ = k == "x" ? 0 : k == "y" ? 1 : -1;
                }
                return true;
            case E::array_start:
                if (elements_ < 0 && polygonKey_) {
                    elements_ = depth + 1;
                    flat_.clear();
                    bad_ = -1;
                    count_ = 0;
                }
                polygonKey_ = false;
                return true;
            case E::object_start:
                polygonKey_ = false;
                if (depth == elements_)
                    point_[0] = point_[1] = NAN, coordinate_ = -1;
                return true;
            case E::value:
                if (elements_ < 0) {
                    polygonKey_ = false;  // "polygon" named something else than a list
                    return true;
                }
                if (depth == elements_) {  // an element that is no object
                    fault();
                    return false;
                }
                if (depth == elements_ + 1 && coordinate_ >= 0) {
                    if (parsed.is_number())
                        point_[coordinate_] = parsed.get<double>();
                    else
                        point_[coordinate_] = INFINITY;  // not a number: the point is bad
                }
                return true;
            case E::object_end:
                if (depth != elements_)
                    return true;
                if (std::isfinite(point_[0]) && std::isfinite(point_[1])) {
                    flat_.push_back(point_[0]);
                    flat_.push_back(point_[1]);
                    ++count_;
                } else {
                    fault();
                }
                return false;  // kept in flat_ instead
            case E::array_end:
                if (depth != elements_ - 1)
                    return true;
                elements_ = -1;
                if (bad_ >= 0)
                    parsed = json{{"bad point", bad_}};
                else
                    parsed = json(flat_);
                return true;
        }
        return true;
    }

private:
    void fault() {
        if (bad_ < 0)
            bad_ = count_;
        ++count_;
    }

    int elements_ = -1;  // the depth of the current polygon's points, -1 outside one
    bool polygonKey_ = false;
    int coordinate_ = -1;  // 0 after the key "x", 1 after "y"
    double point_[2] = {NAN, NAN};
    std::vector<double> flat_;
    long long bad_ = -1;
    long long count_ = 0;
};

// Reads the layers of a map or a group into hotspots.
class MapReader {
public:
    std::vector<hsp::Hotspot> hotspots;
    std::vector<std::string> where;
    std::vector<bool> hasId;
    std::optional<std::string> image;
    std::vector<std::string>& warnings;
    SimplifiedPolygons* simplified;  // null: a polygon too long for a record is refused

    MapReader(std::vector<std::string>& w, SimplifiedPolygons* s) : warnings(w), simplified(s) {}

    hsp::Status layers(const json& list, const std::string& at, double dx, double dy,
                       bool visible) {
        if (!list.is_array())
            return Refusal(at, "expected an array of layers");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& layer = list[i];
            const std::string here = at + "/" + std::to_string(i);
            if (!layer.is_object())
                return Refusal(here, "expected a layer object");
            const std::string type = Text(layer, "type"), name = Quoted(Text(layer, "name"));
            const double x = dx + Number(layer, "offsetx") + Number(layer, "x"),
                         y = dy + Number(layer, "offsety") + Number(layer, "y");
            const bool shown = visible && Flag(layer, "visible", true);
            if (type == "objectgroup") {
                const auto objects = layer.find("objects");
                if (objects == layer.end() || !objects->is_array())
                    return Refusal(here, "expected an array member \"objects\"");
                for (std::size_t j = 0; j < objects->size(); ++j)
                    HSE_RETURN_IF_FAILED(object(
                        (*objects)[j], here + "/objects/" + std::to_string(j), name, x, y, shown));
            } else if (type == "group") {
                if (const auto inner = layer.find("layers"); inner != layer.end())
                    HSE_RETURN_IF_FAILED(layers(*inner, here + "/layers", x, y, shown));
            } else if (type == "imagelayer" && !image) {
                image = Text(layer, "image");
            } else if (type == "imagelayer") {
                warnings.push_back("skipped the image layer " + name +
                                   ": the picture is the first image layer's");
            } else if (type == "tilelayer") {
                warnings.push_back("skipped the tile layer " + name);
            } else {
                warnings.push_back("skipped the layer " + name + " of type " + Quoted(type));
            }
        }
        return {};
    }

private:
    hsp::Status object(const json& o, const std::string& at, const std::string& layer, double dx,
                       double dy, bool visible) {
        if (!o.is_object())
            return Refusal(at, "expected an object");
        const std::string name = Text(o, "name");
        const auto skip = [&](const char* kind) {
            warnings.push_back("skipped " + std::string(kind) + " " + Quoted(name) + " (object " +
                               std::to_string(long(Number(o, "id"))) + ") in the layer " + layer);
            return hsp::Status{};
        };
        if (o.contains("template"))
            return skip("the template instance");
        if (o.contains("gid"))
            return skip("the tile object");
        if (o.contains("text"))
            return skip("the text");
        if (Flag(o, "point", false))
            return skip("the point");
        if (o.contains("polyline"))
            return skip("the polyline");

        const double ox = dx + Number(o, "x"), oy = dy + Number(o, "y");
        const double w = Number(o, "width"), h = Number(o, "height");
        // Local corners about the object's position, turned clockwise by its rotation.
        std::vector<std::pair<double, double>> local;
        if (const auto polygon = o.find("polygon"); polygon != o.end()) {
            // PolygonFilter left the points as one list of numbers, or where it found a bad one.
            if (polygon->is_object() && polygon->contains("bad point"))
                return Refusal(at + "/polygon/" + (*polygon)["bad point"].dump(),
                               "expected a point {\"x\": x, \"y\": y}");
            if (!polygon->is_array())
                return Refusal(at + "/polygon", "expected an array of points");
            local.reserve(polygon->size() / 2);
            for (std::size_t j = 0; j + 1 < polygon->size(); j += 2)
                local.emplace_back((*polygon)[j].get<double>(), (*polygon)[j + 1].get<double>());
        } else if (Flag(o, "ellipse", false)) {
            if (!(w > 0 && h > 0))
                return skip("the ellipse of no size");
            const int n = CircleVertices(std::max(w, h) / 2);
            for (int j = 0; j <= n; ++j) {
                const double a = 2 * M_PI * (j % n) / n;
                local.emplace_back(w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a));
            }
        } else {
            if (!(w > 0 && h > 0))
                return skip("the rectangle of no size");
            local = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
        }
        const double turn = Number(o, "rotation") * M_PI / 180;
        const double c = std::cos(turn), s = std::sin(turn);
        hsp::Hotspot spot;
        spot.name = name;
        spot.points.resize(local.size());
        for (std::size_t j = 0; j < local.size(); ++j) {
            const auto [lx, ly] = local[j];
            const double x = turn == 0 ? ox + lx : ox + lx * c - ly * s;
            const double y = turn == 0 ? oy + ly : oy + lx * s + ly * c;
            if (!formats::ToPixel(x, spot.points[j].x) || !formats::ToPixel(y, spot.points[j].y))
                return Refusal(at + ", point " + std::to_string(j + 1),
                               formats::ToPoint(x, y, spot.points[j]), hsp::ERR_OVERFLOW);
        }
        if (spot.points.size() > std::size_t(MAX_RECORD_POINTS)) {
            hsp::Status refusal = Refusal(
                o.contains("polygon") ? at + "/polygon" : at,
                std::to_string(spot.points.size()) + " points are more than the 101 a record holds",
                hsp::ERR_INDEX_OUT_OF_RANGE);
            if (!simplified)
                return refusal;
            formats::SimplifyLongPolygon(spot.points, formats::Closing::AsGiven, std::move(refusal),
                                         *simplified);
        }
        std::optional<int> id, priority, enabled;
        const std::string owner = Quoted(name) + " (object " +
                                  std::to_string(long(Number(o, "id"))) + ") in the layer " + layer;
        IntProperty(o, "id", owner, warnings, id);
        IntProperty(o, "priority", owner, warnings, priority);
        IntProperty(o, "enabled", owner, warnings, enabled);
        spot.id = id.value_or(0);
        spot.priority = priority.value_or(1);
        const bool on = visible && Flag(o, "visible", true);
        spot.enabled = on ? (enabled && *enabled != 0 ? *enabled : 1) : 0;
        hotspots.push_back(std::move(spot));
        where.push_back(at);
        hasId.push_back(id.has_value());
        return {};
    }
};

}  // namespace

hsp::Status ReadTiled(std::string_view text, HotSpotDocument& out,
                      std::vector<std::string>& warnings, SimplifiedPolygons* simplified) {
    json root;
    PolygonFilter filter;
    HSE_RETURN_IF_FAILED(formats::ParseJson(
        text, root, [&filter](int depth, json::parse_event_t event, json& parsed) {
            return filter(depth, event, parsed);
        }));
    if (!root.is_object())
        return Refusal("/", "expected an object");
    if (root.contains("type") && Text(root, "type") != "map")
        return Refusal("/type", "expected \"map\"");
    const auto layers = root.find("layers");
    if (layers == root.end())
        return Refusal("/", "missing member \"layers\"");
    std::vector<std::string> found;
    if (const std::string orientation = Text(root, "orientation");
        !orientation.empty() && orientation != "orthogonal")
        found.push_back("the map is " + orientation +
                        ": its objects' pixel positions are taken as they are");
    SimplifiedPolygons fitted;
    MapReader reader(found, simplified ? &fitted : nullptr);
    HSE_RETURN_IF_FAILED(reader.layers(*layers, "/layers", 0, 0, true));

    // The area: the map's size in pixels, unless its properties hold one a map cannot have.
    std::optional<int> width, height;
    IntProperty(root, "width", "the map", found, width);
    IntProperty(root, "height", "the map", found, height);
    const double w = Number(root, "width") * Number(root, "tilewidth", 1);
    const double h = Number(root, "height") * Number(root, "tileheight", 1);
    for (const auto& [side, value, key] :
         {std::tuple{&width, w, "/width"}, std::tuple{&height, h, "/height"}}) {
        if (*side)
            continue;
        if (!(value >= 0 && value <= 32767))
            return Refusal(key,
                           "the map's " + std::to_string((long long)value) +
                               " pixels are outside the 0..32767 a file holds",
                           hsp::ERR_OVERFLOW);
        *side = int(value);
    }

    // Objects without an ID property take the lowest IDs no other object uses.
    std::set<int> used;
    for (std::size_t i = 0; i < reader.hotspots.size(); ++i)
        if (reader.hasId[i])
            used.insert(reader.hotspots[i].id);
    int next = 0;
    for (std::size_t i = 0; i < reader.hotspots.size(); ++i) {
        if (reader.hasId[i])
            continue;
        while (used.count(next))
            ++next;
        reader.hotspots[i].id = next++;
    }
    HSE_RETURN_IF_FAILED(formats::Build(*width, *height, reader.image.value_or(""), reader.hotspots,
                                        hsp::Order::AsGiven, reader.where, out));
    warnings.insert(warnings.end(), found.begin(), found.end());
    if (simplified)
        *simplified = std::move(fitted);
    return {};
}

}  // namespace hse
