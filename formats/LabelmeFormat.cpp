#include "formats/LabelmeFormat.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "formats/FormatSupport.h"
#include "formats/JsonRecords.h"

namespace hse {

using formats::Refusal;
using nlohmann::json;

namespace {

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
    } else {
        return Refusal(at + "/shape_type",
                       "shape type \"" + type + "\" is not one of polygon and rectangle");
    }
    return {};
}

// The hotspot's outline from a checked shape's points: a rectangle's four corners, closed by a
// copy of the first point.
hsp::Status MakeShape(const std::string& type, std::vector<hsp::Point> points,
                      const std::string& at, hsp::Hotspot& h) {
    const std::size_t given = points.size();
    if (type == "rectangle") {
        const hsp::Point a = points[0], b = points[1];
        points = {a, {b.x, a.y}, b, {a.x, b.y}};
    }
    if (points.front() != points.back())
        points.push_back(points.front());
    if (points.size() > std::size_t(hsp::MAX_RECORD_POINTS))
        return Refusal(at,
                       std::to_string(given) +
                           " points are more than the 100 a record holds with its closing "
                           "copy of the first",
                       hsp::ERR_INDEX_OUT_OF_RANGE);
    h.points = std::move(points);
    return {};
}

hsp::Status ReadShape(const json& shape, const std::string& at, hsp::Hotspot& h) {
    if (!shape.is_object())
        return Refusal(at, "expected an object");
    const auto label = shape.find("label");
    if (label == shape.end() || !label->is_string())
        return Refusal(at, "expected a string member \"label\"");
    h.name = label->get<std::string>();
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
    HSE_RETURN_IF_FAILED(CheckShape(type, pts->size(), at));
    std::vector<hsp::Point> points(pts->size());
    for (std::size_t j = 0; j < pts->size(); ++j) {
        const json& p = (*pts)[j];
        const std::string problem =
            formats::ToPoint(p[0].get<double>(), p[1].get<double>(), points[j]);
        if (!problem.empty())
            return Refusal(at + "/points/" + std::to_string(j), problem, hsp::ERR_OVERFLOW);
    }
    return MakeShape(type, std::move(points), at, h);
}

std::optional<int> ImageSide(const formats::JsonMembers& root, std::string_view key) {
    const formats::JsonScalar* v = formats::FindMember(root, key);
    if (!v || v->type != formats::JsonScalar::Type::Integer || v->integer < 0 || v->integer > 32767)
        return std::nullopt;
    return int(v->integer);
}

// The document from plain values read in one pass, when the text is a sound annotation file;
// nothing when anything is amiss, for ReadLabelme's full reader to name.
std::optional<hsp::Status> ReadSoundLabelme(std::string_view text, hsp::Document& out) {
    using Type = formats::JsonScalar::Type;
    auto records = formats::ReadJsonRecords(text, "shapes");
    if (!records || !records->hasList)
        return std::nullopt;
    const auto width = ImageSide(records->members, "imageWidth");
    const auto height = ImageSide(records->members, "imageHeight");
    if (!width || !height)
        return std::nullopt;
    const formats::JsonScalar* path = formats::FindMember(records->members, "imagePath");
    std::vector<hsp::Hotspot> hotspots(records->list.size());
    std::vector<std::string> where(records->list.size());
    for (std::size_t i = 0; i < records->list.size(); ++i) {
        formats::JsonRecord& r = records->list[i];
        const formats::JsonScalar* label = formats::FindMember(r.members, "label");
        const formats::JsonScalar* type = formats::FindMember(r.members, "shape_type");
        if (!label || label->type != Type::String || !r.hasPoints ||
            (type && type->type != Type::Null && type->type != Type::String))
            return std::nullopt;
        where[i] = "/shapes/" + std::to_string(i);
        hsp::Hotspot& h = hotspots[i];
        h.name = label->text;
        const std::string shapeType = type && type->type == Type::String ? type->text : "polygon";
        if (!CheckShape(shapeType, r.points.size(), where[i]).ok() ||
            !MakeShape(shapeType, std::move(r.points), where[i], h).ok())
            return std::nullopt;
        h.id = int(i);
        h.priority = 1;
        h.enabled = 1;
    }
    formats::SuffixRepeatedNames(hotspots);
    return formats::Build(*width, *height,
                          path && path->type == Type::String ? path->text : std::string(), hotspots,
                          hsp::Order::ByName, where, out);
}

}  // namespace

hsp::Status ReadLabelme(std::string_view text, hsp::Document& out) {
    if (auto read = ReadSoundLabelme(text, out))
        return *read;
    json root;
    HSE_RETURN_IF_FAILED(formats::ParseJson(text, root));
    if (!root.is_object())
        return Refusal("/", "expected an object");
    const auto shapes = root.find("shapes");
    if (shapes == root.end() || !shapes->is_array())
        return Refusal("/", "expected an array member \"shapes\"");
    int width = 0, height = 0;
    HSE_RETURN_IF_FAILED(ReadSize(root, "imageWidth", width));
    HSE_RETURN_IF_FAILED(ReadSize(root, "imageHeight", height));
    std::string imagePath;
    if (const auto p = root.find("imagePath"); p != root.end() && p->is_string())
        imagePath = p->get<std::string>();

    std::vector<hsp::Hotspot> hotspots(shapes->size());
    std::vector<std::string> where(shapes->size());
    for (std::size_t i = 0; i < shapes->size(); ++i) {
        where[i] = "/shapes/" + std::to_string(i);
        HSE_RETURN_IF_FAILED(ReadShape((*shapes)[i], where[i], hotspots[i]));
        hotspots[i].id = int(i);
        hotspots[i].priority = 1;
        hotspots[i].enabled = 1;
    }
    formats::SuffixRepeatedNames(hotspots);
    return formats::Build(width, height, imagePath, hotspots, hsp::Order::ByName, where, out);
}

}  // namespace hse
