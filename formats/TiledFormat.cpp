/*
 * Converts between the hotspot table and Tiled JSON maps. WriteTiled writes a map by hand with one
 * image layer and one object group, holding a polygon object per hotspot and keeping ID, priority
 * and unusual enabled values as int properties. ReadTiled parses the text and hands the layer list
 * to MapReader. MapReader walks groups recursively, summing offsets and visibility, and turns each
 * polygon, ellipse or rectangle into a hotspot, noting its JSON pointer and whether it had an ID.
 * ReadTiled then derives the area, fills in missing IDs and builds the document. Warnings and
 * simplified polygons reach the caller only when the whole read succeeds.
 */
#include "formats/TiledFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>

#include "formats/FormatSupport.h"
#include "formats/HtmlMapFormat.h"
#include "formats/JsonTree.h"

namespace hse {

using formats::Refusal;
using nlohmann::json;

namespace {

void AppendJsonText(std::string& out, const std::string& text) {
    // The arguments give compact output, non-ASCII left unescaped, and invalid UTF-8 replaced
    // rather than thrown on.
    out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Writes one entry of the list form of Tiled properties. The name goes in unescaped, and every
// caller here passes a plain literal.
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
    // Tiles are one pixel a side, so the size in tiles is the size in pixels. An area of 0 by -5,
    // for example, is written as 1 by 1 with properties width 0 and height -5.
    formats::AppendNumber(out, std::max(width, 1));
    out += ",\"height\":";
    formats::AppendNumber(out, std::max(height, 1));
    out +=
        ",\"tilewidth\":1,\"tileheight\":1,\"compressionlevel\":-1,\"nextlayerid\":3,"
        "\"nextobjectid\":";
    // Objects are numbered 1..n below, so the next free object ID is n + 1.
    formats::AppendNumber(out, (long long)hotspots.size() + 1);
    // ReadTiled reads these properties ahead of the tile size, which restores an area that has no
    // size or a negative side.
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
    // Negative sides become 0 here; the true values are kept only in the properties above.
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
        // The Tiled object ID is the position 1..n. The hotspot's own ID goes in the "id"
        // property.
        out += i ? ",\n{\"id\":" : "\n{\"id\":";
        formats::AppendNumber(out, (long long)i + 1);
        out += ",\"name\":";
        AppendJsonText(out, h.name);
        // The object sits at the origin with no size or rotation, so its polygon points are the
        // hotspot's absolute pixel coordinates.
        out +=
            ",\"type\":\"\",\"x\":0,\"y\":0,\"width\":0,\"height\":0,\"rotation\":0,"
            "\"visible\":";
        out += h.isEnabled() ? "true" : "false";
        out += ",\"properties\":[";
        AppendIntProperty(out, "id", h.id);
        out += ',';
        AppendIntProperty(out, "priority", h.priority);
        // Whether the record is enabled is carried by "visible". Only a value other than 0 or 1
        // needs a property, which the reader uses when the object is visible.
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
    // With no objects, the list closes right after its "[".
    out += hotspots.empty() ? "]}\n]}\n" : "\n]}\n]}\n";
    return out;
}

namespace {

// A number member, or fallback when it is absent or not a number.
double Number(formats::JsonValue object, const char* key, double fallback = 0) {
    const formats::JsonValue it = object.find(key);
    return it.isNumber() ? it.number() : fallback;
}

std::string Text(formats::JsonValue object, const char* key) {
    return std::string(object.find(key).text());
}

bool Flag(formats::JsonValue object, const char* key, bool fallback) {
    const formats::JsonValue it = object.find(key);
    return it.isBoolean() ? it.boolean() : fallback;
}

// A whole-number property: the list form of today's maps ([{"name", "type", "value"}]) or
// the object form of older ones ({"name": value}). Nothing when absent, and nothing but a
// warning naming it, as a property of `owner`, when it is not a whole number of 16 bits: a
// map made elsewhere may use the name for something else.
void IntProperty(formats::JsonValue object, const char* name, const std::string& owner,
                 std::vector<std::string>& warnings, std::optional<int>& out) {
    const formats::JsonValue props = object.find("properties");
    if (!props)
        return;
    formats::JsonValue value;
    // In the list form, the first entry with this name and a value is used, and any later
    // duplicates are ignored.
    if (props.isArray()) {
        for (const formats::JsonValue p : props)
            if (p.isObject() && Text(p, "name") == name && p.contains("value")) {
                value = p.find("value");
                break;
            }
    } else if (props.isObject()) {
        value = props.find(name);
    }
    if (!value)
        return;
    // A value that is not an integer, or an unsigned one above 2^62, becomes 2^62, which is out of
    // range and so gives the warning. For example, 3.5 and 40000 are both ignored with a warning,
    // while -1 is kept.
    const long long n = !value.isInteger() ? 1LL << 62
                        : value.isUnsigned() && value.unsignedInteger() > 1ULL << 62
                            ? 1LL << 62
                            : value.integer();
    if (n < -32768 || n > 32767) {
        warnings.push_back("ignored the property \"" + std::string(name) + "\" of " + owner +
                           ": not a whole number in -32768..32767");
        return;
    }
    out = int(n);
}

// Puts a name in JSON quotes with escapes, for use in warnings.
std::string Quoted(const std::string& name) {
    return json(name).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads the layers of a map or a group into hotspots.
class MapReader {
public:
    std::vector<hsp::Hotspot> hotspots;
    // Holds the JSON pointer of each hotspot; it is parallel to hotspots and hasId.
    std::vector<std::string> where;
    // Records whether an "id" property was read, so ReadTiled can number the rest.
    std::vector<bool> hasId;
    // Holds the path of the first image layer met; the later ones are only warned about.
    std::optional<std::string> image;
    std::vector<std::string>& warnings;
    SimplifiedPolygons* simplified;  // null: a polygon too long for a record is refused

    MapReader(std::vector<std::string>& w, SimplifiedPolygons* s) : warnings(w), simplified(s) {}

    // dx and dy are the summed offsets of the enclosing groups. visible is false once any
    // enclosing layer is hidden. The first refusal stops the walk.
    hsp::Status layers(formats::JsonValue list, const std::string& at, double dx, double dy,
                       bool visible) {
        if (!list.isArray())
            return Refusal(at, "expected an array of layers");
        std::size_t i = 0;
        for (const formats::JsonValue layer : list) {
            const std::string here = at + "/" + std::to_string(i++);
            if (!layer.isObject())
                return Refusal(here, "expected a layer object");
            const std::string type = Text(layer, "type"), name = Quoted(Text(layer, "name"));
            // Both offsetx and x are added, so a layer given either kind of position moves its
            // objects.
            const double x = dx + Number(layer, "offsetx") + Number(layer, "x"),
                         y = dy + Number(layer, "offsety") + Number(layer, "y");
            const bool shown = visible && Flag(layer, "visible", true);
            if (type == "objectgroup") {
                const formats::JsonValue objects = layer.find("objects");
                if (!objects.isArray())
                    return Refusal(here, "expected an array member \"objects\"");
                std::size_t j = 0;
                for (const formats::JsonValue o : objects)
                    HSE_RETURN_IF_FAILED(
                        object(o, here + "/objects/" + std::to_string(j++), name, x, y, shown));
            } else if (type == "group") {
                // A group without a "layers" member adds nothing and gives no warning.
                if (const formats::JsonValue inner = layer.find("layers"))
                    HSE_RETURN_IF_FAILED(layers(inner, here + "/layers", x, y, shown));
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
    hsp::Status object(formats::JsonValue o, const std::string& at, const std::string& layer,
                       double dx, double dy, bool visible) {
        if (!o.isObject())
            return Refusal(at, "expected an object");
        const std::string name = Text(o, "name");
        // Records a warning and returns success, so the walk goes on past objects that cannot be
        // hotspots.
        const auto skip = [&](const char* kind) {
            warnings.push_back("skipped " + std::string(kind) + " " + Quoted(name) + " (object " +
                               std::to_string(long(Number(o, "id"))) + ") in the layer " + layer);
            return hsp::Status{};
        };
        // These kinds are checked before any shape, so an object that carries one of them is
        // skipped even if it also has a polygon.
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
        // Polygon points are relative to the object's x and y.
        if (const formats::JsonValue polygon = o.find("polygon")) {
            if (!polygon.isArray())
                return Refusal(at + "/polygon", "expected an array of points");
            local.reserve(polygon.size());
            for (const formats::JsonValue p : polygon) {
                const formats::JsonValue px = p.find("x"), py = p.find("y");
                if (!px.isNumber() || !py.isNumber())
                    return Refusal(at + "/polygon/" + std::to_string(local.size()),
                                   "expected a point {\"x\": x, \"y\": y}");
                local.emplace_back(px.number(), py.number());
            }
        } else if (Flag(o, "ellipse", false)) {
            if (!(w > 0 && h > 0))
                return skip("the ellipse of no size");
            // The vertex count comes from the larger half-axis. The loop runs to n, and j % n
            // makes the last point repeat the first, closing the ellipse with n + 1 points inside
            // the box from (0, 0) to (w, h).
            const int n = CircleVertices(std::max(w, h) / 2);
            for (int j = 0; j <= n; ++j) {
                const double a = 2 * M_PI * (j % n) / n;
                local.emplace_back(w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a));
            }
        } else {
            if (!(w > 0 && h > 0))
                return skip("the rectangle of no size");
            // The rectangle is closed with a copy of its first corner, giving five points.
            local = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
        }
        // Rotation is in degrees. With y pointing down, this matrix turns clockwise on screen: at
        // 90 degrees the local corner (w, 0) lands at (ox, oy + w), below the origin.
        const double turn = Number(o, "rotation") * M_PI / 180;
        const double c = std::cos(turn), s = std::sin(turn);
        hsp::Hotspot spot;
        spot.name = name;
        spot.points.resize(local.size());
        for (std::size_t j = 0; j < local.size(); ++j) {
            const auto [lx, ly] = local[j];
            const double x = turn == 0 ? ox + lx : ox + lx * c - ly * s;
            const double y = turn == 0 ? oy + ly : oy + lx * s + ly * c;
            // A coordinate that ToPixel cannot take refuses the read, naming the point counting
            // from 1.
            if (!formats::ToPixel(x, spot.points[j].x) || !formats::ToPixel(y, spot.points[j].y))
                return Refusal(at + ", point " + std::to_string(j + 1),
                               formats::ToPoint(x, y, spot.points[j]), hsp::ERR_OVERFLOW);
        }
        // The refusal names the "polygon" member when there is one and the object otherwise, as
        // for an ellipse. Without a list the read stops here; with a list the polygon is
        // simplified and the refusal is kept with it.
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
        // A hidden object or layer gives 0. A visible one takes its enabled property when that is
        // nonzero and 1 otherwise, so a visible object with enabled 0 becomes 1.
        spot.enabled = on ? (enabled && *enabled != 0 ? *enabled : 1) : 0;
        hotspots.push_back(std::move(spot));
        where.push_back(at);
        hasId.push_back(id.has_value());
        return {};
    }
};

}  // namespace

// Returns the first refusal. The caller's warnings and list are left untouched until
// formats::Build has succeeded.
hsp::Status ReadTiled(std::string_view text, HotSpotDocument& out,
                      std::vector<std::string>& warnings, SimplifiedPolygons* simplified) {
    formats::JsonTree tree;
    HSE_RETURN_IF_FAILED(tree.parse(text));
    const formats::JsonValue root = tree.root();
    if (!root.isObject())
        return Refusal("/", "expected an object");
    // The "type" member may be absent, but when present it must be "map".
    if (root.contains("type") && Text(root, "type") != "map")
        return Refusal("/type", "expected \"map\"");
    const formats::JsonValue layers = root.find("layers");
    if (!layers)
        return Refusal("/", "missing member \"layers\"");
    std::vector<std::string> found;
    // Other orientations give a warning rather than a refusal.
    if (const std::string orientation = Text(root, "orientation");
        !orientation.empty() && orientation != "orthogonal")
        found.push_back("the map is " + orientation +
                        ": its objects' pixel positions are taken as they are");
    // Simplified polygons gather in a local list first, so a failed read leaves the caller's list
    // as it was.
    SimplifiedPolygons fitted;
    MapReader reader(found, simplified ? &fitted : nullptr);
    HSE_RETURN_IF_FAILED(reader.layers(layers, "/layers", 0, 0, true));

    // The area: the map's size in pixels, unless its properties hold one a map cannot have.
    std::optional<int> width, height;
    // Properties written by WriteTiled for areas with no size or a negative side take precedence
    // over the tile size.
    IntProperty(root, "width", "the map", found, width);
    IntProperty(root, "height", "the map", found, height);
    // The size is tiles times tile size, with the tile size defaulting to 1; for example, 40 tiles
    // of 16 pixels give 640. A missing width gives 0, and a NaN value fails the range test below.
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
    // For example, if the ID properties used are {0, 2}, three objects without an ID get 1, 3 and
    // 4.
    int next = 0;
    for (std::size_t i = 0; i < reader.hotspots.size(); ++i) {
        if (reader.hasId[i])
            continue;
        while (used.count(next))
            ++next;
        reader.hotspots[i].id = next++;
    }
    // The hotspots keep the order they were read in, and the pointers let Build's errors name the
    // JSON objects. The image is left empty when the map has no image layer.
    HSE_RETURN_IF_FAILED(formats::Build(*width, *height, reader.image.value_or(""), reader.hotspots,
                                        hsp::Order::AsGiven, reader.where, out));
    warnings.insert(warnings.end(), found.begin(), found.end());
    if (simplified)
        *simplified = std::move(fitted);
    return {};
}

}  // namespace hse
