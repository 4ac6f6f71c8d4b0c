#include "formats/LabelmeFormat.h"

#include <nlohmann/json.hpp>

#include "formats/FormatSupport.h"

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
    std::vector<std::pair<double, double>> xy;
    for (std::size_t j = 0; j < pts->size(); ++j) {
        const json& p = (*pts)[j];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return Refusal(at + "/points/" + std::to_string(j),
                           "expected a pair of numbers [x, y]");
        xy.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
    if (type == "polygon") {
        if (xy.size() < 3)
            return Refusal(
                at, "a polygon needs at least three points, it has " + std::to_string(xy.size()));
    } else if (type == "rectangle") {
        if (xy.size() != 2)
            return Refusal(
                at, "a rectangle needs two corner points, it has " + std::to_string(xy.size()));
        const auto [a, b] = std::pair(xy[0], xy[1]);
        xy = {a, {b.first, a.second}, b, {a.first, b.second}};
    } else {
        return Refusal(at + "/shape_type",
                       "shape type \"" + type + "\" is not one of polygon and rectangle");
    }
    for (std::size_t j = 0; j < xy.size(); ++j) {
        hsp::Point p;
        const std::string problem = formats::ToPoint(xy[j].first, xy[j].second, p);
        if (!problem.empty())
            return Refusal(at + "/points/" + std::to_string(j), problem, hsp::ERR_OVERFLOW);
        h.points.push_back(p);
    }
    if (h.points.front() != h.points.back())
        h.points.push_back(h.points.front());
    if (h.points.size() > 101)
        return Refusal(at,
                       std::to_string(xy.size()) +
                           " points are more than the 100 a record holds with its closing "
                           "copy of the first",
                       hsp::ERR_INDEX_OUT_OF_RANGE);
    return {};
}

}  // namespace

hsp::Status ReadLabelme(std::string_view text, hsp::Document& out) {
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (const auto at = what.find("] "); at != std::string::npos)
            what = what.substr(at + 2);
        return Refusal("", what);
    }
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
