/*
 * Writes a hotspot document as JSON text, one hotspot per line, and reads such text back into a
 * document. Reading parses the whole text with JsonTree, then checks the root and each hotspot
 * through ObjectReader, which refuses unknown members, wrong types and out-of-range numbers,
 * naming each by its JSON pointer. ReadHotspot fills one record, and formats::Build then makes the
 * document from all records, using their pointers to name a faulty one. Simplified polygons are
 * gathered in a local list and reach the caller's list only after Build succeeds.
 */
#include "formats/JsonFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "formats/FormatSupport.h"
#include "formats/JsonTree.h"

namespace hse {

using formats::Refusal;
using nlohmann::json;

namespace {

// Written into every file and required on reading; the version is read with the range 1..1, so any
// other version is refused.
constexpr const char* FORMAT_NAME = "hotspots";
constexpr int FORMAT_VERSION = 1;

// Reads members of one JSON object, refusing unknown ones and values of the wrong type with
// the member's JSON pointer.
class ObjectReader {
public:
    ObjectReader(formats::JsonValue object, std::string pointer)
        : object_(object), pointer_(std::move(pointer)) {}

    // The smallest unknown key by name is reported, so the message does not depend on member
    // order: with unknown "zeta" and "alpha", "alpha" is named.
    hsp::Status check(std::initializer_list<const char*> known) const {
        if (!object_.isObject())
            return Refusal(where(), "expected an object");
        // Of several unknown members, the first by name is named.
        std::optional<std::string_view> unknown;
        for (const formats::JsonValue member : object_) {
            const std::string_view key = member.key();
            if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) ==
                    known.end() &&
                (!unknown || key < *unknown))
                unknown = key;
        }
        if (unknown)
            return Refusal(where(), "unknown member \"" + std::string(*unknown) + "\"");
        return {};
    }

    formats::JsonValue find(const char* key) const { return object_.find(key); }

    // The default range is that of a signed 16-bit value.
    hsp::Status integer(const char* key, int& out, bool required, long long lo = -32768,
                        long long hi = 32767) const {
        const formats::JsonValue v = find(key);
        if (!v)
            return required ? Refusal(where(), "missing member \"" + std::string(key) + "\"")
                            : hsp::Status{};
        if (!v.isInteger())
            return Refusal(where(key), "expected a whole number");
        // An unsigned value above 2^62 is replaced by hi + 1, so it is refused as out of range
        // without being read as a signed number; with the default range, 2^63 is reported as
        // 32768.
        const long long n =
            v.isUnsigned() && v.unsignedInteger() > 1ULL << 62 ? hi + 1 : v.integer();
        if (n < lo || n > hi)
            return Refusal(
                where(key),
                std::to_string(n) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi),
                hsp::ERR_OVERFLOW);
        out = int(n);
        return {};
    }

    hsp::Status text(const char* key, std::string& out, bool required) const {
        const formats::JsonValue v = find(key);
        if (!v)
            return required ? Refusal(where(), "missing member \"" + std::string(key) + "\"")
                            : hsp::Status{};
        if (!v.isString())
            return Refusal(where(key), "expected a string");
        out = std::string(v.text());
        return {};
    }

    // At the root, whose pointer is empty, where("format") gives "/format" and where() gives "/".
    std::string where(const char* key = nullptr) const {
        const std::string p = key ? pointer_ + "/" + key : pointer_;
        return p.empty() ? "/" : p;
    }

private:
    formats::JsonValue object_;
    std::string pointer_;
};

// Reads one hotspot; a polygon of more points than a record holds is refused, or simplified and
// listed where simplified is given.
hsp::Status ReadHotspot(formats::JsonValue value, const std::string& pointer, hsp::Hotspot& h,
                        SimplifiedPolygons* simplified) {
    const ObjectReader in(value, pointer);
    HSE_RETURN_IF_FAILED(in.check({"name", "id", "priority", "enabled", "points"}));
    HSE_RETURN_IF_FAILED(in.text("name", h.name, true));
    HSE_RETURN_IF_FAILED(in.integer("id", h.id, true));
    HSE_RETURN_IF_FAILED(in.integer("priority", h.priority, true));
    // Accepts true or false as 1 or 0, or else a whole number in the 16-bit range.
    if (const formats::JsonValue e = in.find("enabled"); e.isBoolean())
        h.enabled = e.boolean() ? 1 : 0;
    else
        HSE_RETURN_IF_FAILED(in.integer("enabled", h.enabled, true));
    const formats::JsonValue points = in.find("points");
    if (!points)
        return Refusal(in.where(), "missing member \"points\"");
    if (!points.isArray())
        return Refusal(in.where("points"), "expected an array of [x, y] pairs");
    // The refusal is made before the points are read, so a long list still has every point
    // checked; with a list given, the polygon is simplified afterwards and the refusal is recorded
    // there, while without one, 150 points are refused at once with ERR_INDEX_OUT_OF_RANGE.
    std::optional<hsp::Status> tooLong;
    if (points.size() > std::size_t(MAX_RECORD_POINTS)) {
        tooLong =
            Refusal(in.where("points"),
                    std::to_string(points.size()) + " points are more than the 101 a record holds",
                    hsp::ERR_INDEX_OUT_OF_RANGE);
        if (!simplified)
            return *tooLong;
    }
    // The point's pointer is made only for a refusal: most files have none.
    const auto at = [&](std::size_t j) { return in.where("points") + "/" + std::to_string(j); };
    h.points.reserve(points.size());
    std::size_t j = 0;
    for (const formats::JsonValue p : points) {
        const formats::JsonValue x = p[0], y = p[1];
        // Each entry must be an array of exactly two whole numbers; j counts entries, giving
        // pointers such as "/hotspots/2/points/5".
        if (!p.isArray() || p.size() != 2 || !x.isInteger() || !y.isInteger())
            return Refusal(at(j), "expected a pair of whole numbers [x, y]");
        hsp::Point point;
        // A coordinate that does not fit a pixel is refused with the message ToPoint builds from
        // both values.
        if (!formats::ToPixel(x.number(), point.x) || !formats::ToPixel(y.number(), point.y))
            return Refusal(at(j), formats::ToPoint(x.number(), y.number(), point),
                           hsp::ERR_OVERFLOW);
        h.points.push_back(point);
        ++j;
    }
    if (tooLong)
        formats::SimplifyLongPolygon(h.points, formats::Closing::AsGiven, std::move(*tooLong),
                                     *simplified);
    return {};
}

}  // namespace

// Uses the document's own image path with its padding removed.
std::string WriteJson(const HotSpotDocument& doc) {
    return WriteJson(doc, std::string(Unpadded(doc.ImagePath)));
}

std::string WriteJson(const HotSpotDocument& doc, const std::string& imagePath) {
    // One line per hotspot keeps large files readable and small.
    std::string out = "{\n";
    // The value is dumped on one line, and invalid UTF-8 in text is replaced rather than causing
    // an exception.
    const auto member = [&](const char* key, const json& value, bool last = false) {
        out += "  " + json(key).dump() + ": " +
               value.dump(-1, ' ', false, json::error_handler_t::replace);
        out += last ? "\n" : ",\n";
    };
    member("format", FORMAT_NAME);
    member("version", FORMAT_VERSION);
    member("width", doc.AreaWidth);
    member("height", doc.AreaHeight);
    member("image", imagePath);
    const std::vector<hsp::Hotspot> hotspots = HotSpotValues(doc);
    formats::ReserveText(out, hotspots, formats::PointList::JsonPairs, 80);
    out += "  \"hotspots\": [";
    for (std::size_t i = 0; i < hotspots.size(); ++i) {
        const hsp::Hotspot& h = hotspots[i];
        // Written by hand: building a JSON value per coordinate would cost far more.
        out += i == 0 ? "\n    {\"name\":" : ",\n    {\"name\":";
        // The name is dumped by the library, so it is quoted and escaped the same way as the
        // members above.
        out += json(h.name).dump(-1, ' ', false, json::error_handler_t::replace);
        out += ",\"id\":";
        formats::AppendNumber(out, h.id);
        out += ",\"priority\":";
        formats::AppendNumber(out, h.priority);
        out += ",\"enabled\":";
        formats::AppendEnabledWord(out, h.enabled);
        out += ",\"points\":[";
        formats::AppendPoints(out, h.points, formats::PointList::JsonPairs);
        out += "]}";
    }
    // An empty list is closed on the same line as it opens, giving "hotspots": [].
    out += hotspots.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

hsp::Status ReadJson(std::string_view text, HotSpotDocument& out, SimplifiedPolygons* simplified) {
    formats::JsonTree tree;
    // A syntax error is returned from the parser before any member is checked.
    HSE_RETURN_IF_FAILED(tree.parse(text));
    const ObjectReader in(tree.root(), "");
    HSE_RETURN_IF_FAILED(
        in.check({"$schema", "format", "version", "width", "height", "image", "hotspots"}));
    std::string format;
    HSE_RETURN_IF_FAILED(in.text("format", format, true));
    if (format != FORMAT_NAME)
        return Refusal(in.where("format"), "expected \"hotspots\", not \"" + format + "\"");
    int version = 0;
    // Both bounds are 1, so version 2 is refused as outside 1..1.
    HSE_RETURN_IF_FAILED(in.integer("version", version, true, 1, 1));
    int width = 0, height = 0;
    HSE_RETURN_IF_FAILED(in.integer("width", width, true));
    HSE_RETURN_IF_FAILED(in.integer("height", height, true));
    std::string image;
    // The image member is optional; when it is absent, image stays empty.
    HSE_RETURN_IF_FAILED(in.text("image", image, false));
    const formats::JsonValue list = in.find("hotspots");
    if (!list)
        return Refusal("/", "missing member \"hotspots\"");
    if (!list.isArray())
        return Refusal("/hotspots", "expected an array");
    // The count is checked before anything is allocated per hotspot.
    if (list.size() > std::size_t(MAX_HOTSPOTS))
        return Refusal(
            "/hotspots",
            std::to_string(list.size()) + " hotspots are more than the 32767 a file holds",
            hsp::ERR_OVERFLOW);
    std::vector<hsp::Hotspot> hotspots(list.size());
    // Each hotspot's pointer is kept so Build can name the record it refuses.
    std::vector<std::string> where(list.size());
    SimplifiedPolygons found;
    std::size_t i = 0;
    for (const formats::JsonValue value : list) {
        where[i] = "/hotspots/" + std::to_string(i);
        HSE_RETURN_IF_FAILED(
            ReadHotspot(value, where[i], hotspots[i], simplified ? &found : nullptr));
        ++i;
    }
    HSE_RETURN_IF_FAILED(
        formats::Build(width, height, image, hotspots, hsp::Order::AsGiven, where, out));
    // Reached only when every hotspot and Build succeeded, so a failed read leaves the caller's
    // list untouched.
    if (simplified)
        *simplified = std::move(found);
    return {};
}

}  // namespace hse
