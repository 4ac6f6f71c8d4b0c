#include "formats/HtmlMapFormat.h"

#include <gumbo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "formats/FormatSupport.h"

namespace hse {

using formats::EscapeMarkup;
using formats::Refusal;

namespace {

constexpr const char* MAP_NAME = "hotspots";

const char* Attribute(const GumboNode* node, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
    return a ? a->value : nullptr;
}

// The first element with this tag in document order, or null.
const GumboNode* FindFirst(const GumboNode* node, GumboTag tag) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return nullptr;
    if (node->v.element.tag == tag)
        return node;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        if (const GumboNode* found =
                FindFirst(static_cast<const GumboNode*>(children.data[i]), tag))
            return found;
    return nullptr;
}

void CollectAreas(const GumboNode* node, std::vector<const GumboNode*>& areas) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return;
    if (node->v.element.tag == GUMBO_TAG_AREA)
        areas.push_back(node);
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        CollectAreas(static_cast<const GumboNode*>(children.data[i]), areas);
}

// The <img> that uses the map, if any.
const GumboNode* FindImage(const GumboNode* node, const std::string& mapName) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return nullptr;
    if (node->v.element.tag == GUMBO_TAG_IMG) {
        const char* usemap = Attribute(node, "usemap");
        if (usemap && usemap[0] == '#' && mapName == usemap + 1)
            return node;
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        if (const GumboNode* found =
                FindImage(static_cast<const GumboNode*>(children.data[i]), mapName))
            return found;
    return nullptr;
}

// A list of numbers as browsers read coords: separated by commas, blanks or semicolons.
bool ParseNumbers(std::string_view text, std::vector<double>& out, std::string& bad) {
    std::size_t i = 0;
    const auto separator = [](char c) {
        return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            ++i;
        if (i == text.size())
            break;
        std::size_t j = i;
        while (j < text.size() && !separator(text[j]))
            ++j;
        const std::string_view token = text.substr(i, j - i);
        double v = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
        if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) {
            // from_chars takes no leading '+'; strtod does.
            const std::string copy(token);
            char* stop = nullptr;
            v = std::strtod(copy.c_str(), &stop);
            if (stop != copy.c_str() + copy.size() || !std::isfinite(v)) {
                bad = copy;
                return false;
            }
        }
        out.push_back(v);
        i = j;
    }
    return true;
}

bool ParseWhole(const char* text, long long& out) {
    if (!text || !*text)
        return false;
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return *end == '\0';
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

int CircleVertices(double radius) {
    for (int n = 8; n < 100; ++n)
        if (radius * (1 - std::cos(M_PI / n)) <= 0.5)
            return n;
    return 100;
}

std::string WriteHtmlMap(const hsp::Document& doc) {
    const auto& hotspots = doc.hotspots();
    std::map<int, int> idUses;
    for (const hsp::Hotspot& h : hotspots)
        ++idUses[h.id];
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Hotspots</title>\n"
        "</head>\n<body>\n";
    out += "<img src=\"" + EscapeMarkup(doc.imagePath()) + "\" width=\"" +
           std::to_string(doc.width()) + "\" height=\"" + std::to_string(doc.height()) +
           "\" usemap=\"#" + MAP_NAME + "\" alt=\"\">\n";
    out += std::string("<map name=\"") + MAP_NAME + "\">\n";
    for (int i : formats::WinOrder(hotspots)) {
        const hsp::Hotspot& h = hotspots[std::size_t(i)];
        if (!h.isEnabled())
            continue;
        std::string coords;
        for (const hsp::Point& p : h.points) {
            if (!coords.empty())
                coords += ',';
            coords += std::to_string(p.x) + ',' + std::to_string(p.y);
        }
        const std::string name = EscapeMarkup(h.name);
        out += "  <area shape=\"poly\" coords=\"" + coords + "\" alt=\"" + name + "\" title=\"" +
               name + "\"";
        if (idUses[h.id] == 1)
            out += " id=\"hotspot-" + std::to_string(h.id) + "\"";
        out += " data-id=\"" + std::to_string(h.id) + "\" data-priority=\"" +
               std::to_string(h.priority) + "\">\n";
    }
    out += "</map>\n</body>\n</html>\n";
    return out;
}

hsp::Status ReadHtmlMap(std::string_view html, hsp::Document& out) {
    const std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> parsed(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()),
        [](GumboOutput* o) { gumbo_destroy_output(&kGumboDefaultOptions, o); });
    if (!parsed)
        return Refusal("", "the page could not be parsed");
    const GumboNode* map = FindFirst(parsed->root, GUMBO_TAG_MAP);
    if (!map)
        return Refusal("", "the page has no <map> element");
    std::vector<const GumboNode*> areas;
    CollectAreas(map, areas);

    const char* mapName = Attribute(map, "name");
    const GumboNode* img = mapName ? FindImage(parsed->root, mapName) : nullptr;
    std::string imagePath;
    long long width = -1, height = -1;
    if (img) {
        if (const char* src = Attribute(img, "src"))
            imagePath = src;
        ParseWhole(Attribute(img, "width"), width);
        ParseWhole(Attribute(img, "height"), height);
    }

    std::vector<hsp::Hotspot> hotspots;
    std::vector<std::string> where;
    std::vector<bool> hasId;
    long long maxX = 0, maxY = 0;
    for (std::size_t k = 0; k < areas.size(); ++k) {
        const GumboNode* area = areas[k];
        const std::string at = "line " + std::to_string(area->v.element.start_pos.line) +
                               ", <area> " + std::to_string(k + 1);
        const char* shapeText = Attribute(area, "shape");
        const std::string shape = Lower(shapeText ? shapeText : "rect");
        const char* coordsText = Attribute(area, "coords");
        std::vector<double> c;
        std::string bad;
        if (!ParseNumbers(coordsText ? coordsText : "", c, bad))
            return Refusal(at, "coords holds \"" + bad + "\", which is not a number");

        std::vector<std::pair<double, double>> points;
        if (shape == "poly" || shape == "polygon") {
            if (c.size() % 2 != 0)
                return Refusal(at, "coords of a poly holds an odd number of values (" +
                                       std::to_string(c.size()) + ")");
            if (c.size() < 6)
                return Refusal(at, "a poly needs at least three points, coords has " +
                                       std::to_string(c.size() / 2));
            if (c.size() / 2 > 101)
                return Refusal(
                    at,
                    std::to_string(c.size() / 2) + " points are more than the 101 a record holds",
                    hsp::ERR_INDEX_OUT_OF_RANGE);
            for (std::size_t j = 0; j < c.size(); j += 2)
                points.emplace_back(c[j], c[j + 1]);
        } else if (shape == "rect" || shape == "rectangle") {
            if (c.size() != 4)
                return Refusal(at, "a rect needs four coords (left, top, right, bottom), not " +
                                       std::to_string(c.size()));
            points = {{c[0], c[1]}, {c[2], c[1]}, {c[2], c[3]}, {c[0], c[3]}, {c[0], c[1]}};
        } else if (shape == "circle" || shape == "circ") {
            if (c.size() != 3)
                return Refusal(at, "a circle needs three coords (x, y, radius), not " +
                                       std::to_string(c.size()));
            if (c[2] <= 0)
                return Refusal(at, "a circle's radius must be above 0");
            const int n = CircleVertices(c[2]);
            for (int j = 0; j < n; ++j) {
                const double a = 2 * M_PI * j / n;
                points.emplace_back(c[0] + c[2] * std::cos(a), c[1] + c[2] * std::sin(a));
            }
            points.push_back(points.front());
        } else {
            return Refusal(
                at, "shape \"" + std::string(shapeText) + "\" is not one of poly, rect and circle");
        }

        hsp::Hotspot h;
        for (std::size_t j = 0; j < points.size(); ++j) {
            hsp::Point p;
            const std::string problem = formats::ToPoint(points[j].first, points[j].second, p);
            if (!problem.empty())
                return Refusal(at + ", point " + std::to_string(j + 1), problem, hsp::ERR_OVERFLOW);
            h.points.push_back(p);
            maxX = std::max<long long>(maxX, p.x + 1);
            maxY = std::max<long long>(maxY, p.y + 1);
        }
        const char* alt = Attribute(area, "alt");
        const char* title = Attribute(area, "title");
        h.name = alt && *alt ? alt : title && *title ? title : "area " + std::to_string(k + 1);
        long long value = 0;
        const char* idText = Attribute(area, "data-id");
        if (idText && !ParseWhole(idText, value))
            return Refusal(at, "data-id \"" + std::string(idText) + "\" is not a whole number");
        h.id = idText ? int(std::clamp<long long>(value, INT32_MIN, INT32_MAX)) : 0;
        hasId.push_back(idText != nullptr);
        const char* priorityText = Attribute(area, "data-priority");
        if (priorityText && !ParseWhole(priorityText, value))
            return Refusal(
                at, "data-priority \"" + std::string(priorityText) + "\" is not a whole number");
        // Without a priority, the first area wins, as in a browser.
        h.priority = priorityText ? int(std::clamp<long long>(value, INT32_MIN, INT32_MAX))
                                  : int(std::min<std::size_t>(k + 1, 998));
        if (!priorityText && k + 1 > 998)
            return Refusal(at,
                           "more than 998 areas without data-priority cannot keep the "
                           "browser's order of wins");
        hotspots.push_back(std::move(h));
        where.push_back(at);
    }
    // Areas without data-id take the lowest IDs no other area uses.
    std::vector<bool> used;
    for (std::size_t k = 0; k < hotspots.size(); ++k)
        if (hasId[k] && hotspots[k].id >= 0 && hotspots[k].id < int(hotspots.size())) {
            used.resize(hotspots.size());
            used[std::size_t(hotspots[k].id)] = true;
        }
    used.resize(hotspots.size());
    int next = 0;
    for (std::size_t k = 0; k < hotspots.size(); ++k) {
        if (hasId[k])
            continue;
        while (next < int(used.size()) && used[std::size_t(next)])
            ++next;
        hotspots[k].id = next++;
    }
    formats::SuffixRepeatedNames(hotspots);
    const auto side = [](long long v) {
        return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    return formats::Build(side(width >= 0 ? width : maxX), side(height >= 0 ? height : maxY),
                          imagePath, hotspots, hsp::Order::ByName, where, out);
}

}  // namespace hse
