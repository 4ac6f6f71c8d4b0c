#include "formats/JsonFormat.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "formats/FormatSupport.h"

namespace hse {

using formats::Refusal;
using nlohmann::json;

namespace {

constexpr const char* FORMAT_NAME = "hotspots";
constexpr int FORMAT_VERSION = 1;

// Reads members of one JSON object, refusing unknown ones and values of the wrong type with
// the member's JSON pointer.
class ObjectReader {
public:
    ObjectReader(const json& object, std::string pointer)
        : object_(object), pointer_(std::move(pointer)) {}

    hsp::Status check(std::initializer_list<const char*> known) const {
        if (!object_.is_object())
            return Refusal(where(), "expected an object");
        for (const auto& item : object_.items()) {
            const std::string& key = item.key();
            if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) ==
                known.end())
                return Refusal(where(), "unknown member \"" + key + "\"");
        }
        return {};
    }

    const json* find(const char* key) const {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    hsp::Status integer(const char* key, int& out, bool required, long long lo = -32768,
                        long long hi = 32767) const {
        const json* v = find(key);
        if (!v)
            return required ? Refusal(where(), "missing member \"" + std::string(key) + "\"")
                            : hsp::Status{};
        if (!v->is_number_integer())
            return Refusal(where(key), "expected a whole number");
        const long long n = v->is_number_unsigned() && v->get<unsigned long long>() > 1ULL << 62
                                ? hi + 1
                                : v->get<long long>();
        if (n < lo || n > hi)
            return Refusal(
                where(key),
                std::to_string(n) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi),
                hsp::ERR_OVERFLOW);
        out = int(n);
        return {};
    }

    hsp::Status text(const char* key, std::string& out, bool required) const {
        const json* v = find(key);
        if (!v)
            return required ? Refusal(where(), "missing member \"" + std::string(key) + "\"")
                            : hsp::Status{};
        if (!v->is_string())
            return Refusal(where(key), "expected a string");
        out = v->get<std::string>();
        return {};
    }

    std::string where(const char* key = nullptr) const {
        const std::string p = key ? pointer_ + "/" + key : pointer_;
        return p.empty() ? "/" : p;
    }

private:
    const json& object_;
    std::string pointer_;
};

// Reads one hotspot; a polygon of more points than a record holds is refused, or simplified and
// listed where simplified is given.
hsp::Status ReadHotspot(const json& value, const std::string& pointer, hsp::Hotspot& h,
                        SimplifiedPolygons* simplified) {
    const ObjectReader in(value, pointer);
    HSE_RETURN_IF_FAILED(in.check({"name", "id", "priority", "enabled", "points"}));
    HSE_RETURN_IF_FAILED(in.text("name", h.name, true));
    HSE_RETURN_IF_FAILED(in.integer("id", h.id, true));
    HSE_RETURN_IF_FAILED(in.integer("priority", h.priority, true));
    if (const json* e = in.find("enabled"); e && e->is_boolean())
        h.enabled = e->get<bool>() ? 1 : 0;
    else
        HSE_RETURN_IF_FAILED(in.integer("enabled", h.enabled, true));
    const json* points = in.find("points");
    if (!points)
        return Refusal(in.where(), "missing member \"points\"");
    if (!points->is_array())
        return Refusal(in.where("points"), "expected an array of [x, y] pairs");
    std::optional<hsp::Status> tooLong;
    if (points->size() > std::size_t(MAX_RECORD_POINTS)) {
        tooLong =
            Refusal(in.where("points"),
                    std::to_string(points->size()) + " points are more than the 101 a record holds",
                    hsp::ERR_INDEX_OUT_OF_RANGE);
        if (!simplified)
            return *tooLong;
    }
    // The point's pointer is made only for a refusal: most files have none.
    const auto at = [&](std::size_t j) { return in.where("points") + "/" + std::to_string(j); };
    h.points.reserve(points->size());
    for (std::size_t j = 0; j < points->size(); ++j) {
        const json& p = (*points)[j];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() ||
            !p[1].is_number_integer())
            return Refusal(at(j), "expected a pair of whole numbers [x, y]");
        hsp::Point point;
        if (!formats::ToPixel(p[0].get<double>(), point.x) ||
            !formats::ToPixel(p[1].get<double>(), point.y))
            return Refusal(at(j), formats::ToPoint(p[0].get<double>(), p[1].get<double>(), point),
                           hsp::ERR_OVERFLOW);
        h.points.push_back(point);
    }
    if (tooLong)
        formats::SimplifyLongPolygon(h.points, formats::Closing::AsGiven, std::move(*tooLong),
                                     *simplified);
    return {};
}

}  // namespace

std::string WriteJson(const HotSpotDocument& doc) {
    return WriteJson(doc, std::string(Unpadded(doc.ImagePath)));
}

std::string WriteJson(const HotSpotDocument& doc, const std::string& imagePath) {
    // One line per hotspot keeps large files readable and small.
    std::string out = "{\n";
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
    out += hotspots.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

hsp::Status ReadJson(std::string_view text, HotSpotDocument& out, SimplifiedPolygons* simplified) {
    json root;
    HSE_RETURN_IF_FAILED(formats::ParseJson(text, root));
    const ObjectReader in(root, "");
    HSE_RETURN_IF_FAILED(
        in.check({"$schema", "format", "version", "width", "height", "image", "hotspots"}));
    std::string format;
    HSE_RETURN_IF_FAILED(in.text("format", format, true));
    if (format != FORMAT_NAME)
        return Refusal(in.where("format"), "expected \"hotspots\", not \"" + format + "\"");
    int version = 0;
    HSE_RETURN_IF_FAILED(in.integer("version", version, true, 1, 1));
    int width = 0, height = 0;
    HSE_RETURN_IF_FAILED(in.integer("width", width, true));
    HSE_RETURN_IF_FAILED(in.integer("height", height, true));
    std::string image;
    HSE_RETURN_IF_FAILED(in.text("image", image, false));
    const json* list = in.find("hotspots");
    if (!list)
        return Refusal("/", "missing member \"hotspots\"");
    if (!list->is_array())
        return Refusal("/hotspots", "expected an array");
    if (list->size() > std::size_t(MAX_HOTSPOTS))
        return Refusal(
            "/hotspots",
            std::to_string(list->size()) + " hotspots are more than the 32767 a file holds",
            hsp::ERR_OVERFLOW);
    std::vector<hsp::Hotspot> hotspots(list->size());
    std::vector<std::string> where(list->size());
    SimplifiedPolygons found;
    for (std::size_t i = 0; i < list->size(); ++i) {
        where[i] = "/hotspots/" + std::to_string(i);
        HSE_RETURN_IF_FAILED(
            ReadHotspot((*list)[i], where[i], hotspots[i], simplified ? &found : nullptr));
    }
    HSE_RETURN_IF_FAILED(
        formats::Build(width, height, image, hotspots, hsp::Order::AsGiven, where, out));
    if (simplified)
        *simplified = std::move(found);
    return {};
}

}  // namespace hse
