#include "formats/FormatSupport.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <set>

namespace hse::formats {

hsp::Status Refusal(const std::string& where, const std::string& what, int error) {
    hsp::Status s;
    s.error = error;
    s.message = where.empty() ? what : where + ": " + what;
    return s;
}

hsp::Status Build(int width, int height, const std::string& imagePath,
                  const std::vector<hsp::Hotspot>& hotspots, hsp::Order order,
                  const std::vector<std::string>& where, hsp::Document& out) {
    hsp::Document doc;
    hsp::Status s = hsp::Document::create(width, height, imagePath, hotspots, order, doc);
    if (!s.ok()) {
        if (s.hotspot >= 0 && std::size_t(s.hotspot) < where.size()) {
            // The library's message starts with "hotspot N, "; name the element instead.
            const std::string& m = s.message;
            const auto comma = m.find(", ");
            s.message = where[std::size_t(s.hotspot)] + ": " +
                        (comma == std::string::npos ? m : m.substr(comma + 2));
        }
        return s;
    }
    out = std::move(doc);
    return {};
}

void SuffixRepeatedNames(std::vector<hsp::Hotspot>& hotspots) {
    std::set<std::string> taken;
    for (const hsp::Hotspot& h : hotspots)
        taken.insert(h.name);
    std::set<std::string> seen;
    for (hsp::Hotspot& h : hotspots) {
        if (seen.insert(h.name).second)
            continue;
        for (int n = 2;; ++n) {
            std::string candidate = h.name + " " + std::to_string(n);
            if (!taken.count(candidate)) {
                taken.insert(candidate);
                seen.insert(candidate);
                h.name = std::move(candidate);
                break;
            }
        }
    }
}

std::vector<int> WinOrder(const std::vector<hsp::Hotspot>& hotspots) {
    std::vector<int> order;
    for (int i = 0; i < int(hotspots.size()); ++i) {
        const hsp::Hotspot& h = hotspots[std::size_t(i)];
        if (h.priority < 999 && h.points.size() >= 3)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return hotspots[std::size_t(a)].priority < hotspots[std::size_t(b)].priority;
    });
    return order;
}

std::string EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

std::string ToPoint(double x, double y, hsp::Point& out) {
    if (ToPixel(x, out.x) && ToPixel(y, out.y))
        return {};
    if (!std::isfinite(x) || !std::isfinite(y))
        return "a coordinate is not a finite number";
    const auto text = [](double v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.')
            t.pop_back();
        return t;
    };
    return "(" + text(x) + ", " + text(y) +
           ") lies outside the 16-bit range -32768..32767 a file holds";
}

hsp::Status ParseJson(std::string_view text, nlohmann::json& root) {
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
        return {};
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number beyond a double (out_of_range). nlohmann's text reads
        // "[json.exception.parse_error.101] parse error at line 3, ...".
        std::string what = e.what();
        if (const auto at = what.find("] "); at != std::string::npos)
            what = what.substr(at + 2);
        return Refusal("", what);
    }
}

const JsonScalar* FindMember(const JsonMembers& members, std::string_view key) {
    for (const auto& [name, value] : members)
        if (name == key)
            return &value;
    return nullptr;
}

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// A member's value as a scalar (Other for an object or array), or nothing for a fraction or a
// whole number beyond 63 bits, which only the full readers take.
std::optional<JsonScalar> Scalar(element value) {
    JsonScalar v;
    switch (value.type()) {
        case element_type::NULL_VALUE:
            v.type = JsonScalar::Type::Null;
            return v;
        case element_type::BOOL:
            v.type = JsonScalar::Type::Boolean;
            v.boolean = value.get_bool().value_unsafe();
            return v;
        case element_type::INT64:
            v.type = JsonScalar::Type::Integer;
            v.integer = value.get_int64().value_unsafe();
            return v;
        case element_type::STRING:
            v.type = JsonScalar::Type::String;
            v.text = value.get_string().value_unsafe();
            return v;
        case element_type::ARRAY:
        case element_type::OBJECT:
            return v;
        case element_type::UINT64:  // above INT64_MAX
        case element_type::DOUBLE:
            break;
    }
    return std::nullopt;
}

// A coordinate as a pixel in the 16-bit range, noting whether it was written as a whole number.
bool Coordinate(element value, int32_t& out, bool& whole) {
    switch (value.type()) {
        case element_type::INT64: {
            const int64_t n = value.get_int64().value_unsafe();
            out = int32_t(n);
            return n >= -32768 && n <= 32767;
        }
        case element_type::DOUBLE:
            whole = false;
            return ToPixel(value.get_double().value_unsafe(), out);
        default:
            return false;
    }
}

// "points" as an array of [x, y] pairs of numbers.
bool ReadPoints(element value, JsonRecord& record) {
    simdjson::dom::array points;
    if (value.get_array().get(points))
        return false;
    record.points.reserve(points.size());
    for (const element pair : points) {
        simdjson::dom::array xy;
        if (pair.get_array().get(xy))
            return false;
        hsp::Point p;
        int n = 0;
        for (const element c : xy)
            if (++n > 2 || !Coordinate(c, n == 1 ? p.x : p.y, record.wholePoints))
                return false;
        if (n != 2)
            return false;
        record.points.push_back(p);
    }
    return true;
}

// An object's scalar members, with listKey's value handed to readList. A member given twice is
// left to the full reader.
template <typename ReadList>
bool ReadMembers(element value, std::string_view listKey, JsonMembers& members, bool& hasList,
                 ReadList readList) {
    simdjson::dom::object object;
    if (value.get_object().get(object))
        return false;
    for (const simdjson::dom::key_value_pair member : object) {
        if (member.key == listKey) {
            if (hasList || !readList(member.value))
                return false;
            hasList = true;
            continue;
        }
        std::optional<JsonScalar> scalar = Scalar(member.value);
        if (!scalar || FindMember(members, member.key))
            return false;
        members.emplace_back(member.key, std::move(*scalar));
    }
    return true;
}

}  // namespace

std::optional<JsonRecords> ReadJsonRecords(std::string_view text, std::string_view listKey) {
    // simdjson checks all of the text first: its syntax, its UTF-8 (escapes included) and that
    // every number fits 64 bits or a double; it reads numbers exactly, as the full readers do.
    simdjson::dom::parser parser;
    element root;
    if (parser.parse(text.data(), text.size()).get(root))
        return std::nullopt;
    JsonRecords records;
    const auto readList = [&](element list) {
        simdjson::dom::array items;
        if (list.get_array().get(items))
            return false;
        records.list.reserve(items.size());
        for (element item : items) {
            JsonRecord& record = records.list.emplace_back();
            if (!ReadMembers(item, "points", record.members, record.hasPoints,
                             [&](element points) { return ReadPoints(points, record); }))
                return false;
        }
        return true;
    };
    if (!ReadMembers(root, listKey, records.members, records.hasList, readList))
        return std::nullopt;
    return records;
}

}  // namespace hse::formats
